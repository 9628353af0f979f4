// A new player's way from the title to the first road, through the binary and its script runner:
// with the mouse alone, with the keyboard alone, and the ways back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/runner_support.h"

namespace zarvo_test {
namespace {

using Json = nlohmann::ordered_json;

std::vector<std::string> Scenes(const RunResult& r) {
    std::vector<std::string> out;
    for (const Json& d : r.dumps) out.push_back(d["scene"].get<std::string>());
    return out;
}

TEST(MenuFlow, ANewPlayerReachesLevelOneByMouseOrByKeyboard) {
    struct Case {
        const char* how;
        const char* script;
    };
    const Case cases[] = {
        {"mouse", R"(wait 2.5
click SelectLevel
wait 1.5
dump
click 1(Clone)
frames 2
dump
wait 1
click Comic
frames 2
dump
)"},
        // Tab rings the first button of each screen (on level select the card of level 1 follows
        // the next, home and sound buttons and the difficulty list); Enter presses the ringed one.
        {"keyboard", R"(wait 2.5
key tab
key enter
wait 1.5
dump
key tab
key tab
key tab
key tab
key tab
frames 1
key enter
frames 2
dump
wait 1
key enter
frames 2
dump
)"},
    };
    for (const Case& c : cases) {
        RunResult r = RunZarvo({"--no-render"}, c.script);
        ASSERT_EQ(r.exitCode, 0) << c.how << ": " << r.err;
        EXPECT_EQ(Scenes(r), (std::vector<std::string>{"LevelSelectScene", "ComicScene", "Level1Scene"}))
            << c.how;
        ASSERT_EQ(r.dumps.size(), 3u);
        EXPECT_EQ(r.dumps[1]["settings"]["level"], 1) << c.how;
        // The first start wrote the default record: only level 1 open.
        const Json record = Json::parse(r.dumps[0]["settings"]["gameData"].get<std::string>());
        EXPECT_FALSE(record["levels"][0]["locked"].get<bool>()) << c.how;
        EXPECT_TRUE(record["levels"][1]["locked"].get<bool>()) << c.how;
    }
}

TEST(MenuFlow, HomeAndBackLeadToTheTitleAndBackThereLeavesTheGame) {
    RunResult r = RunZarvo({"--no-render"}, R"(wait 2.5
click SelectLevel
wait 1.5
click HomeButton
frames 2
dump
wait 2.5
click SelectLevel
wait 1.5
key escape
frames 2
dump
set-int level 4
load ComicScene
frames 2
key escape
frames 2
dump
load IntroScene
frames 2
key escape
frames 2
dump
)");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Escape on the title ends the game: the last dump never comes.
    EXPECT_EQ(Scenes(r), (std::vector<std::string>{"IntroScene", "IntroScene", "LevelSelectScene"}));
}

TEST(MenuFlow, ALockedCardTakesNoTap) {
    RunResult r = RunZarvo(
        {"--no-render", "--scene", "LevelSelectScene"},
        R"(set-string gameData {"music":0,"levels":[{"locked":false,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0}]}
load LevelSelectScene
wait 0.6
click 2(Clone)
frames 2
dump
)");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0]["scene"], "LevelSelectScene");
    EXPECT_FALSE(r.dumps[0]["settings"].contains("level"));
}

}  // namespace
}  // namespace zarvo_test
