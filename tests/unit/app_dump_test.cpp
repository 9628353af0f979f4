/*
 * Checks the JSON that BuildDump makes of the running game: its scene, settings, objects and
 * recent log. The fixture builds one small scene for every test, and each test then changes
 * settings, materials or log lines before it takes a dump. Several checks compare printed text
 * instead of values, so the order of keys and the rounding of numbers count too. Taking a dump
 * also empties the recent log, so the number of BuildDump calls in a test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/dump.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/store/settings.h"
#include "platform/ui/label.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// A component with one fraction and one whole number, to show how described fields are printed.
// The fields named in ZARVO_DESCRIBE appear in the dump in that order.
class Gauge : public Cloneable<Gauge, Behaviour> {
public:
    float level = 1.0f / 3.0f;
    int ticks = 0;
    ZARVO_DESCRIBE(Gauge, level, ticks)
};

class AppDump : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder runs when the pending load is applied, not here. The order in which it
        // creates objects is the order the tests index them by: sign 0, caption 1, off 2.
        SceneManager::Register("AppDumpScene", [](Scene& scene) {
            Object& sign = scene.CreateObject("sign");
            // Values that print badly unless tidied: a third comes out as 0.333333 and minus zero
            // as 0.0.
            sign.transform().SetPosition({1.0f / 3.0f, -0.0f, 2});
            sign.transform().SetRotation(90);
            auto& sprite = sign.AddComponent<SpriteRenderer>();
            sprite.sortingOrder = -2;
            sprite.color = {1, 0, 0, 0.5f};
            sprite.SetEnabled(false);
            sign.AddComponent<Label>().text = "N300";
            sign.AddComponent<Gauge>();
            // A second component of the same type, which needs a key of its own in the dump: it
            // appears as "Gauge#2".
            sign.AddComponent<Gauge>().ticks = 7;

            Object& caption = scene.CreateObject("caption", &sign);
            caption.AddComponent<Label>().color = {0, 0, 1, 1};
            Object& off = scene.CreateObject("off");
            off.SetActive(false);
        });
        SceneManager::LoadScene("AppDumpScene");
        // LoadScene only asks for the scene; this call builds it at once, without running a frame.
        SceneManager::ApplyPendingLoad();
        // Drops the lines logged so far, so the tests count their own lines alone.
        Log::TakeRecent();
    }
};

// Inputs: one object of each kind the dump tells apart. Expected: the members and their order.
TEST_F(AppDump, ShowsEachKindOfObject) {
    Settings::SetString("name", "Ada");
    Settings::SetInt("level", 3);
    Log::Info("ready");
    const Json d = BuildDump();

    EXPECT_EQ(d["scene"], "AppDumpScene");
    EXPECT_EQ(d["settings"].dump(), R"({"level":3,"name":"Ada"})") << "keys sorted, types kept";
    // Children are listed flat beside their parents, so the caption counts as an entry. A wrong
    // size stops the test here, before the entries are indexed.
    ASSERT_EQ(d["objects"].size(), 3u);
    EXPECT_EQ(d["log"].size(), 1u);
    EXPECT_NE(d["log"][0].get<std::string>().find("ready"), std::string::npos);

    const Json& sign = d["objects"][0];
    // The text is compared whole, so a moved key or a 1 in place of 1.0 fails. The sign has both a
    // sprite renderer and a label, and its top-level colour is the renderer's, [1,0,0,0.5], not
    // the label's white.
    EXPECT_EQ(
        sign.dump(),
        R"({"name":"sign","path":"sign","active":true,"position":[0.333333,0.0,2.0],"scale":[1.0,1.0,1.0],)"
        R"("rotation":90.0,"sortingOrder":-2,"sprite":null,"rendererEnabled":false,"color":[1.0,0.0,0.0,0.5],)"
        R"("text":"N300","components":{"SpriteRenderer":{"material":{"shader":"Sprites/Default",)"
        R"("color":[1.0,1.0,1.0,1.0],"floats":{},"keywords":[]},"enabled":false},)"
        R"("Label":{"text":"N300","color":[1.0,1.0,1.0,1.0],"fontSize":36.0,"outlineWidth":0.0,"alignment":1},)"
        R"("Gauge":{"level":0.333333,"ticks":0},"Gauge#2":{"level":0.333333,"ticks":7}}})");

    const Json& caption = d["objects"][1];
    EXPECT_EQ(caption["path"], "sign/caption");
    EXPECT_EQ(caption["color"], Json::parse("[0.0,0.0,1.0,1.0]"))
        << "a label's colour when there is no sprite";
    EXPECT_FALSE(caption.contains("sortingOrder"));
    EXPECT_EQ(d["objects"][2]["active"], false);
    EXPECT_FALSE(d["objects"][2].contains("text"));
}

// Inputs: a renderer's material as the game leaves it. Expected: the renderer's entry shows the
// material it draws with, whatever its own colour says.
TEST_F(AppDump, ASpriteShowsItsMaterial) {
    // One round of the table: change works on a fresh renderer, and material is the exact text
    // expected for it afterwards.
    struct Case {
        const char* what;
        std::function<void(SpriteRenderer&)> change;
        const char* material;
    };
    const std::vector<Case> cases{
        {"never touched: the shared default", [](SpriteRenderer&) {},
         R"({"shader":"Sprites/Default","color":[1.0,1.0,1.0,1.0],"floats":{},"keywords":[]})"},
        {"a strip made invisible before its fade",
         [](SpriteRenderer& r) {
             r.material().color = {0.8f, 0.6f, 0.4f, 0};
         },
         R"({"shader":"Sprites/Default","color":[0.8,0.6,0.4,0.0],"floats":{},"keywords":[]})"},
        {"a strip half way through its fade",
         [](SpriteRenderer& r) {
             r.material().color = {0.8f, 0.6f, 0.4f, 1.0f / 3.0f};
         },
         R"({"shader":"Sprites/Default","color":[0.8,0.6,0.4,0.333333],"floats":{},"keywords":[]})"},
        {"a blend mode: floats and keywords sorted by name",
         [](SpriteRenderer& r) {
             Material& m = r.material();
             m.shader = "Custom/Blend";
             // Set out of name order on purpose of the check: the expected text lists _BlendDst1,
             // _BlendMode, _BlendOp1.
             m.SetFloat("_BlendOp1", 0);
             m.SetFloat("_BlendMode", 6);
             m.SetFloat("_BlendDst1", 6.5f);
             m.EnableKeyword("_ALPHATEST_ON");
             m.EnableKeyword("_ALPHABLEND_ON");
             // A keyword switched off again must be missing from the expected list.
             m.DisableKeyword("_ALPHATEST_ON");
             m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
         },
         R"({"shader":"Custom/Blend","color":[1.0,1.0,1.0,1.0],)"
         R"("floats":{"_BlendDst1":6.5,"_BlendMode":6.0,"_BlendOp1":0.0},)"
         R"("keywords":["_ALPHABLEND_ON","_ALPHAPREMULTIPLY_ON"]})"},
    };
    for (const Case& c : cases) {
        Object& strip = SceneManager::ActiveScene().CreateObject("strip");
        auto& renderer = strip.AddComponent<SpriteRenderer>();
        // A grey unlike any material colour in the table, so a mix-up of the two colours would
        // show.
        renderer.color = {0.5f, 0.5f, 0.5f, 1};
        c.change(renderer);
        const Json d = BuildDump();
        // The strip was created last, so it is the last entry; the name check below confirms it.
        const Json& o = d["objects"].back();
        ASSERT_EQ(o["name"], "strip") << c.what;
        EXPECT_EQ(o["color"], Json::parse("[0.5,0.5,0.5,1.0]"))
            << c.what << ": the renderer's own colour stays";
        EXPECT_EQ(o["components"]["SpriteRenderer"]["material"].dump(), c.material) << c.what;
        // Removed at once, so strips do not pile up in the scene from case to case.
        DestroyImmediate(strip);
    }
}

// The log drains into one dump only; an empty store prints an empty object.
TEST_F(AppDump, LogLinesAppearOnce) {
    Log::Warning("first");
    // This dump takes the line with it, which leaves the next one an empty list.
    EXPECT_EQ(BuildDump()["log"].size(), 1u);
    const Json again = BuildDump();
    EXPECT_EQ(again["log"], Json::array());
    EXPECT_EQ(again["settings"], Json::object());
}

// A dump after a flood of log lines keeps the newest and says how many older ones it left out.
TEST_F(AppDump, AFloodOfLogLinesIsCountedNotSilentlyCut) {
    for (int i = 1; i <= 1500; ++i) Log::Info("line " + std::to_string(i));
    const Json log = BuildDump()["log"];
    ASSERT_EQ(log.size(), 1001u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(log[0].get<std::string>().rfind("warning: 500 older lines left out", 0), 0u) << log[0];
    EXPECT_EQ(log[1], "info: line 501");
    EXPECT_EQ(log[1000], "info: line 1500");
    // The count starts again after each dump.
    Log::Info("after");
    EXPECT_EQ(BuildDump()["log"], Json::array({"info: after"}));
}

}  // namespace
}  // namespace platform
