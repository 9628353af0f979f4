// The level display's circuits and the frame-rate label, in small scenes of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "anim/progress_vector_anim.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "run/display_controller.h"
#include "run/fps_display.h"
#include "run/player_controller.h"
#include "scenes/register_scenes.h"
#include "support/engine_fixture.h"

namespace zarvo {
namespace {

using platform::Find;
using platform::Object;
using platform::Scene;

constexpr float kFrame = 0.02f;
constexpr int kImages = 16;

class Display : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
    }

    static Object& Sprite(Scene& scene, const std::string& name, const std::string& sprite) {
        Object& obj = scene.CreateObject(name);
        obj.AddComponent<platform::SpriteRenderer>().sprite = platform::Resources::LoadSprite(sprite);
        return obj;
    }
    static void Circuit(Scene& scene, const char* stem) {
        Object& obj = Sprite(scene, stem, std::string("Sprites/") + stem + "_1");
        auto& anim = obj.AddComponent<ProgressVectorAnim>();
        anim.spritePath = stem;
        anim.firstFrame = 1;
        anim.lastFrame = kImages;
    }
    // A level's display objects: the camera, the circuits (the rival's only on the race), the
    // lives, the two icons with their timer rings and the life-lost sign.
    void Build(bool race) {
        LoadScene([race](Scene& scene) {
            Object& cam = scene.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetPosition({0, 0, -10});
            cam.AddComponent<platform::Camera>().orthographicSize = 8;
            Circuit(scene, "circuit");
            if (race) {
                Circuit(scene, "circuit-red");
                scene.CreateObject("dravik");
            }
            Sprite(scene, "lives", "Sprites/lives_1");
            for (const char* icon : {"psg_icon", "boost_icon"}) {
                Object& obj = Sprite(scene, icon, std::string("Sprites/") + icon + "_1");
                Object& ring = scene.CreateObject(std::string(icon) + "_ring", &obj);
                ring.AddComponent<platform::SpriteRenderer>().sprite =
                    platform::Resources::LoadSprite("Sprites/psg_timer_1");
            }
            Sprite(scene, "lifelost", "Sprites/lifelost_1");
            scene.CreateObject("DisplayPlacer").AddComponent<DisplayController>();
        });
        Frame(kFrame);  // Start
    }
    static std::string Shown(const char* name) {
        const platform::Sprite* s = Find(name)->GetComponent<platform::SpriteRenderer>()->sprite;
        return s ? s->name : "";
    }
    static DisplayController& Placer() { return *Find("DisplayPlacer")->GetComponent<DisplayController>(); }
};

TEST(CircuitIndex, FollowsTheFixedRoadLengthAndRoundsHalvesToEven) {
    struct Case {
        float x;
        int index;
    };
    // Inputs: positions along a road of 440 units of 1, 16 images. Expected: position / 440 x 16,
    // less one, to the nearest integer with halves to even (0.5 -> 0, 1.5 -> 2); -1 at the start.
    const Case cases[] = {{0, -1}, {41.25f, 0}, {68.75f, 2}, {220, 7}, {440, 15}};
    for (const Case& c : cases) EXPECT_EQ(DisplayController::CircuitIndex(c.x, 1, kImages), c.index) << c.x;
    // Past the end the index runs past the last image, which the gauge then ignores.
    EXPECT_EQ(DisplayController::CircuitIndex(880, 1, kImages), 31);
}

TEST_F(Display, CircuitsFollowTheViewAndTheRival) {
    Build(true);
    Placer().worldBounds.x = 1;
    struct Case {
        float cameraX, rivalX;
        const char* circuit;
        const char* red;
    };
    // Inputs: the camera's and the rival's x, one frame each. Expected: each circuit's image;
    // at the start (index -1) it keeps what it showed, past the end it keeps its last image.
    const Case cases[] = {
        {41.25f, 68.75f, "Sprites/circuit_1", "Sprites/circuit-red_3"},
        {220, 440, "Sprites/circuit_8", "Sprites/circuit-red_16"},
        {440, 880, "Sprites/circuit_16", "Sprites/circuit-red_16"},
        {0, 0, "Sprites/circuit_16", "Sprites/circuit-red_16"},
    };
    for (const Case& c : cases) {
        Find("Main Camera")->transform().SetPosition({c.cameraX, 0, -10});
        Find("dravik")->transform().SetPosition({c.rivalX, 0, 0});
        Frame(kFrame);
        EXPECT_EQ(Shown("circuit"), c.circuit) << c.cameraX;
        EXPECT_EQ(Shown("circuit-red"), c.red) << c.rivalX;
    }
}

