/*
 * Pins down the script line parser and the rounding of dumped numbers with literal inputs. A call
 * to ParseScriptLine gets one line of text and its number, and ends in one of three ways: a
 * command, an empty optional when there is nothing to run, or a thrown ScriptError. The first
 * three tests take one outcome each, the fourth feeds oversized words and then the upper bounds,
 * and the last checks StableNumber alone. The tests share no variables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/app/dump.h"
#include "platform/app/script.h"

namespace platform {
namespace {

using K = ScriptCommand::Kind;

// Inputs: every command in its accepted forms. Expected: the parsed kind and arguments.
TEST(AppScript, ParsesEveryCommand) {
    // Fields a command does not use are given as zero or empty and still compared, so a value left
    // in the wrong field fails the row.
    struct Case {
        const char* line;
        K kind;
        float seconds;
        long count;
        Vec2 direction;
        const char* name;
        const char* text;
    };
    // Key names come back in lower case, as "Escape" gives "escape", while click and load names
    // keep theirs. The set-string row loses its outer spaces but keeps the two inside "Ada  Obi".
    const Case cases[] = {
        {"wait 1.5", K::Wait, 1.5f, 0, {}, "", ""},
        {"  wait   0  # settle", K::Wait, 0, 0, {}, "", ""},
        {"frames 120", K::Frames, 0, 120, {}, "", ""},
        {"frames 0", K::Frames, 0, 0, {}, "", ""},
        {"swipe up", K::Swipe, 0, 0, {0, 1}, "", ""},
        {"swipe DOWN", K::Swipe, 0, 0, {0, -1}, "", ""},
        {"swipe left", K::Swipe, 0, 0, {-1, 0}, "", ""},
        {"swipe right", K::Swipe, 0, 0, {1, 0}, "", ""},
        {"tap 2", K::Tap, 0, 2, {}, "", ""},
        {"click next", K::Click, 0, 0, {}, "next", ""},
        {"click 1(Clone)", K::Click, 0, 0, {}, "1(Clone)", ""},
        {"click Main Menu", K::Click, 0, 0, {}, "Main Menu", ""},
        {"locate 1(Clone)", K::Locate, 0, 0, {}, "1(Clone)", ""},
        {"key Escape", K::Key, 0, 0, {}, "escape", ""},
        {"key w", K::Key, 0, 0, {}, "w", ""},
        {"load Level3Scene", K::Load, 0, 0, {}, "Level3Scene", ""},
        {"set-int level 3", K::SetInt, 0, 3, {}, "level", ""},
        {"set-int score -40", K::SetInt, 0, -40, {}, "score", ""},
        {"set-string name  Ada  Obi ", K::SetString, 0, 0, {}, "name", "Ada  Obi"},
        {"set-string empty", K::SetString, 0, 0, {}, "empty", ""},
        {"dump", K::Dump, 0, 0, {}, "", ""},
        {"screenshot out/shot one.png", K::Screenshot, 0, 0, {}, "out/shot one.png", ""},
        {"quit", K::Quit, 0, 0, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto cmd = ParseScriptLine(c.line, 7);
        ASSERT_TRUE(cmd.has_value());
        EXPECT_EQ(cmd->kind, c.kind);
        EXPECT_EQ(cmd->line, 7);
        EXPECT_FLOAT_EQ(cmd->seconds, c.seconds);
        EXPECT_EQ(cmd->count, c.count);
        EXPECT_EQ(cmd->direction, c.direction);
        EXPECT_EQ(cmd->name, c.name);
        EXPECT_EQ(cmd->text, c.text);
    }
}

// Inputs: blank lines and comments. Expected: nothing to run.
TEST(AppScript, SkipsBlankAndCommentLines) {
    // A lone "\r" is what a blank line with a CRLF ending leaves once the text is split at the
    // newline.
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ParseScriptLine(line, 1).has_value());
    }
}

// Inputs: unknown commands and bad arguments. Expected: an error naming the line and the fault.
TEST(AppScript, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* line;
        const char* mentions;
    };
    // Extra arguments get the usage text just as missing ones do. 99999999999 does not fit 32 bits
    // and is expected to fail as an integer, while 1000001 parses and fails on the limit.
    const Case cases[] = {
        {"jump", "unknown command 'jump'"},
        {"wait", "usage: wait"},
        {"wait soon", "'soon'"},
        {"wait -1", "'-1'"},
        {"wait 1 2", "usage: wait"},
        {"frames 2.5", "'2.5'"},
        {"frames -3", ">= 0"},
        {"frames 99999999999", "integer"},
        // Bounded: a wait that would never end, or overflow into no frames at all.
        {"wait 1e12", "from 0 to 3600"},
        {"wait 1e30", "from 0 to 3600"},
        {"wait 3600.5", "from 0 to 3600"},
        {"frames 1000001", "at most 1000000"},
        {"tap 101", "at most 100"},
        {"swipe sideways", "'sideways'"},
        {"swipe", "usage: swipe"},
        {"tap 0", "at least 1"},
        {"tap two", "'two'"},
        {"click", "usage: click"},
        {"locate", "usage: locate"},
        {"key f13", "unknown key 'f13'"},
        {"load", "usage: load"},
        {"set-int level", "usage: set-int"},
        {"set-int level three", "'three'"},
        {"set-string", "usage: set-string"},
        {"dump now", "usage: dump"},
        {"screenshot", "usage: screenshot"},
        {"quit 1", "usage: quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            ParseScriptLine(c.line, 12);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), 12);
            const std::string what = e.what();
            EXPECT_NE(what.find("line 12"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

// A huge word is not repeated whole in the error: the message stays a line a person can read.
TEST(AppScript, ErrorsCutHugeWordsShort) {
    const std::string huge(50 * 1024 * 1024, 'z');
    // The list holds five strings of 50 MiB or slightly more at once, the first with the huge word
    // as the command itself.
    for (const std::string& line : {huge, "key " + huge, "swipe " + huge, "wait " + huge, "focus " + huge}) {
        try {
            ParseScriptLine(line, 3);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            const std::string what = e.what();
            EXPECT_LT(what.size(), 300u);
            // 50 * 1024 * 1024 is 52428800: the count covers the word alone, without a prefix such
            // as "key ".
            EXPECT_NE(what.find("zzzz... (52428800 bytes)"), std::string::npos) << what;
        }
    }
    // The bounds still accept what they name.
    EXPECT_EQ(ParseScriptLine("wait 3600", 1)->seconds, 3600.0f);
    EXPECT_EQ(ParseScriptLine("frames 1000000", 1)->count, 1000000);
    EXPECT_EQ(ParseScriptLine("tap 100", 1)->count, 100);
}

// Inputs: floats as a frame computes them. Expected: 6 significant digits, no negative zero.
TEST(AppScript, DumpNumbersAreStable) {
    // 0.1f widened to double is about 0.1000000015, so exact equality with 0.1 holds only if the
    // result is rounded in decimal.
    EXPECT_EQ(StableNumber(0.1f), 0.1);
    EXPECT_EQ(StableNumber(1.0 / 3.0), 0.333333);
    EXPECT_EQ(StableNumber(123456789.0), 123457000.0);
    EXPECT_EQ(StableNumber(-0.0), 0.0);
    // -0.0 == 0.0 is true, so the line above cannot tell the two zeros apart; the sign bit can.
    EXPECT_FALSE(std::signbit(StableNumber(-0.0)));
    EXPECT_EQ(StableNumber(-2.0000004), -2.0);
    // Six significant digits, not six decimal places, which would turn this into 0.
    EXPECT_EQ(StableNumber(1e-9), 1e-9);
}

}  // namespace
}  // namespace platform
