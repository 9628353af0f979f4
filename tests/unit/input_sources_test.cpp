// Every way a player's swipe or tap can come in on the desktop, in scripts and tests makes the
// same finger: one function builds them all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/app/script.h"
#include "platform/app/script_runner.h"
#include "platform/gfx/camera.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

std::string Fields(const Finger& f) {
    std::ostringstream s;
    s << "id " << f.id << (f.isActive ? " active" : " lifted") << " start " << f.startPosition.x << ","
      << f.startPosition.y << " at " << f.position.x << "," << f.position.y << " delta "
      << f.swipeScaledDelta.x << "," << f.swipeScaledDelta.y << " taps " << f.tapCount;
    return s.str();
}

SDL_Event KeyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}
SDL_Event PadButton(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}
SDL_Event PadStickY(Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = value;
    return e;
}

class InputSources : public testsupport::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        // Two screen pixels to the dp, so that the scaled delta and the position differ.
        Screen::Configure(1920, 1080, 2);
        Gestures::OnSwipe(this, [this](const Finger& f) { swipes.push_back(Fields(f)); });
        Gestures::OnTap(this, [this](const Finger& f) { taps.push_back(Fields(f)); });
    }
    void Script(const std::string& line) {
        std::ostringstream out;
        ScriptRunner runner(engine, out);
        runner.Execute(*ParseScriptLine(line, 1));
        engine.Frame(engine.frameSeconds());
    }

    std::vector<std::string> swipes, taps;
};

// Inputs: each source of an upward swipe. Expected: one active swipe from the screen centre,
// 200 dp (400 pixels) up, and no tap.
TEST_F(InputSources, EverySourceMakesTheSameSwipe) {
    const std::string want = "id 0 active start 960,540 at 960,940 delta 0,200 taps 0";
    struct Source {
        const char* name;
        std::function<void(InputSources&)> make;
    };
    const Source sources[] = {
        {"key Up", [](InputSources&) { InputSystem::HandleEvent(KeyDown(SDLK_UP), nullptr); }},
        {"key W", [](InputSources&) { InputSystem::HandleEvent(KeyDown(SDLK_w), nullptr); }},
        {"gamepad d-pad",
         [](InputSources&) { InputSystem::HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP), nullptr); }},
        {"gamepad stick", [](InputSources&) { InputSystem::HandleEvent(PadStickY(-30000), nullptr); }},
        {"script swipe", [](InputSources& t) { t.Script("swipe up"); }},
        {"script key", [](InputSources& t) { t.Script("key w"); }},
        {"engine",
         [](InputSources& t) {
             t.engine.Swipe(SwipeDirection::Up);
             t.engine.Frame(t.engine.frameSeconds());
         }},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        swipes.clear();
        taps.clear();
        s.make(*this);
        EXPECT_EQ(swipes, std::vector<std::string>{want});
        EXPECT_TRUE(taps.empty());
    }
}

// Inputs: each source of a double tap (the turbo). Expected: one tap counted 2, its finger
// still down, at the screen centre, and no swipe.
TEST_F(InputSources, EverySourceMakesTheSameDoubleTap) {
    const std::string want = "id 0 active start 960,540 at 960,540 delta 0,0 taps 2";
    struct Source {
        const char* name;
        std::function<void(InputSources&)> make;
    };
    const Source sources[] = {
        {"key Space", [](InputSources&) { InputSystem::HandleEvent(KeyDown(SDLK_SPACE), nullptr); }},
        {"gamepad A",
         [](InputSources&) { InputSystem::HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A), nullptr); }},
        {"script tap", [](InputSources& t) { t.Script("tap 2"); }},
        {"script key", [](InputSources& t) { t.Script("key space"); }},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        swipes.clear();
        taps.clear();
        s.make(*this);
        EXPECT_EQ(taps, std::vector<std::string>{want});
        EXPECT_TRUE(swipes.empty());
    }
    // A single scripted tap is raised as the recogniser raises one: on release, finger lifted.
    taps.clear();
    Script("tap 1");
    EXPECT_EQ(taps, std::vector<std::string>{"id 0 lifted start 960,540 at 960,540 delta 0,0 taps 1"});
}

// The runner's focus commands take the window's own path: each change is heard once, in the
// next frame's event step, and a repeated state is no change.
TEST_F(InputSources, FocusOutAndInAreHeardOncePerChange) {
    std::vector<std::string> heard;
    Input::OnFocusChanged(this, [&](bool focused) { heard.push_back(focused ? "in" : "out"); });
    Input::OnPausePressed(this, [&] { heard.push_back("pause"); });
    EXPECT_TRUE(Input::hasFocus());
    Script("focus in");
    Script("focus out");
    EXPECT_FALSE(Input::hasFocus());
    Script("focus out");
    Script("key p");
    Script("focus in");
    EXPECT_TRUE(Input::hasFocus());
    EXPECT_EQ(heard, (std::vector<std::string>{"out", "pause", "in"}));
    Input::RemoveFocusChanged(this);
    Input::RemovePausePressed(this);
    EXPECT_THROW(ParseScriptLine("focus away", 3), ScriptError);
}

}  // namespace
}  // namespace platform