TEST_F(Display, WithoutTheRivalOnlyTheRidersCircuitMoves) {
    Build(false);
    Placer().worldBounds.x = 1;
    Find("Main Camera")->transform().SetPosition({220, 0, -10});
    Frame(kFrame);
    EXPECT_EQ(Shown("circuit"), "Sprites/circuit_8");
    EXPECT_EQ(Placer().circuitRed, nullptr);
    EXPECT_EQ(Placer().dravik, nullptr);
}

TEST_F(Display, WidgetsHangFromTheTopOfTheViewInARowAndTheLaterOnesStartHidden) {
    Build(true);
    auto bounds = [](const char* name) {
        return Find(name)->GetComponent<platform::SpriteRenderer>()->bounds();
    };
    platform::Camera& cam = *platform::Camera::main();
    const platform::Vec3 corner = cam.ScreenToWorldPoint({1920, 1080, 0});
    // Right to left along the top: lives, turbo icon, passenger icon; the circuit at the far left.
    for (const char* name : {"lives", "boost_icon", "psg_icon", "circuit", "circuit-red"}) {
        const platform::Bounds b = bounds(name);
        EXPECT_LE(b.Max().x, corner.x) << name;
        EXPECT_GE(b.Min().x, -corner.x) << name;
        EXPECT_LE(b.Max().y, corner.y) << name;
        EXPECT_GT(b.Min().y, 0) << name;  // in the top half
    }
    EXPECT_LT(bounds("boost_icon").Max().x, bounds("lives").Min().x);
    EXPECT_LT(bounds("psg_icon").Max().x, bounds("boost_icon").Min().x);
    EXPECT_LT(bounds("circuit").Max().x, bounds("psg_icon").Min().x);
    const platform::Vec3 red = Find("circuit-red")->transform().position();
    const platform::Vec3 bar = Find("circuit")->transform().position();
    EXPECT_FLOAT_EQ(red.x, bar.x);
    EXPECT_FLOAT_EQ(red.y, bar.y);
    for (const char* name :
         {"psg_icon", "psg_icon/psg_icon_ring", "boost_icon", "boost_icon/boost_icon_ring", "lifelost"})
        EXPECT_FALSE(Find(name)->GetComponent<platform::SpriteRenderer>()->enabled()) << name;
    EXPECT_TRUE(Find("lives")->GetComponent<platform::SpriteRenderer>()->enabled());
}

// The display as the player sees it on a real level, on two common screens: nothing cut off,
// nothing overlapping, and it rides along with the view.
class LevelDisplay : public testsupport::EngineTest,
                     public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    using Rect = platform::RectTransform::Rect;

    void SetUp() override {
        EngineTest::SetUp();
        platform::EngineOptions options;
        options.screenWidth = GetParam().first;
        options.screenHeight = GetParam().second;
        StartEngine(options);
        RegisterScenes();
        platform::SceneManager::LoadScene("Level7Scene");
        Frames(2, kFrame);
        // Everything the rider may show along the top, as it shows with a passenger and a boost.
        for (const char* name : {"psg_icon", "psg_icon/psg_timer", "boost_icon", "boost_icon/boost_timer"})
            Find(name)->GetComponent<platform::SpriteRenderer>()->SetEnabled(true);
    }
    // Where a world sprite is drawn, in screen pixels.
    static Rect OnScreen(const char* name) {
        const platform::Bounds b = Find(name)->GetComponent<platform::SpriteRenderer>()->bounds();
        const platform::Camera& cam = *platform::Camera::main();
        const platform::Vec3 lo = cam.WorldToScreenPoint(b.Min());
        const platform::Vec3 hi = cam.WorldToScreenPoint(b.Max());
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    static Rect Union(Rect a, Rect b) {
        const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        return {x, y, std::max(a.x + a.width, b.x + b.width) - x,
                std::max(a.y + a.height, b.y + b.height) - y};
    }
    static std::map<std::string, Rect> TopRow() {
        return {
            {"circuit", Union(OnScreen("circuit"), OnScreen("circuit-red"))},
            {"pausebtn", Find("pausebtn")->GetComponent<platform::RectTransform>()->ScreenRect()},
            {"points", Find("points")->GetComponent<platform::RectTransform>()->ScreenRect()},
            {"psg_icon", Union(OnScreen("psg_icon"), OnScreen("psg_icon/psg_timer"))},
            {"boost_icon", Union(OnScreen("boost_icon"), OnScreen("boost_icon/boost_timer"))},
            {"lives", OnScreen("lives")},
        };
    }
};

