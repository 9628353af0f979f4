// The level's pause menu in real level scenes on the null renderer: what stops, what goes on,
// the buttons, the keys and a game that loses the player's attention.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/store/settings.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "run/countdown.h"
#include "run/pause_controller.h"
#include "run/player_controller.h"
#include "scenes/register_scenes.h"
#include "support/engine_fixture.h"

namespace zarvo {
namespace {

using platform::Find;

constexpr float kFrame = 0.02f;
constexpr float kSlide = PauseController::kSlideSeconds;

class LevelPause : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        RegisterScenes();
    }
    void Load(const std::string& scene) {
        platform::SceneManager::LoadScene(scene);
        engine.Frame(kFrame);  // the load happens at the end of this frame
        engine.Frame(kFrame);  // Start runs here
    }
    void RunFor(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    // A touch on a widget of the canvas, where it is drawn now.
    void Press(const std::string& name) {
        platform::Object* obj = Find(name);
        ASSERT_NE(obj, nullptr) << name;
        engine.Click(obj->GetComponent<platform::RectTransform>()->ScreenRect().center());
        engine.Frame(kFrame);
    }
    PauseController& Pause() { return *Find("PauseController")->GetComponent<PauseController>(); }
    PlayerController& Rider() { return *Find("zarvo")->GetComponent<PlayerController>(); }
    float RiderX() { return Find("zarvo")->transform().position().x; }
    float OverlayY() {
        return Find("pause-overlay")->GetComponent<platform::RectTransform>()->anchoredPosition.y;
    }
    std::string CountdownText() { return Find("countdown")->GetComponent<platform::Label>()->text; }
    bool Frozen() { return platform::Time::timeScale() == 0 && platform::AudioListener::pause(); }
};

TEST_F(LevelPause, TheOverlayWaitsAboveTheScreenUntilThePauseButton) {
    Load("Level1Scene");
    const float h = static_cast<float>(platform::Screen::height());
    const platform::RectTransform::Rect panel =
        Find("pause-panel")->GetComponent<platform::RectTransform>()->ScreenRect();
    EXPECT_GE(panel.y, h);  // wholly out of sight
    EXPECT_FALSE(Frozen());

    Press("pausebtn");
    // Game time and sound stop at once; the overlay takes its half second of real time to come in.
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(Pause().paused);
    RunFor(kSlide + 2 * kFrame);
    EXPECT_FLOAT_EQ(OverlayY(), 0);
    const platform::RectTransform::Rect in =
        Find("pause-panel")->GetComponent<platform::RectTransform>()->ScreenRect();
    EXPECT_GE(in.y, 0);
    EXPECT_LE(in.y + in.height, h);
}

TEST_F(LevelPause, APauseDuringTheCountdownHoldsIt) {
    Load("Level2Scene");
    RunFor(1.0f);
    ASSERT_EQ(CountdownText(), "3");
    Press("pausebtn");
    RunFor(5.0f);
    EXPECT_EQ(CountdownText(), "3");
    EXPECT_FALSE(Rider().started);

    Press("PauseButton");
    // Still frozen while the overlay slides away; the count goes on from where it stood.
    RunFor(kSlide - 2 * kFrame);
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(CountdownText(), "3");
    RunFor(4 * kFrame);
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(Pause().paused);
    RunFor(0.4f);
    EXPECT_EQ(CountdownText(), "2");
    RunFor(2.0f);
    EXPECT_TRUE(Rider().started);
}

TEST_F(LevelPause, TheRiderStandsStillWhilePausedAndRidesOnOnlyAfterTheSlideOut) {
    Load("Level3Scene");
    RunFor(4.5f);
    ASSERT_TRUE(Rider().started);
    const int lane = Rider().laneIndex;
    Press("pausebtn");
    const float x = RiderX();
    RunFor(2.0f);
    EXPECT_FLOAT_EQ(RiderX(), x);

    // Steering and turbo under the pause menu do nothing, though the rider stays subscribed.
    engine.Swipe(platform::SwipeDirection::Up);
    engine.Tap(2);
    engine.PressKey("w");
    RunFor(0.6f);
    EXPECT_EQ(Rider().laneIndex, lane);
    EXPECT_FLOAT_EQ(RiderX(), x);

    Press("PauseButton");
    RunFor(kSlide - 2 * kFrame);
    EXPECT_FLOAT_EQ(RiderX(), x);
    RunFor(0.2f);
    EXPECT_GT(RiderX(), x + 1);
    // Swipes steer again once the game runs.
    engine.Swipe(platform::SwipeDirection::Up);
    engine.Frame(kFrame);
    EXPECT_EQ(Rider().laneIndex, lane + 1);
}

TEST_F(LevelPause, PausingTwiceLeavesTheOverlayInPlace) {
    Load("Level1Scene");
    RunFor(4.0f);
    Pause().PauseGame();
    RunFor(kSlide + 2 * kFrame);
    Pause().PauseGame();
    RunFor(0.1f);
    EXPECT_TRUE(Frozen());
    RunFor(kSlide + 2 * kFrame);
    EXPECT_FLOAT_EQ(OverlayY(), 0);
    EXPECT_TRUE(Frozen());
}

TEST_F(LevelPause, PausingAgainWhileTheOverlaySlidesOutKeepsTheGameFrozen) {
    Load("Level1Scene");
    RunFor(4.0f);
    Pause().PauseGame();
    RunFor(kSlide + 2 * kFrame);
    Pause().ResumeGame();
    RunFor(kSlide / 2);
    Pause().PauseGame();
    // The slide out would have ended here and set the game going under the overlay.
    RunFor(kSlide + 4 * kFrame);
    EXPECT_TRUE(Frozen());
    EXPECT_FLOAT_EQ(OverlayY(), 0);
}

TEST_F(LevelPause, EscapeAndPPauseAndResume) {
    Load("Level4Scene");
    RunFor(4.0f);
    struct Step {
        const char* key;
        bool pausedAfter;
    };
    // Inputs: the desktop's pause keys in turn. Expected: each press flips the pause.
    const Step steps[] = {{"escape", true}, {"escape", false}, {"p", true}, {"p", false}};
    for (const Step& step : steps) {
        ASSERT_TRUE(engine.PressKey(step.key));
        engine.Frame(kFrame);
        RunFor(kSlide + 2 * kFrame);
        EXPECT_EQ(Pause().paused, step.pausedAfter) << step.key;
        EXPECT_EQ(Frozen(), step.pausedAfter) << step.key;
    }
}

TEST_F(LevelPause, LosingFocusOpensThePauseMenuAndComingBackDoesNotResume) {
    Load("Level5Scene");
    RunFor(4.0f);
    const float x = RiderX();
    engine.SetFocus(false);
    engine.Frame(kFrame);
    EXPECT_TRUE(Frozen());
    RunFor(kSlide + 2 * kFrame);
    EXPECT_FLOAT_EQ(OverlayY(), 0);

    engine.SetFocus(true);
    RunFor(3.0f);
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(Pause().paused);
    EXPECT_FLOAT_EQ(OverlayY(), 0);
    EXPECT_NEAR(RiderX(), x, 0.7f);  // no more than the frame that noticed the loss
}

TEST_F(LevelPause, LosingFocusDuringTheCountdownHoldsIt) {
    Load("Level6Scene");
    RunFor(0.5f);
    engine.SetFocus(false);
    RunFor(4.0f);
    engine.SetFocus(true);
    RunFor(4.0f);
    EXPECT_EQ(CountdownText(), "3");
    EXPECT_FALSE(Rider().started);
}

TEST_F(LevelPause, RestartAndQuitLeaveTheLevelRunning) {
    struct Case {
        const char* button;
        const char* scene;
    };
    // Inputs: the pause menu's two ways out. Expected: the scene they load, never frozen.
    const Case cases[] = {{"RestartButton", "Level3Scene"}, {"QuitButton", "IntroScene"}};
    for (const Case& c : cases) {
        Load("Level3Scene");
        RunFor(4.0f);
        Press("pausebtn");
        RunFor(kSlide + 2 * kFrame);
        Press(c.button);
        engine.Frame(kFrame);
        EXPECT_EQ(platform::SceneManager::ActiveScene().name(), c.scene) << c.button;
        EXPECT_FALSE(Frozen()) << c.button;
        if (std::string(c.scene) == "Level3Scene") {
            EXPECT_FALSE(Rider().started);
            EXPECT_FALSE(Pause().paused);
        }
    }
}

}  // namespace
}  // namespace zarvo
