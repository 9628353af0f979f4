/*
 * Runs the game binary with short scripts and checks the JSON it dumps: which fields a component
 * shows, in what order, and what some of them hold. RunZarvo plays a script and parses each dump
 * with its key order kept; DumpObject then finds an object by name, and its component is compared
 * with a list or text from a table of cases. References taken out of a dump point into the
 * RunResult, so that result has to outlive them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner_support.h"

namespace {

using zarvo_test::DumpObject;
using zarvo_test::RunZarvo;

// The ordered JSON type yields keys in the order they stood in the dump's text, so comparing the
// returned vector checks order and count as well as spelling. With the default JSON type the keys
// would come back sorted and the order would be lost.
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
    // The order inside each list is part of the check: a field added, dropped, renamed or moved in
    // the dump fails its row until the list is edited the same way.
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
    // EXPECT rather than ASSERT here, so one run reports the mismatches of all four components
    // together.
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
    // A JSON null, where the references checked around it read as name strings.
    EXPECT_EQ(DumpObject(dump, "lifelost")["components"]["OtherVectorAnim"]["OnComplete"], nullptr);
    EXPECT_EQ(DumpObject(dump, "dravik")["components"]["RiderVectorAnim"]["player"], "zarvo");
    // Two shapes of list: itemPrefabs holds plain names, while items holds nested objects with
    // fields of their own.
    const auto& items = DumpObject(dump, "Main Camera")["components"]["deployItems"];
    EXPECT_EQ(items["itemPrefabs"][0], "psg");
    EXPECT_EQ(items["items"][0]["type"], "psg");
    // The nested definition is held to the same rule as a component: these four keys, in this
    // order, and no others.
    EXPECT_EQ(FieldNames(items["items"][0]),
              (std::vector<std::string>{"type", "count", "lanesPos", "lanesScale"}));
    EXPECT_EQ(DumpObject(dump, "roadblocks")["components"]["deployRoadBlocks"]["roadBlockPrefab"],
              "roadblock");
}

}  // namespace

// The menu screens' behaviours show their public fields in the order the classes declare them,
// the title's default record and the level select's safe area among them.
TEST(MenuDump, TheMenuBehavioursShowEveryPublicField) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* script;
        const char* object;
        const char* component;
        std::vector<std::string> fields;
    };
    // These rows check field names alone, so no seed is needed to make the values repeat.
    const std::vector<Case> cases{
        {"title",
         {"--scene", "IntroScene"},
         "frames 2\ndump\n",
         "Main Camera",
         "Intro",
         {"offset", "player", "defaultData", "leaderboardId"}},
        {"level select",
         {"--scene", "LevelSelectScene"},
         "frames 2\ndump\n",
         "LevelSelect",
         "LevelSelect",
         {"bounds", "header", "levelHolder", "safeArea", "nextButton", "prevButton", "crumbsAnim"}},
        {"comic",
         {"--scene", "ComicScene"},
         "frames 2\ndump\n",
         "Comic",
         "Comic",
         {"level", "count", "tamvel", "bounds", "strips"}},
        {"level end",
         {"--scene", "LevelEndScene"},
         "frames 2\ndump\n",
         "LevelEnd",
         "LevelEnd",
         {"level", "count", "score", "minScore", "success", "locations", "bounds", "bg", "homeBtn", "quitBtn",
          "replayBtn", "nextBtn", "continueBtn", "shareBtn", "strips", "levelStars", "levelScore",
          "shareImage", "shareMessage"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--no-render"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A process for each row: RunZarvo adds a data folder of its own when the arguments name
        // none, so settings saved by one screen cannot reach the next.
        const auto run = RunZarvo(args, c.script);
        // A failed ASSERT leaves the whole test, so the rows after it do not run; a wrong field
        // list further down lets the loop go on.
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
        ASSERT_EQ(run.dumps.size(), 1u) << c.what;
        const auto& fields = DumpObject(run.dumps[0], c.object)["components"][c.component];
        EXPECT_EQ(FieldNames(fields), c.fields) << c.what;
    }
}

// The title's default record is filled on the very first start only; the level select's safe
// area is the screen it was started on.
TEST(MenuDump, TheDefaultRecordAndTheSafeAreaShowTheirValues) {
    // All three dumps come from one process on purpose. The second IntroScene must find the record
    // the first one wrote, and a separate RunZarvo call would begin with a new data folder and
    // count as a first start again.
    const auto run =
        RunZarvo({"--no-render", "--scene", "IntroScene", "--screen", "2400x1080"},
                 "frames 2\ndump\nload IntroScene\nframes 2\ndump\nload LevelSelectScene\nframes 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    const auto first = DumpObject(run.dumps[0], "Main Camera")["components"]["Intro"]["defaultData"];
    // The gameData setting is a string that itself holds JSON, so it is parsed before the
    // comparison. Both sides are ordered JSON, which makes key order count too.
    EXPECT_EQ(first, nlohmann::ordered_json::parse(run.dumps[0]["settings"]["gameData"].get<std::string>()))
        << "the record written at the first start";
    // Zero tells the filled record from the untouched one, which reads music 1 with no levels in
    // the second dump below.
    EXPECT_EQ(first["music"], 0);
    ASSERT_EQ(first["levels"].size(), 8u);
    EXPECT_EQ(first["levels"][0]["locked"], false);
    EXPECT_EQ(first["levels"][7]["locked"], true);
    EXPECT_EQ(DumpObject(run.dumps[1], "Main Camera")["components"]["Intro"]["defaultData"].dump(),
              R"({"music":1,"levels":[]})")
        << "a later start leaves the record as it was made";
    // Compared as text, so the number type counts: an integer 2400 in the dump would be written
    // back without its ".0" and fail, although 2400 and 2400.0 are equal as JSON values.
    EXPECT_EQ(DumpObject(run.dumps[2], "LevelSelect")["components"]["LevelSelect"]["safeArea"].dump(),
              R"({"x":0.0,"y":0.0,"width":2400.0,"height":1080.0})");
}

// What each screen's sprites draw with: an untouched sprite the default material, a comic strip
// its fade in the material's alpha (the renderer's own colour stays white), the won level end's
// light its blend mode's properties and keywords.
TEST(MenuDump, SpritesShowTheMaterialTheyDrawWith) {
    using Json = nlohmann::ordered_json;
    // The material is the exact compact text of the JSON, so key order, number format and the
    // empty floats and keywords all have to match.
    struct Case {
        const char* what;
        const char* scene;
        const char* script;
        const char* object;
        const char* material;
    };
    // The two comic rows sit on either side of the fade's end: 9 frames are 0.15 s of 0.3 s, alpha
    // 0.5, and 30 frames are 0.5 s, past the end, where alpha must rest at 1.0. The light's script
    // writes its settings first and then loads LevelEndScene again, so that the scene starts with
    // them.
    const std::vector<Case> cases{
        {"the title's rider", "IntroScene", "frames 2\ndump\n", "zarvo",
         R"({"shader":"Sprites/Default","color":[1.0,1.0,1.0,1.0],"floats":{},"keywords":[]})"},
        // 9 frames at 60 Hz: half way through the 0.3 s fade.
        {"a comic strip mid-fade", "ComicScene", "frames 9\ndump\n", "1(Clone)",
         R"({"shader":"Sprites/Default","color":[1.0,1.0,1.0,0.5],"floats":{},"keywords":[]})"},
        {"a comic strip faded in", "ComicScene", "frames 30\ndump\n", "1(Clone)",
         R"({"shader":"Sprites/Default","color":[1.0,1.0,1.0,1.0],"floats":{},"keywords":[]})"},
        {"the won level end's light", "LevelEndScene",
         "set-int level 3\nset-int score 4520\nset-int minScore 4000\nset-int stars 3\nset-int livesLost "
         "0\nload LevelEndScene\n"
         "frames 2\ndump\n",
         "light",
         R"({"shader":"Custom/Blend","color":[1.0,1.0,1.0,1.0],"floats":{)"
         R"("_BlendDst1":6.0,"_BlendDst2":1.0,"_BlendDstAlpha1":6.0,"_BlendDstAlpha2":1.0,"_BlendMode":6.0,)"
         R"("_BlendOp1":0.0,"_BlendOp2":0.0,"_BlendSrc1":1.0,"_BlendSrc2":0.0,"_BlendSrcAlpha1":1.0,)"
         R"("_BlendSrcAlpha2":0.0},"keywords":["_ALPHABLEND_ON"]})"},
    };
    // The fixed frame rate ties the frame counts in the scripts to seconds; at 30 frames a second
    // the 9 frames would last 0.3 s and the strip would no longer be half faded.
    for (const Case& c : cases) {
        const auto run = RunZarvo({"--no-render", "--scene", c.scene, "--frame-rate", "60"}, c.script);
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
        ASSERT_FALSE(run.dumps.empty()) << c.what;
        const Json& o = DumpObject(run.dumps.back(), c.object);
        // DumpObject answers an unknown name with null, and indexing a constant null by key
        // throws. Stopping here names the row and the object instead.
        ASSERT_FALSE(o.is_null()) << c.what << ": no " << c.object;
        EXPECT_EQ(o["components"]["SpriteRenderer"]["material"].dump(), c.material) << c.what;
        EXPECT_TRUE(o.contains("color")) << c.what << ": the renderer's own colour stays where it was";
    }
}