TEST_P(LevelDisplay, TheTopRowFitsTheScreenWithoutOverlapsAndRidesWithTheView) {
    const float w = static_cast<float>(GetParam().first), h = static_cast<float>(GetParam().second);
    const std::map<std::string, Rect> row = TopRow();
    for (const auto& [name, r] : row) {
        EXPECT_GE(r.x, 0) << name;
        EXPECT_LE(r.x + r.width, w) << name;
        EXPECT_LE(r.y + r.height, h) << name;
        EXPECT_GT(r.y, h * 0.8f) << name;  // along the top, clear of the road
    }
    for (auto a = row.begin(); a != row.end(); ++a)
        for (auto b = std::next(a); b != row.end(); ++b) {
            const Rect& p = a->second;
            const Rect& q = b->second;
            const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y ||
                               q.y + q.height <= p.y;
            EXPECT_TRUE(apart) << a->first << " overlaps " << b->first;
        }

    // Riding on, the widgets keep their places on the screen.
    for (int i = 0; i < 300; ++i) Frame(kFrame);
    ASSERT_GT(Find("Main Camera")->transform().position().x, 20);
    const std::map<std::string, Rect> later = TopRow();
    for (const auto& [name, r] : row) {
        EXPECT_NEAR(later.at(name).x, r.x, 1) << name;
        EXPECT_NEAR(later.at(name).y, r.y, 1) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelDisplay,
                         ::testing::Values(std::pair{1920, 1080}, std::pair{1280, 720},
                                           std::pair{2400, 1080}));

class FrameRate : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        FPSDisplay::SetShown(false);
        LoadScene([](Scene& scene) {
            Object& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<platform::Canvas>();
            Object& obj = scene.CreateObject("fps", &canvas);
            obj.AddComponent<platform::RectTransform>();
            auto& label = obj.AddComponent<platform::Label>();
            obj.AddComponent<FPSDisplay>().fpsText = &label;
        });
    }
    void TearDown() override {
        FPSDisplay::SetShown(false);
        EngineTest::TearDown();
    }
    static FPSDisplay& Fps() { return *Find("fps")->GetComponent<FPSDisplay>(); }
    static platform::Label& Text() { return *Find("fps")->GetComponent<platform::Label>(); }
};

TEST_F(FrameRate, MovesATenthOfTheWayTowardsEachFrameTime) {
    // Inputs: real frame times in turn. Expected: the smoothed time after each, and its label.
    struct Step {
        float frame;
        float smoothed;
        const char* text;
    };
    const float a = 0.1f * 0.03f;
    const float b = a + (0.3f - a) * 0.1f;  // one slow frame barely shows
    const Step steps[] = {
        {0.03f, a, "334FPS"},
        {0.3f, b, "31FPS"},
    };
    for (const Step& s : steps) {
        Frame(s.frame);
        EXPECT_NEAR(Fps().deltaTime, s.smoothed, 1e-6f) << s.frame;
        EXPECT_EQ(Text().text, s.text) << s.frame;
    }
    // A steady rate settles on its own figure.
    for (int i = 0; i < 200; ++i) Frame(0.03f);
    EXPECT_EQ(Text().text, "34FPS");
}

TEST_F(FrameRate, HiddenUntilF3AndF3HidesItAgain) {
    Frame(kFrame);
    EXPECT_FALSE(Text().enabled());
    ASSERT_TRUE(engine.PressKey("f3"));
    Frame(kFrame);
    EXPECT_TRUE(Text().enabled());
    ASSERT_TRUE(engine.PressKey("f3"));
    Frame(kFrame);
    EXPECT_FALSE(Text().enabled());
}

}  // namespace
}  // namespace zarvo
