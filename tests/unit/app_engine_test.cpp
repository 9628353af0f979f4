#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/renderer.h"
#include "platform/input/gestures.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/resources/resources.h"
#include "platform/store/settings.h"
#include "platform/tween/tween.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Writes down the moments of the frame it sees: its own entry points, a contact, a timed
// call, a tween on each time, a routine at the end of the frame, and its destruction.
class FrameWitness : public Cloneable<FrameWitness, Behaviour> {
public:
    bool destroyAtEnd = false;

    void Start() override {
        Calls().push_back("Start");
        Invoke(&FrameWitness::Timed, 0.01f);
        // Each tween notes only the updates that move its value on.
        Tween::Value(&object(), 0, 1, 10).SetOnUpdate([last = 0.0f](float v) mutable {
            if (v > last) Calls().push_back("Tween");
            last = v;
        });
        Tween::Value(&object(), 0, 1, 10).SetIgnoreTimeScale().SetOnUpdate([last = 0.0f](float v) mutable {
            if (v > last) Calls().push_back("RealTween");
            last = v;
        });
        StartCoroutine(AtEndOfFrame());
    }
    void FixedUpdate() override { Calls().push_back("FixedUpdate"); }
    void Update() override { Calls().push_back("Update"); }
    void OnTriggerEnter2D(Collider2D&) override { Calls().push_back("Trigger"); }
    void OnDestroy() override { Calls().push_back("OnDestroy"); }
    void Timed() { Calls().push_back("Timed"); }

    ZARVO_DESCRIBE(FrameWitness, destroyAtEnd)

private:
    Routine AtEndOfFrame() {
        for (;;) {
            co_await WaitForEndOfFrame{};
            Calls().push_back("EndOfFrame");
            if (destroyAtEnd) Destroy(object());
        }
    }
};

class AppEngine : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
        SceneManager::Register("AppEngineWitness", [](Scene& scene) {
            Object& wall = scene.CreateObject("wall");
            wall.AddComponent<BoxCollider2D>().size = {4, 4};
            Object& w = scene.CreateObject("witness");
            auto& body = w.AddComponent<Rigidbody2D>();
            body.gravityScale = 0;
            w.AddComponent<BoxCollider2D>().isTrigger = true;
            w.AddComponent<FrameWitness>();
        });
        SceneManager::Register("AppEngineEmpty", [](Scene&) {});
        StartEngine();
        engine.renderer().AddWorldPass([](Renderer&, Scene& s) {
            if (s.name() == "AppEngineWitness") Calls().push_back("Render");
        });
        SceneManager::LoadScene("AppEngineWitness");
        SceneManager::ApplyPendingLoad();
    }
};

// One frame of 0.025 s holds one fixed step: every moment happens once, in the frame order.
TEST_F(AppEngine, OneFrameRunsEveryStepInOrder) {
    engine.Frame(0.025f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Start", "FixedUpdate", "Trigger", "Update", "Timed",
                                                 "Tween", "RealTween", "Render", "EndOfFrame"}));
}

// The fixed steps follow scaled time: none at time scale 0 (nor timed calls or scaled tweens),
// three for 0.06 s; the unscaled tween and Update run every frame.
TEST_F(AppEngine, FixedStepsFollowScaledTime) {
    engine.Frame(0.001f);
    Calls().clear();
    Time::SetTimeScale(0);
    engine.Frame(0.05f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Update", "RealTween", "Render", "EndOfFrame"}));

    Calls().clear();
    Time::SetTimeScale(1);
    engine.Frame(0.06f);
    const std::vector<std::string> expected{"FixedUpdate", "Trigger",   "FixedUpdate", "FixedUpdate",
                                            "Update",      "Timed",     "Tween",       "RealTween",
                                            "Render",      "EndOfFrame"};
    EXPECT_EQ(Calls(), expected);
}

// A destroy asked for at the end of the frame happens in that frame's last step; a load asked
// for during the frame replaces the scene after it.
TEST_F(AppEngine, DestroysAndLoadsEndTheFrame) {
    Find("witness")->GetComponent<FrameWitness>()->destroyAtEnd = true;
    engine.Frame(0.025f);
    ASSERT_GE(Calls().size(), 2u);
    EXPECT_EQ(Calls()[Calls().size() - 2], "EndOfFrame");
    EXPECT_EQ(Calls().back(), "OnDestroy");
    EXPECT_EQ(Find("witness"), nullptr);

    SceneManager::LoadScene("AppEngineEmpty");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "AppEngineWitness");
    engine.Frame(0.025f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "AppEngineEmpty");
    EXPECT_EQ(Find("wall"), nullptr);
}

// Queued gestures reach their subscribers in the next frame's event step, before Start.
TEST_F(AppEngine, QueuedGesturesArriveInTheEventStep) {
    std::vector<Finger> swipes, taps;
    Gestures::OnSwipe(this, [&](const Finger& f) {
        swipes.push_back(f);
        Calls().push_back("Swipe");
    });
    Gestures::OnTap(this, [&](const Finger& f) { taps.push_back(f); });
    engine.Swipe({-200, 0});
    engine.Tap(3);
    EXPECT_TRUE(swipes.empty()) << "nothing arrives between frames";
    engine.Frame(0.025f);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(Calls().front(), "Swipe");
    EXPECT_TRUE(swipes[0].isActive);
    EXPECT_EQ(swipes[0].swipeScaledDelta, (Vec2{-200, 0}));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].tapCount, 3);
    Gestures::RemoveSwipe(this);
    Gestures::RemoveTap(this);
}

// The null renderer draws nothing, so there is no frame to write.
TEST_F(AppEngine, NullRendererTakesNoScreenshot) {
    engine.Frame(0.025f);
    EXPECT_FALSE(engine.Screenshot(::testing::TempDir() + "/never.png"));
}

// A player who leaves the window holds the sound where it is; coming back lets it play on.
class AppEngineFocus : public testsupport::EngineTest {};

TEST_F(AppEngineFocus, LeavingTheWindowHoldsTheSound) {
    EngineOptions options;
    options.renderer = RendererKind::GlHeadless;
    options.screenWidth = 320;
    options.screenHeight = 180;
    StartEngine(options);
    LoadScene([](Scene& scene) { scene.CreateObject("speaker").AddComponent<AudioSource>(); });

    AudioSource* source = Find("speaker")->GetComponent<AudioSource>();
    source->clip = AudioClips::Load("beep");
    ASSERT_NE(source->clip, nullptr);
    const float length = source->clip->length();
    ASSERT_GT(length, 0);
    source->Play();

    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    auto runFor = [&](float seconds) {
        for (float t = 0; t < seconds; t += engine.frameSeconds()) Frame(engine.frameSeconds());
    };
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    runFor(length + 0.5f);
    EXPECT_TRUE(source->isPlaying()) << "held while the window is away";
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    runFor(length + 0.5f);
    EXPECT_FALSE(source->isPlaying()) << "played to its end after the player came back";
}

}  // namespace
}  // namespace platform
