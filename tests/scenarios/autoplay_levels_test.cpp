// The built-in player rides every level through real swipes and taps and wins it; a rider who
// does nothing does not.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/runner_support.h"

namespace zarvo_test {
namespace {

using Json = nlohmann::ordered_json;

// Longer than the longest road takes, with the countdown and the wait for the level end.
const char* const kRideScript = "wait 300\ndump\n";
// Levels are numbered from 1, and this one has no next level to unlock, so the unlock checks skip
// it.
constexpr int kLastLevel = 8;
constexpr int kLastRoadBonus = 10000;

// What one ride left behind. The defaults stand for values the run did not report: an empty scene
// fails the scene check in both tests, and stars at -1 fails the check for more than 0.
struct Outcome {
    std::string scene;
    int score = 0;
    int minScore = 0;
    int livesLost = -1;
    int stars = -1;
    bool nextUnlocked = false;
};

// A bad exit code is recorded without stopping, since a fatal assertion cannot be used in a
// function that returns a value; the last dump, if there is one, is still read.
Outcome Ride(int level, int seed, bool autoplay) {
    std::vector<std::string> args{"--no-render", "--scene", "Level" + std::to_string(level) + "Scene",
                                  "--seed", std::to_string(seed)};
    if (autoplay) args.push_back("--autoplay");
    RunResult r = RunZarvo(args, kRideScript);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Outcome o;
    // Calling back() on an empty vector is undefined, so a run without a dump returns the
    // defaults.
    if (r.dumps.empty()) return o;
    const Json& dump = r.dumps.back();
    const Json& settings = dump["settings"];
    o.scene = dump["scene"].get<std::string>();
    o.score = settings.value("score", 0);
    o.minScore = settings.value("minScore", 0);
    o.livesLost = settings.value("livesLost", -1);
    o.stars = settings.value("stars", -1);
    // gameData is a string that itself holds JSON, hence the second parse. The levels array counts
    // from 0, so index level is the level after this one: for level 1, index 1 is level 2.
    if (settings.contains("gameData") && level < kLastLevel) {
        const Json record = Json::parse(settings["gameData"].get<std::string>());
        o.nextUnlocked = !record["levels"][level]["locked"].get<bool>();
    }
    return o;
}

class AutoplayWins : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayWins, EverySeedReachesTheLevelEndWithTheLevelWon) {
    const int level = GetParam();
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
        const Outcome o = Ride(level, seed, true);
        EXPECT_EQ(o.scene, "LevelEndScene");
        EXPECT_LT(o.livesLost, 5);
        EXPECT_GT(o.stars, 0);
        // With a minScore of 500, level 8 needs 10500 and the others 500.
        EXPECT_GE(o.score, o.minScore + (level == kLastLevel ? kLastRoadBonus : 0));
        if (level < kLastLevel) {
            EXPECT_TRUE(o.nextUnlocked);
        }
    }
}

// Range leaves out its end, so the + 1 brings in level 8.
INSTANTIATE_TEST_SUITE_P(Levels, AutoplayWins, ::testing::Range(1, kLastLevel + 1));

TEST(AutoplayLevels, ARiderWhoDoesNothingLosesTheFirstLevel) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Outcome o = Ride(1, seed, false);
        EXPECT_EQ(o.scene, "LevelEndScene");
        // Either way of losing will do: all five lives gone, or the end reached with too low a
        // score.
        EXPECT_TRUE(o.livesLost == 5 || o.score < o.minScore) << "lost " << o.livesLost << ", N" << o.score;
        EXPECT_FALSE(o.nextUnlocked);
    }
}

}  // namespace
}  // namespace zarvo_test
