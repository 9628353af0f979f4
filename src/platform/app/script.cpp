/*
 * Turns one line of scenario text into a checked ScriptCommand without running anything.
 * ParseScriptLine cuts the comment, splits the rest into words, and lets the first word pick the
 * branch that checks the arguments and fills the matching fields. Bad syntax or an out-of-range
 * number leaves as a ScriptError carrying the line number. Whether a named scene or object exists
 * is found out later, when ScriptRunner::Execute carries the command out. The words are views into
 * the caller's text, so whatever the command keeps is copied into its own strings.
 */
#include "platform/app/script.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/input/input_system.h"

namespace platform {

namespace {

// Bounds of what one line may ask for: an hour of play, a million frames, a hand's taps.
constexpr float kMaxWaitSeconds = 3600;
constexpr long kMaxFrames = 1000000;
constexpr long kMaxTapCount = 100;
// Longer words are cut short when an error repeats them.
constexpr std::size_t kMaxShownWord = 40;

// Changes only ASCII letters, whatever the locale; other bytes, such as those of UTF-8 text, pass
// through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Counting '\r' lets scripts with Windows line ends parse, since std::getline leaves it at the end
// of the line.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        // Trailing spaces bring the loop here with i == start, and no empty word is added.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The rest of the line after the first n words, with its inner spacing kept.
std::string_view RestAfter(std::string_view s, int n) {
    size_t i = 0;
    for (int w = 0; w < n; ++w) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
    }
    // With n = 2, "set-string title  a  b " stops i just after "title", and the trim leaves "a
    // b". When the line has no more words, i equals s.size() and the result is empty.
    return Trim(s.substr(i));
}

long ParseInteger(std::string_view word, int line, const std::string& what) {
    std::string w(word);
    // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(w.c_str(), &end, 10);
    // The whole word must be used up: "12x" stops at 'x' and is refused. The 32-bit bounds matter
    // where long is wider, because ScriptRunner casts tap counts and set-int values to int.
    if (w.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        throw ScriptError(line, what + " must be an integer, not '" + ShownScriptWord(w) + "'");
    return v;
}

float ParseSeconds(std::string_view word, int line) {
    std::string w(word);
    char* end = nullptr;
    float v = std::strtof(w.c_str(), &end);
    // strtof also reads "nan" and "inf". NaN compares false with both bounds, so only the isfinite
    // test stops it.
    if (w.empty() || *end != '\0' || !std::isfinite(v) || v < 0 || v > kMaxWaitSeconds)
        throw ScriptError(line, "wait needs a number of seconds from 0 to " +
                                    std::to_string(int(kMaxWaitSeconds)) + ", not '" + ShownScriptWord(w) +
                                    "'");
    return v;
}

// The count includes the command word itself, so "wait 2" has two words.
void Expect(const std::vector<std::string_view>& words, size_t count, int line, const char* usage) {
    if (words.size() != count) throw ScriptError(line, std::string("usage: ") + usage);
}

}  // namespace

std::string ShownScriptWord(std::string_view word) {
    if (word.size() <= kMaxShownWord) return std::string(word);
    // A 45-byte word shows its first 40 bytes followed by "... (45 bytes)".
    return std::string(word.substr(0, kMaxShownWord)) + "... (" + std::to_string(word.size()) + " bytes)";
}

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error("script line " + std::to_string(line) + ": " + message), line_(line) {}

bool IsScriptKeyName(std::string_view name) {
    return InputSystem::IsKeyName(std::string(name));
}

std::optional<ScriptCommand> ParseScriptLine(std::string_view raw, int lineNumber) {
    // Without a '#', find gives npos and substr keeps the whole line. There is no quoting:
    // "set-string tag a#b" stores "a".
    std::string_view line = raw.substr(0, raw.find('#'));
    auto words = Words(line);
    if (words.empty()) return std::nullopt;

    ScriptCommand cmd;
    cmd.line = lineNumber;
    const std::string verb = Lower(words[0]);
    using K = ScriptCommand::Kind;

    if (verb == "wait") {
        Expect(words, 2, lineNumber, "wait SECONDS");
        cmd.kind = K::Wait;
        cmd.seconds = ParseSeconds(words[1], lineNumber);
    } else if (verb == "frames") {
        Expect(words, 2, lineNumber, "frames N");
        cmd.kind = K::Frames;
        cmd.count = ParseInteger(words[1], lineNumber, "frames");
        // Zero is allowed and runs no frames.
        if (cmd.count < 0 || cmd.count > kMaxFrames)
            throw ScriptError(lineNumber,
                              "frames needs a count >= 0 and at most " + std::to_string(kMaxFrames));
    } else if (verb == "swipe") {
        Expect(words, 2, lineNumber, "swipe up|down|left|right");
        cmd.kind = K::Swipe;
        const std::string dir = Lower(words[1]);
        if (dir == "up")
            cmd.direction = {0, 1};
        else if (dir == "down")
            cmd.direction = {0, -1};
        else if (dir == "left")
            cmd.direction = {-1, 0};
        else if (dir == "right")
            cmd.direction = {1, 0};
        else
            throw ScriptError(lineNumber, "swipe direction must be up, down, left or right, not '" +
                                              ShownScriptWord(dir) + "'");
    } else if (verb == "tap") {
        Expect(words, 2, lineNumber, "tap COUNT");
        cmd.kind = K::Tap;
        cmd.count = ParseInteger(words[1], lineNumber, "tap count");
        if (cmd.count < 1 || cmd.count > kMaxTapCount)
            throw ScriptError(lineNumber,
                              "tap count must be at least 1 and at most " + std::to_string(kMaxTapCount));
    } else if (verb == "click") {
        if (words.size() < 2) throw ScriptError(lineNumber, "usage: click NAME");
        cmd.kind = K::Click;
        // Taken from the line rather than from words, so names may hold spaces: "click Play Button
        // # start" gives "Play Button".
        cmd.name = std::string(RestAfter(line, 1));
    } else if (verb == "locate") {
        if (words.size() < 2) throw ScriptError(lineNumber, "usage: locate NAME");
        cmd.kind = K::Locate;
        cmd.name = std::string(RestAfter(line, 1));
    } else if (verb == "key") {
        Expect(words, 2, lineNumber, "key NAME");
        cmd.kind = K::Key;
        cmd.name = Lower(words[1]);
        // Checks the lower-cased name, while the error repeats the word as it was typed.
        if (!IsScriptKeyName(cmd.name))
            throw ScriptError(
                lineNumber,
                "unknown key '" + ShownScriptWord(words[1]) +
                    "' (keys: up down left right w a s d space escape back p tab shift+tab enter return f3)");
    } else if (verb == "load") {
        Expect(words, 2, lineNumber, "load SCENE");
        cmd.kind = K::Load;
        cmd.name = std::string(words[1]);
    } else if (verb == "set-int") {
        Expect(words, 3, lineNumber, "set-int KEY VALUE");
        cmd.kind = K::SetInt;
        cmd.name = std::string(words[1]);
        cmd.count = ParseInteger(words[2], lineNumber, "set-int value");
    } else if (verb == "set-string") {
        // Two words are enough here: a key with nothing after it gets an empty value.
        if (words.size() < 2) throw ScriptError(lineNumber, "usage: set-string KEY VALUE");
        cmd.kind = K::SetString;
        cmd.name = std::string(words[1]);
        cmd.text = std::string(RestAfter(line, 2));
    } else if (verb == "dump") {
        Expect(words, 1, lineNumber, "dump");
        cmd.kind = K::Dump;
    } else if (verb == "screenshot") {
        if (words.size() < 2) throw ScriptError(lineNumber, "usage: screenshot FILE");
        cmd.kind = K::Screenshot;
        cmd.name = std::string(RestAfter(line, 1));
    } else if (verb == "focus") {
        Expect(words, 2, lineNumber, "focus out|in");
        cmd.kind = K::Focus;
        cmd.name = Lower(words[1]);
        // Execute compares the name with "in" alone, so without this check a misspelt word would
        // count as losing focus.
        if (cmd.name != "out" && cmd.name != "in")
            throw ScriptError(lineNumber, "focus must be out or in, not '" + ShownScriptWord(words[1]) + "'");
    } else if (verb == "quit") {
        Expect(words, 1, lineNumber, "quit");
        cmd.kind = K::Quit;
    } else {
        throw ScriptError(lineNumber, "unknown command '" + ShownScriptWord(words[0]) + "'");
    }
    return cmd;
}

}  // namespace platform
