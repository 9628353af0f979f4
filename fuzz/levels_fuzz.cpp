// The level definitions resource: any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/level_manager.h"
#include "platform/core/log.h"

// Parses the input as level definitions and looks up levels by number, trapping on a negative item
// count.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::SetEcho(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const zarvo::LevelManager levels = zarvo::LevelManager::Parse(text);
    // With three levels parsed, n runs from 0 to 4, so GetLevel also meets numbers beyond the
    // list's count.
    for (int n = 0; n <= static_cast<int>(levels.levels.size()) + 1; ++n) {
        const zarvo::Level level = levels.GetLevel(n);
        for (const auto& item : level.items)
            if (item.count < 0) __builtin_trap();
    }
    platform::Log::TakeRecent();
    return 0;
}
