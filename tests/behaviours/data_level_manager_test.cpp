#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/level_manager.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "support/engine_fixture.h"
#include "support/fake_assets.h"

namespace zarvo {
namespace {

class LevelManagerTest : public testsupport::EngineTest {
protected:
    static bool LoggedError(const std::string& part) {
        for (const auto& line : platform::Log::TakeRecent())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    /// An asset folder of the test's own holding levels.json with text (none when text is nullptr).
    std::string AssetDirWith(const char* text) {
        if (text) assets.Text("levels", text);
        return assets.dir();
    }

    testsupport::FakeAssets assets{"levels"};
};

// Entries whose level fields are out of order: lookups go by position only.
const char* kShuffled = R"({"levels":[
  {"level":3,"items":[{"type":"psg","count":7,"lanesPos":[-2,1.6,4.2],"lanesScale":[0.8,0.7,0.6]}],"vehicles":[]},
  {"level":1,"items":[],"vehicles":[{"type":"danfo","count":4,"lanesPos":[-1,2,3],"lanesScale":[1,0.9,0.8]}]},
  {"items":[{"type":"boost","count":2},{"type":"boost","count":5,"lanesPos":[0,1,2]}]}
]})";

// Inputs: a level number. Expected: the level field and the first item or vehicle of the entry.
struct LookupCase {
    int val;
    int level;
    std::string firstItem;
    int firstCount;
};

class LevelLookup : public LevelManagerTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LevelLookup, GoesByPosition) {
    const LookupCase& c = GetParam();
    platform::Resources::SetAssetDir(AssetDirWith(kShuffled));
    const Level level = LevelManager::Load().GetLevel(c.val);
    EXPECT_EQ(level.level, c.level);
    if (c.firstItem.empty()) {
        EXPECT_TRUE(level.items.empty());
    } else {
        ASSERT_FALSE(level.items.empty());
        EXPECT_EQ(level.items[0].type, c.firstItem);
        EXPECT_EQ(level.items[0].count, c.firstCount);
    }
    EXPECT_FALSE(LoggedError("level definitions"));
}

INSTANTIATE_TEST_SUITE_P(Positions, LevelLookup,
                         ::testing::Values(LookupCase{1, 3, "psg", 7}, LookupCase{2, 1, "", 0},
                                           LookupCase{3, 0, "boost", 2}));

TEST_F(LevelManagerTest, EntriesKeepEveryField) {
    const LevelManager levels = LevelManager::Parse(kShuffled);
    ASSERT_EQ(levels.levels.size(), 3u);
    const Item& psg = levels.levels[0].items.at(0);
    EXPECT_EQ(psg.lanesPos, (std::vector<float>{-2, 1.6f, 4.2f}));
    EXPECT_EQ(psg.lanesScale, (std::vector<float>{0.8f, 0.7f, 0.6f}));
    const Vehicle& danfo = levels.levels[1].vehicles.at(0);
    EXPECT_EQ(danfo.type, "danfo");
    EXPECT_EQ(danfo.count, 4);
    EXPECT_EQ(danfo.lanesPos, (std::vector<float>{-1, 2, 3}));
    // Both entries of the same kind are kept; the spawner lets the later one win.
    ASSERT_EQ(levels.levels[2].items.size(), 2u);
    EXPECT_EQ(levels.levels[2].items[1].lanesPos, (std::vector<float>{0, 1, 2}));
    EXPECT_TRUE(levels.levels[2].items[0].lanesPos.empty());
}

TEST_F(LevelManagerTest, NumberWithoutAnEntryGivesAnEmptyLevel) {
    const LevelManager levels = LevelManager::Parse(kShuffled);
    for (int val : {0, -1, 4, 100}) {
        const Level level = levels.GetLevel(val);
        EXPECT_EQ(level.level, 0) << val;
        EXPECT_TRUE(level.items.empty()) << val;
        EXPECT_TRUE(level.vehicles.empty()) << val;
        EXPECT_TRUE(LoggedError("no entry for level " + std::to_string(val))) << val;
    }
}

