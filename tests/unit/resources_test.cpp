/*
 * Checks how names become assets: a comparison that orders digit runs by value, an atlas manifest
 * parsed from JSON into pages and sprites, and the text, sprite and template lookups of Resources.
 * The comparison and parser tests work on plain values. The ResourcesTest cases write files into a
 * temporary folder, which the fixture has set as the asset directory, and then ask for them by
 * name. The asset directory, atlas, templates and log are static state shared between tests, so
 * the cases point the directory at their own folder and count log lines by draining them.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/sprite.h"
#include "platform/resources/natural_order.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Inputs: pairs of names. Expected: the sign of the natural-order comparison.
TEST(NaturalOrderTest, ComparesDigitRunsByNumber) {
    // Only the sign of the result is part of the contract, so a row holds -1, 0 or 1 whatever size
    // of number the comparison returns.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // In "a10b2" against "a10b10" the runs 10 and 10 tie, the b ties, and 2 < 10 decides. In
    // "1_01" against "01_1" both numbers tie, so the first run that differs in zeros decides, not
    // the last. The longest runs have more digits than a 64-bit integer can hold, so they cannot
    // be compared by converting them.
    const Case cases[] = {
        // Numbers by value, not by character.
        {"2", "10", -1},
        {"10", "9", 1},
        {"9", "9", 0},
        {"100", "99", 1},
        {"strip2", "strip10", -1},
        {"zarvo_9", "zarvo_12", -1},
        {"a10b2", "a10b10", -1},
        // Text parts by character; a prefix first.
        {"Fail", "Success", -1},
        {"a", "ab", -1},
        {"", "1", -1},
        {"", "", 0},
        {"b1", "a2", 1},
        // Digits against letters at the same place: by character ('1' < 'a').
        {"1", "a", -1},
        {"x1", "xa", -1},
        // Leading zeros: same number, fewer zeros first, so distinct names never tie.
        {"01", "1", 1},
        {"007", "7", 1},
        {"01", "2", -1},
        {"1_01", "01_1", -1},
        // Very long runs do not overflow.
        {"99999999999999999999999", "100000000000000000000000", -1},
    };
    for (const Case& c : cases) {
        const int got = NaturalCompare(c.a, c.b);
        // The two tests fold any result to its sign: 7 gives 1 - 0 = 1, and -7 gives 0 - 1 = -1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
        // Swapping the names must flip the sign. Sorting relies on this, since an order that put
        // both names first would break std::sort's precondition.
        const int back = NaturalCompare(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << "reversed: \"" << c.b << "\" vs \"" << c.a << '"';
    }
}

TEST(NaturalOrderTest, SortsAFolderOfNumberedNames) {
    std::vector<std::string> names = {"10", "2", "1", "End", "3", "11", "9"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    // A plain string sort would give 1, 10, 11, 2, 3, 9. "End" comes last because digits sort
    // before letters by character.
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "9", "10", "11", "End"}));
}

// Used both as parser input and as the file behind the sprite lookups. "UI/lock" ends exactly on
// the page's edges (200 + 56 = 256 and 10 + 118 = 128), so a bounds check that refused touching
// the edge would fail here. "UI/default_pivot" leaves out pivot and ppu to reach the defaults.
constexpr const char* kManifest = R"({
  "pages": [{"file": "page0.png", "width": 256, "height": 128},
            {"file": "picture1.png", "width": 1920, "height": 1080}],
  "sprites": [
    {"name": "Sprites/zarvo_1", "page": 0, "x": 0, "y": 0, "w": 171, "h": 100, "pivotX": 0.5, "pivotY": 0.1, "ppu": 100},
    {"name": "UI/lock", "page": 0, "x": 200, "y": 10, "w": 56, "h": 118, "pivotX": -0.25, "pivotY": 1.5, "ppu": 50},
    {"name": "Comic/2/1", "page": 1, "x": 0, "y": 0, "w": 1920, "h": 1080, "pivotX": 0.5, "pivotY": 0.5, "ppu": 100},
    {"name": "UI/default_pivot", "page": 0, "x": 0, "y": 100, "w": 10, "h": 10}
  ]
})";

TEST(AtlasTest, ParsesPagesAndSprites) {
    Atlas::Manifest m;
    std::vector<std::string> problems;
    ASSERT_TRUE(Atlas::Parse(kManifest, m, problems));
    // A good manifest must report nothing, even with a sprite flush against the page edge and a
    // pivot outside its rectangle.
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(m.pages.size(), 2u);
    EXPECT_EQ(m.pages[1].file, "picture1.png");
    EXPECT_EQ(m.pages[1].width, 1920);
    EXPECT_EQ(m.pages[1].height, 1080);
    ASSERT_EQ(m.sprites.size(), 4u);
    const Sprite& lock = m.sprites[1];
    EXPECT_EQ(lock.name, "UI/lock");
    EXPECT_EQ(lock.page, 0);
    EXPECT_EQ(lock.x, 200);
    EXPECT_EQ(lock.y, 10);
    EXPECT_EQ(lock.w, 56);
    EXPECT_EQ(lock.h, 118);
    // A trimmed sprite's pivot may lie outside its region.
    EXPECT_EQ(lock.pivot, (Vec2{-0.25f, 1.5f}));
    EXPECT_EQ(lock.pixelsPerUnit, 50);
    // The size is in world units, pixels divided by pixels per unit: 56 / 50 = 1.12 wide and 118 /
    // 50 = 2.36 high.
    EXPECT_EQ(lock.size(), (Vec2{56 / 50.0f, 118 / 50.0f}));
    // This sprite names neither pivot nor ppu, so it gets the centre and 100 pixels a unit.
    EXPECT_EQ(m.sprites[3].pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(m.sprites[3].pixelsPerUnit, 100);
}

// Inputs: manifests with one fault each. Expected: the bad sprite is left out (or the whole
// manifest refused) and the problem is named.
TEST(AtlasTest, LeavesOutMalformedEntries) {
    // One valid page of 100 by 100, spliced into the sprite rows so that the sprite is the only
    // thing wrong with them.
    const std::string page = R"("pages":[{"file":"p.png","width":100,"height":100}])";
    // A faulty page refuses the whole manifest (parses is false), while a faulty sprite is only
    // dropped. The problem field is a part of the first message, not its full text.
    struct Case {
        std::string json;
        bool parses;
        std::size_t sprites;
        std::string problem;
    };
    // Several numbers are picked to slip past a careless check. x 90 plus w 20 reaches 110 on a
    // page 100 wide. 4294967297 is 2^32 + 1 and would become a plausible width of 1 if cut to 32
    // bits, and page 4294967296 would become page 0, which exists. 1e39 is above the largest
    // float, about 3.4e38. The repeated "a" costs one sprite of three, so two remain.
    const Case cases[] = {
        {"not json", false, 0, "not valid JSON"},
        {R"({"sprites":[]})", false, 0, "\"pages\""},
        {R"({"pages":[{"file":"p.png","width":0,"height":10}],"sprites":[]})", false, 0, "page 0"},
        {"{" + page + R"(,"sprites":[{"name":"a","page":1,"x":0,"y":0,"w":1,"h":1}]})", true, 0, "page 1"},
        {"{" + page + R"(,"sprites":[{"name":"a","page":0,"x":90,"y":0,"w":20,"h":1}]})", true, 0, "outside"},
        {"{" + page + R"(,"sprites":[{"name":"a","page":0,"x":0,"y":0,"w":1}]})", true, 0, "rectangle"},
        {"{" + page + R"(,"sprites":[{"page":0,"x":0,"y":0,"w":1,"h":1}]})", true, 0, "no name"},
        {"{" + page + R"(,"sprites":[{"name":"a","page":0,"x":0,"y":0,"w":1,"h":1,"ppu":0}]})", true, 0,
         "ppu"},
        {"{" + page + R"(,"sprites":[{"name":"a","page":0,"x":0,"y":0,"w":1,"h":1},
                                   {"name":"a","page":0,"x":5,"y":5,"w":1,"h":1},
                                   {"name":"b","page":0,"x":0,"y":0,"w":1,"h":1}]})",
         true, 2, "twice"},
        // A page file that leaves the atlas folder is refused, whatever the path looks like.
        {R"({"pages":[{"file":"../../../etc/passwd","width":10,"height":10}],"sprites":[]})", false, 0,
         "not inside the atlas folder"},
        {R"({"pages":[{"file":"pages/../../secret.png","width":10,"height":10}],"sprites":[]})", false, 0,
         "not inside the atlas folder"},
        {R"({"pages":[{"file":"/etc/shadow","width":10,"height":10}],"sprites":[]})", false, 0,
         "not inside the atlas folder"},
        {R"({"pages":[{"file":"..","width":10,"height":10}],"sprites":[]})", false, 0,
         "not inside the atlas folder"},
        // Page sizes past any texture, or past an int.
        {R"({"pages":[{"file":"p.png","width":4294967297,"height":10}],"sprites":[]})", false, 0, "page 0"},
        {R"({"pages":[{"file":"p.png","width":100000,"height":10}],"sprites":[]})", false, 0, "page 0"},
        // Numbers a float cannot hold, and page numbers past an int.
        {"{" + page + R"(,"sprites":[{"name":"a","page":0,"x":1e300,"y":0,"w":1,"h":1}]})", true, 0,
         "rectangle"},
        {"{" + page + R"(,"sprites":[{"name":"a","page":4294967296,"x":0,"y":0,"w":1,"h":1}]})", true, 0,
         "which is not listed"},
        {"{" + page + R"(,"sprites":[{"name":"a","page":0,"x":0,"y":0,"w":1,"h":1,"ppu":1e39}]})", true, 0,
         "ppu"},
    };
    for (const Case& c : cases) {
        // Both outputs are made anew for each row, so that no sprite or message carries over from
        // the row before.
        Atlas::Manifest m;
        std::vector<std::string> problems;
        EXPECT_EQ(Atlas::Parse(c.json, m, problems), c.parses) << c.json;
        EXPECT_EQ(m.sprites.size(), c.sprites) << c.json;
        // This must stop the test, since front() on an empty vector is undefined.
        ASSERT_FALSE(problems.empty()) << c.json;
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
    }
}

// Gives each test an empty asset folder of its own, with helpers to fill it and to count log
// lines.
class ResourcesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so whatever it does, the folder set after it is the one in
        // force during the test.
        EngineTest::SetUp();
        Resources::SetAssetDir(dir_.string());
    }
    void Write(const std::string& relative, const std::string& content) { folder_.Write(relative, content); }
    // Must be declared before dir_, which refers to a path inside it, because members are
    // initialised in the order of their declaration.
    testsupport::TempFolder folder_{"assets"};
    const fs::path& dir_ = folder_.path();
    // How many logged lines mention part since the last call.
    static int Logged(const std::string& part) {
        // Taking the lines removes them, those that do not match included, so two counts over the
        // same stretch of log need one call to TakeRecent, not two calls here.
        const auto lines = Log::TakeRecent();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    // A name no earlier test has asked for: each missing name is logged once per process.
    std::string Unseen(const std::string& name) const { return name + "-" + dir_.filename().string(); }
};

TEST_F(ResourcesTest, TextByNameFromTheAssetFolder) {
    Write("levels.json", R"({"levels":[1,2,3]})");
    // The name carries no extension: "levels" is found as levels.json.
    EXPECT_EQ(Resources::LoadText("levels"), R"({"levels":[1,2,3]})");
    EXPECT_EQ(Resources::AssetDir(), dir_.string());
    // A missing text is an empty string rather than a failure the caller has to catch.
    EXPECT_EQ(Resources::LoadText("stories"), "");
    EXPECT_EQ(Resources::LoadText("stories"), "");
    EXPECT_EQ(Logged("stories"), 1);  // once per missing name
}

TEST_F(ResourcesTest, SpritesThroughTheManifest) {
    // The manifest is read from the atlas subfolder when a sprite is first wanted, so writing it
    // after the asset directory was set is early enough.
    Write("atlas/manifest.json", kManifest);
    const Sprite* rider = Resources::LoadSprite("Sprites/zarvo_1");
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->name, "Sprites/zarvo_1");
    EXPECT_EQ(rider->pivot, (Vec2{0.5f, 0.1f}));
    EXPECT_EQ(Resources::LoadSprite("Sprites/zarvo_1"), rider);  // the same cached record
    ASSERT_NE(Resources::LoadSprite("Comic/2/1"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Comic/2/1")->page, 1);
    // The page list the renderer uploads from.
    ASSERT_EQ(Atlas::Pages().size(), 2u);
    EXPECT_EQ(Atlas::PagePath(1), (dir_ / "atlas" / "picture1.png").string());
    // Two pages are listed, so index 2 is one past the end and gives an empty path.
    EXPECT_EQ(Atlas::PagePath(2), "");

    // The name must be new to the process: had another test asked for it already, its one log line
    // would be gone and the count below would be 0.
    const std::string missing = Unseen("Sprites/zarvo_2");
    EXPECT_EQ(Resources::LoadSprite(missing), nullptr);
    EXPECT_EQ(Resources::LoadSprite(missing), nullptr);
    EXPECT_EQ(Logged(missing), 1);

    // Records stay valid when the atlas is read again.
    const int generation = Atlas::Generation();
    // Clearing drops the loaded atlas but not the records handed out, so a Sprite pointer held by
    // an object can still be read. The raised generation is how a holder can tell that the atlas
    // has changed.
    Atlas::Clear();
    EXPECT_GT(Atlas::Generation(), generation);
    EXPECT_EQ(rider->name, "Sprites/zarvo_1");
    // The next lookup after a clear reads the manifest again by itself.
    EXPECT_NE(Resources::LoadSprite("UI/lock"), nullptr);
}

// A numbered set is each sprite by its name, nullptr where one is missing; asked for again it
// is the same, and a new atlas gives the new atlas's sprites.
TEST_F(ResourcesTest, ANumberedSetFollowsTheAtlas) {
    Write("atlas/manifest.json", kManifest);
    const Sprite* rider = Resources::LoadSprite("Sprites/zarvo_1");
    // Both ends of the range count: 0 to 2 asks for zarvo_0, zarvo_1 and zarvo_2, and only the
    // middle one exists. The gaps keep their places, so an index still matches its number.
    const std::vector<const Sprite*> expected{nullptr, rider, nullptr};
    EXPECT_EQ(Resources::LoadSpriteSet("Sprites/zarvo_", 0, 2), expected);
    EXPECT_EQ(Resources::LoadSpriteSet("Sprites/zarvo_", 0, 2), expected);
    EXPECT_EQ(Resources::LoadSpriteSet("Sprites/zarvo_", 1, 1), std::vector<const Sprite*>{rider});
    // A range whose first number is past its last is empty, not an error.
    EXPECT_TRUE(Resources::LoadSpriteSet("Sprites/zarvo_", 3, 2).empty());

    // Another folder's atlas holds a second image: the set is read from it.
    testsupport::TempFolder other{"assets-more"};
    std::string more = kManifest;
    // The 9 is the length of "UI/lock" with its two quotes. Renaming that sprite leaves the rest
    // of the manifest valid and adds a zarvo_2.
    more.replace(more.find("\"UI/lock\""), 9, "\"Sprites/zarvo_2\"");
    other.Write("atlas/manifest.json", more);
    Resources::SetAssetDir(other.str());
    // The arguments are those used with the first folder, so a remembered set that ignored the
    // change of atlas would return nullptr at index 2.
    const std::vector<const Sprite*> set = Resources::LoadSpriteSet("Sprites/zarvo_", 0, 2);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0], nullptr);
    EXPECT_EQ(set[1], Resources::LoadSprite("Sprites/zarvo_1"));
    // The name is the same but the record is a new one; the old record is not overwritten, since
    // rider may still be in use.
    EXPECT_NE(set[1], rider);
    ASSERT_NE(set[2], nullptr);
    EXPECT_EQ(set[2]->name, "Sprites/zarvo_2");
    // Empties the log, so that lines written by these lookups are not counted by a later test.
    Log::TakeRecent();
}

TEST_F(ResourcesTest, WithoutAManifestNoSpritesAndOneError) {
    // Nothing was written to the folder. Three lookups under two names must still produce a single
    // line about the manifest, not one for each lookup or name.
    EXPECT_EQ(Resources::LoadSprite("UI/lock"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("UI/lock"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("UI/header"), nullptr);
    const auto lines = Log::TakeRecent();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("manifest.json") != std::string::npos &&
                                       l.find("no manifest") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(Atlas::Pages().empty());
}

TEST_F(ResourcesTest, TemplatesAreBuiltOnFirstLoadAndCached) {
    int builds = 0;
    // Registering only stores the builder. The path used for lookup and the name of the root
    // object are given separately.
    Resources::RegisterTemplate("Prefabs/points", "points", [&](Template& t) {
        ++builds;
        t.CreateObject("text");
    });
    EXPECT_EQ(builds, 0);
    Template* points = Resources::LoadTemplate("Prefabs/points");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->root().name, "points");
    EXPECT_NE(points->root().transform().Find("text"), nullptr);
    // A change to the cached template carries into later loads, and it outlives a scene load.
    points->root().tag = "changed";
    SceneManager::Register("Empty", [](Scene&) {});
    // LoadScene only queues the change; ApplyPendingLoad carries it out, so without it the
    // template would not be tested against a scene change at all.
    SceneManager::LoadScene("Empty");
    SceneManager::ApplyPendingLoad();
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/points"), points);
    EXPECT_EQ(points->root().tag, "changed");
    // Still one build after the second load: building again would have lost the changed tag.
    EXPECT_EQ(builds, 1);

    const std::string missing = Unseen("Prefabs/missing");
    EXPECT_EQ(Resources::LoadTemplate(missing), nullptr);
    EXPECT_EQ(Resources::LoadTemplate(missing), nullptr);
    EXPECT_EQ(Logged(missing), 1);
}

TEST_F(ResourcesTest, AFolderListsItsOwnTemplatesInNaturalOrder) {
    // Registered out of order, so neither the order of registration nor a plain string sort (1,
    // 10, 11, 2, 3) passes.
    for (const char* leaf : {"10", "2", "1", "3", "11"})
        Resources::RegisterTemplate(std::string("Comic/2/") + leaf, leaf, [](Template&) {});
    Resources::RegisterTemplate("Comic/2/1/inner", "inner", [](Template&) {});  // deeper: not listed
    Resources::RegisterTemplate("Comic/20/1", "other", [](Template&) {});       // a sibling folder
    Resources::RegisterTemplate("Comic/2", "folder", [](Template&) {});         // the folder's own path
    std::vector<std::string> names;
    for (Template* t : Resources::LoadTemplateFolder("Comic/2")) names.push_back(t->root().name);
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "10", "11"}));
    // A trailing slash names the same folder, and the listed templates are the cached ones that a
    // load by path returns: index 3 is "10".
    EXPECT_EQ(Resources::LoadTemplateFolder("Comic/2/")[3], Resources::LoadTemplate("Comic/2/10"));

    // An unknown folder gives an empty list and, like a missing name, is logged once, so this name
    // has to be new as well.
    const std::string empty = Unseen("Comic/9");
    EXPECT_TRUE(Resources::LoadTemplateFolder(empty).empty());
    EXPECT_TRUE(Resources::LoadTemplateFolder(empty).empty());
    EXPECT_EQ(Logged(empty), 1);
}

}  // namespace
}  // namespace platform
