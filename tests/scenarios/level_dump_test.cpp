#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner_support.h"

namespace {

using zarvo_test::DumpObject;
using zarvo_test::RunZarvo;

std::vector<std::string> FieldNames(const nlohmann::ordered_json& fields) {
    std::vector<std::string> names;
    for (const auto& [name, value] : fields.items()) names.push_back(name);
    return names;
}

// What a script sees of the race's riders and spawners: every public field, by its own name, in
// the order the classes declare them, with references read as the names of what they point at.
TEST(LevelDump, TheRidersAndSpawnersShowEveryPublicField) {
    const auto run = RunZarvo({"--no-render", "--scene", "Level7Scene", "--seed", "1"}, "frames 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    const auto& dump = run.dumps[0];

    struct Case {
        const char* object;
        const char* component;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases{
        {"zarvo",
         "PlayerController",
         {"speed",          "turbo",       "jumping",       "picked",         "animPrefix",
          "psgRnd",         "ended",       "groundCount",   "leaderboardId",  "ground",
          "groundCollider", "canvas",      "worldBounds",   "screenBounds",   "dravik",
          "worldLength",    "tweenId",     "rb2d",          "playerCollider", "playerSpeed",
          "turboSpeed",     "dravikSpeed", "level8Speed",   "diff",           "hit",
          "level",          "lanesPos",    "lanesScale",    "depth",          "laneIndex",
          "boost_icon",     "psg_icon",    "lifelost",      "lostAnim",       "bikeSnd",
          "playerSnd",      "crash",       "turboSnd",      "ching",          "livesLost",
          "anim",           "lives",       "gamePoints",    "livesAnim",      "psgSector",
          "boost_up",       "boostAnim",   "psgSectorAnim", "boostSector",    "boostSectorAnim",
          "started",        "difficulty"}},
        {"Main Camera",
         "deployItems",
         {"itemPrefabs", "maxLanes", "worldLength", "items", "screenBounds", "allItems", "shuffledItems",
          "itemsPosX", "itemsAdded"}},
        {"traffic",
         "deployVehicles",
         {"vehiclePrefabs", "respawnTime", "maxLanes", "screenBounds", "vehicles", "zarvo", "lastSize",
          "difficulty"}},
        {"roadblocks",
         "deployRoadBlocks",
         {"roadBlockPrefab", "respawnTime", "maxLanes", "screenBounds", "zarvo"}},
    };
    for (const Case& c : cases) {
        const auto& fields = DumpObject(dump, c.object)["components"][c.component];
        EXPECT_EQ(FieldNames(fields), c.fields) << c.object << " " << c.component;
    }

    const auto& rider = DumpObject(dump, "zarvo")["components"]["PlayerController"];
    EXPECT_EQ(rider["dravik"], "dravik");
    EXPECT_EQ(rider["gamePoints"], "points");
    EXPECT_EQ(rider["psgSector"], "psg_timer");
    EXPECT_EQ(rider["crash"], "crash");
    // Animators name the rider they belong with; spawners name their templates and definitions.
    EXPECT_EQ(DumpObject(dump, "lifelost")["components"]["OtherVectorAnim"]["zarvo"], "zarvo");
    EXPECT_EQ(DumpObject(dump, "lifelost")["components"]["OtherVectorAnim"]["OnComplete"], nullptr);
    EXPECT_EQ(DumpObject(dump, "dravik")["components"]["RiderVectorAnim"]["player"], "zarvo");
    const auto& items = DumpObject(dump, "Main Camera")["components"]["deployItems"];
    EXPECT_EQ(items["itemPrefabs"][0], "psg");
    EXPECT_EQ(items["items"][0]["type"], "psg");
    EXPECT_EQ(FieldNames(items["items"][0]),
              (std::vector<std::string>{"type", "count", "lanesPos", "lanesScale"}));
    EXPECT_EQ(DumpObject(dump, "roadblocks")["components"]["deployRoadBlocks"]["roadBlockPrefab"],
              "roadblock");
}

}  // namespace