// Inputs: the text of the resource (nullptr: no file). Expected: no levels, an error in the
// log, and an empty level for level 1.
class LevelsMalformed : public LevelManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelsMalformed, LogsAndGivesNoLevels) {
    platform::Resources::SetAssetDir(AssetDirWith(GetParam()));
    const LevelManager levels = LevelManager::Load();
    EXPECT_TRUE(levels.levels.empty());
    EXPECT_TRUE(LoggedError("level definitions"));
    EXPECT_TRUE(levels.GetLevel(1).items.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LevelsMalformed,
    ::testing::Values(nullptr, "", "{\"levels\":[", "[]", R"({"levels":5})", R"({"levels":[7]})",
                      R"({"levels":[{"items":{"type":"psg"}}]})",
                      R"({"levels":[{"items":[{"type":"psg","count":"many"}]}]})",
                      R"({"levels":[{"vehicles":[{"lanesPos":["low"]}]}]})",
                      // Lane values a float cannot hold, and tables far longer than any road.
                      R"({"levels":[{"items":[{"type":"psg","lanesPos":[1e300]}]}]})",
                      R"({"levels":[{"vehicles":[{"lanesScale":[-1e39,1,1]}]}]})",
                      R"({"levels":[{"items":[{"lanesPos":[)"
                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"
                      "]}]}]}"));

// Inputs: the levels text of each read in turn, the same text coming back after others.
// Expected: each read gives that text's levels, and a faulty text is told at every read.
TEST_F(LevelManagerTest, EveryReadFollowsTheCurrentText) {
    struct Case {
        const char* text;
        std::size_t levels;
        bool error;
    };
    const char* kOneLevel = R"({"levels":[{"level":1,"items":[],"vehicles":[]}]})";
    const char* kBroken = "{\"levels\":[";
    const Case cases[] = {
        {kShuffled, 3, false}, {kShuffled, 3, false}, {kOneLevel, 1, false}, {kBroken, 0, true},
        {kBroken, 0, true},    {kShuffled, 3, false}, {kOneLevel, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::FakeAssets folder{"levels-read"};
        folder.Text("levels", c.text);
        platform::Resources::SetAssetDir(folder.dir());
        platform::Log::TakeRecent();
        const LevelManager& levels = LevelManager::Load();
        EXPECT_EQ(levels.levels.size(), c.levels);
        EXPECT_EQ(LoggedError("level definitions"), c.error);
    }
}

// Counts out of bounds (negative, past 2^32, 1e30, fractions) are refused one by one with an
// error: that kind lays nothing and the rest of the level loads. Counts within bounds stay.
TEST_F(LevelManagerTest, CountsOutOfBoundsAreRefusedAndTheLevelLoads) {
    struct Case {
        const char* count;
        int expected;
        bool refused;
    };
    const Case cases[] = {
        {"0", 0, false},
        {"7", 7, false},
        {"10000", 10000, false},
        {"-1", 0, true},
        {"-2147483649", 0, true},
        {"4294967296", 0, true},
        {"4294967303", 0, true},
        {"1e30", 0, true},
        {"2.5", 0, true},
        {"10001", 0, true},
        {"18446744073709551615", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::string text =
            std::string(R"({"levels":[{"level":1,"items":[{"type":"psg","count":)") + c.count +
            R"(,"lanesPos":[-1,2,3]},{"type":"boost","count":2}],"vehicles":[{"type":"danfo","count":)" +
            c.count + R"(}]}]})";
        platform::Log::TakeRecent();
        const LevelManager levels = LevelManager::Parse(text);
        ASSERT_EQ(levels.levels.size(), 1u);
        const Level level = levels.GetLevel(1);
        ASSERT_EQ(level.items.size(), 2u);
        EXPECT_EQ(level.items[0].count, c.expected);
        EXPECT_EQ(level.items[0].lanesPos, (std::vector<float>{-1, 2, 3}));
        EXPECT_EQ(level.items[1].count, 2);
        EXPECT_EQ(level.vehicles[0].count, c.expected);
        const auto lines = platform::Log::TakeRecent();
        // One line for the level, however many counts were refused.
        EXPECT_EQ(lines.size(), c.refused ? 1u : 0u);
        if (c.refused && !lines.empty()) {
            EXPECT_NE(lines[0].find("(and 1 more)"), std::string::npos) << lines[0];
        }
    }
    // The level number is for readers only, but is bounded the same way.
    platform::Log::TakeRecent();
    EXPECT_EQ(LevelManager::Parse(R"({"levels":[{"level":1e30}]})").levels.at(0).level, 0);
    EXPECT_TRUE(LoggedError("level definitions"));
}

TEST_F(LevelManagerTest, TheGamesEightLevelsFitTheirScenes) {
    platform::Resources::SetAssetDir(ZARVO_SOURCE_DIR "/assets");
    const LevelManager levels = LevelManager::Load();
    ASSERT_EQ(levels.levels.size(), 8u);
    EXPECT_FALSE(LoggedError("level definitions"));
    const std::set<std::string> itemKinds{"psg", "boost", "pothole", "sewer"};
    const std::set<std::string> vehicleKinds{"danfo", "keke", "car", "lastma"};
    int lastHazards = 0;
    for (int n = 1; n <= 8; ++n) {
        const Level level = levels.GetLevel(n);
        EXPECT_EQ(level.level, n);
        int hazards = 0;
        std::set<std::string> kinds;
        for (const Item& item : level.items) {
            EXPECT_TRUE(itemKinds.count(item.type)) << "level " << n << ": " << item.type;
            EXPECT_GE(item.lanesPos.size(), 3u);
            EXPECT_GE(item.lanesScale.size(), 3u);
            EXPECT_GT(item.count, 0);
            kinds.insert(item.type);
            if (item.type == "pothole" || item.type == "sewer") hazards += item.count;
        }
        for (const char* kind : {"psg", "boost", "pothole"}) EXPECT_TRUE(kinds.count(kind)) << "level " << n;
        // Sewers are a level 8 hazard only.
        EXPECT_EQ(kinds.count("sewer"), n == 8 ? 1u : 0u) << "level " << n;
        EXPECT_GE(hazards, lastHazards) << "level " << n;
        lastHazards = hazards;
        EXPECT_FALSE(level.vehicles.empty());
        for (const Vehicle& v : level.vehicles) {
            EXPECT_TRUE(vehicleKinds.count(v.type)) << "level " << n << ": " << v.type;
            EXPECT_GE(v.lanesPos.size(), 3u);
            EXPECT_GE(v.lanesScale.size(), 3u);
            // Lane 0 is the nearest: lowest on the screen and drawn largest.
            EXPECT_LT(v.lanesPos[0], v.lanesPos[2]);
            EXPECT_GT(v.lanesScale[0], v.lanesScale[2]);
        }
    }
}

}  // namespace
}  // namespace zarvo
