// A scenario script: any bytes, one command a line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        try {
            platform::ParseScriptLine(line, ++number);
        } catch (const platform::ScriptError& e) {
            // An error names its line and stays short, whatever the line held.
            if (std::string_view(e.what()).size() > 400) __builtin_trap();
        }
    }
    return 0;
}
