#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

/// One line of a scenario script, parsed.
struct ScriptCommand {
    enum class Kind {
        Wait,
        Frames,
        Swipe,
        Tap,
        Click,
        Locate,
        Key,
        Load,
        SetInt,
        SetString,
        Dump,
        Screenshot,
        Focus,
        Quit
    };
    Kind kind = Kind::Dump;
    /// 1-based line in the script.
    int line = 0;
    /// wait: seconds of real time.
    float seconds = 0;
    /// frames: frame count; tap: tap count; set-int: the value.
    long count = 0;
    /// swipe: unit direction (x right, y up).
    Vec2 direction;
    /// click, locate: object name; key: key name (lower case); load: scene; set-*: key; screenshot: file;
    /// focus: "out" or "in".
    std::string name;
    /// set-string: the value (the rest of the line, inner spaces kept).
    std::string text;
};

/// A script line that cannot be parsed or run; what() names the line.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

/// Parses one script line; nullopt for a blank or comment-only line. Throws ScriptError.
std::optional<ScriptCommand> ParseScriptLine(std::string_view line, int lineNumber);

/// A word of a script as an error message repeats it: words longer than 40 bytes are cut
/// short with their length, so a huge word stays readable.
std::string ShownScriptWord(std::string_view word);

/// The key names `key` accepts (desktop mapping), lower case.
bool IsScriptKeyName(std::string_view name);

}  // namespace platform
