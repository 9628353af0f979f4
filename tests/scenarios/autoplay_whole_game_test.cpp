// The built-in player through the whole game: from the title, through level select, each
// road's comic, run and level end, to the closing strips after the last road.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "scenarios/runner_support.h"

namespace zarvo_test {
namespace {

TEST(AutoplayWholeGame, PlaysEveryRoadInTurnToTheClosingStrips) {
    // Long enough for eight runs with their comics, level ends and a retry or two.
    const RunResult run = RunZarvo({"--no-render", "--autoplay", "--scene", "IntroScene", "--seed", "3"},
                                   "wait 2400\ndump\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(run.dumps.empty());
    const nlohmann::ordered_json& last = run.dumps.back();
    EXPECT_EQ(last["scene"], "LevelEndScene");
    EXPECT_EQ(last["settings"]["level"], 8);
    // Every road won once: each is open and holds a best score.
    const auto record = nlohmann::json::parse(last["settings"]["gameData"].get<std::string>());
    ASSERT_EQ(record["levels"].size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(record["levels"][i]["locked"]) << "level " << i + 1;
        EXPECT_GT(record["levels"][i]["score"], 0) << "level " << i + 1;
    }
    // The closing sequence has shown all its strips, and the home button with the fourth.
    const auto& screen = DumpObject(last, "LevelEnd")["components"]["LevelEnd"];
    EXPECT_TRUE(screen["success"]);
    EXPECT_EQ(screen["count"], 4);
    EXPECT_TRUE(DumpObject(last, "HomeButton")["active"]);
}

}  // namespace
}  // namespace zarvo_test
