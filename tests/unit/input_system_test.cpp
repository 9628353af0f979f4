#include "platform/input/input_system.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_test_util.h"
#include "platform/gfx/camera.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Records gestures and pause presses as text: "swipe 0,100 active", "tap 2 active", "pause".
class InputTest : public phystest::PhysicsTest {
protected:
    void SetUp() override {
        phystest::PhysicsTest::SetUp();
        Screen::Configure(1920, 1080, 1);
        InputSystem::Reset();
        Gestures::Reset();
        Gestures::OnSwipe(this, [this](const Finger& f) {
            heard.push_back("swipe " + Num(f.swipeScaledDelta.x) + "," + Num(f.swipeScaledDelta.y) +
                            Active(f));
        });
        Gestures::OnTap(this, [this](const Finger& f) {
            heard.push_back("tap " + std::to_string(f.tapCount) + Active(f));
        });
        Input::OnPausePressed(this, [this] { heard.push_back("pause"); });
        Input::OnBackPressed(this, [this] { heard.push_back("back"); });
    }
    void TearDown() override {
        InputSystem::Reset();
        Gestures::Reset();
        phystest::PhysicsTest::TearDown();
    }
    static std::string Num(float v) { return std::to_string(static_cast<int>(v)); }
    static std::string Active(const Finger& f) { return f.isActive ? " active" : " lifted"; }

    static SDL_Event Touch(Uint32 type, float x, float y, Uint32 ms, SDL_FingerID finger = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.timestamp = ms;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 ms, Uint32 which = 0,
                           Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.timestamp = ms;
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.timestamp = ms;
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    static void Send(const SDL_Event& e) { InputSystem::HandleEvent(e, nullptr); }

    std::vector<std::string> heard;
};

// A touch also arrives as mouse events that SDL makes from it; counting them too would turn
// every tap into a double tap. Expected: one tap per touch, and the second touch counts 2.
TEST_F(InputTest, MouseEventsMadeFromTouchesAreDropped) {
    Send(Touch(SDL_FINGERDOWN, 0.5f, 0.5f, 1000));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 960, 540, 1000, SDL_TOUCH_MOUSEID));
    Send(Touch(SDL_FINGERUP, 0.5f, 0.5f, 1080));
    Send(Mouse(SDL_MOUSEBUTTONUP, 960, 540, 1080, SDL_TOUCH_MOUSEID));
    EXPECT_THAT(heard, ElementsAre("tap 1 lifted"));
    Send(Touch(SDL_FINGERDOWN, 0.5f, 0.5f, 1250));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 960, 540, 1250, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(Input::touchCount(), 1);
    Send(Touch(SDL_FINGERUP, 0.5f, 0.5f, 1300));
    Send(Mouse(SDL_MOUSEBUTTONUP, 960, 540, 1300, SDL_TOUCH_MOUSEID));
    EXPECT_THAT(heard, ElementsAre("tap 1 lifted", "tap 2 active"));
    EXPECT_EQ(Input::touchCount(), 0);
}

// The mouse is a finger while its left button is held: a drag upwards (window y grows down)
// swipes up; the right button and moves without a button are no finger.
TEST_F(InputTest, TheMouseIsAFingerWhileItsButtonIsHeld) {
    Send(Mouse(SDL_MOUSEMOTION, 100, 100, 900));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, 900, 0, SDL_BUTTON_RIGHT));
    EXPECT_EQ(Input::touchCount(), 0);
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 960, 600, 1000));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{960, 480}));
    Send(Mouse(SDL_MOUSEMOTION, 960, 550, 1050));
    Send(Mouse(SDL_MOUSEMOTION, 960, 500, 1100));
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{960, 580}));
    Send(Mouse(SDL_MOUSEBUTTONUP, 960, 500, 1150));
    EXPECT_THAT(heard, ElementsAre("swipe 0,50 active"));
    EXPECT_EQ(Input::touchCount(), 0);
}

// Two touches at once are two fingers, numbered 0 and 1; a later touch takes the free number.
TEST_F(InputTest, TouchFingersAreCountedAndNumbered) {
    Send(Touch(SDL_FINGERDOWN, 0.25f, 0.5f, 1000, 11));
    Send(Touch(SDL_FINGERDOWN, 0.75f, 0.25f, 1000, 12));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).id, 0);
    EXPECT_EQ(Input::GetTouch(1).id, 1);
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{1440, 810}));
    Send(Touch(SDL_FINGERUP, 0.25f, 0.5f, 1500, 11));
    Send(Touch(SDL_FINGERDOWN, 0.5f, 0.5f, 1600, 13));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).id, 1);
    EXPECT_EQ(Input::GetTouch(1).id, 0);
}

// The desktop mapping: arrows and WASD swipe, Space is a double tap, Escape goes back and
// pauses, P pauses; F3 only raises its key event.
TEST_F(InputTest, KeysMapOntoGesturesAndThePauseButton) {
    struct Case {
        SDL_Keycode key;
        const char* name;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {SDLK_UP, "up", {"swipe 0,200 active"}},
        {SDLK_w, "w", {"swipe 0,200 active"}},
        {SDLK_DOWN, "down", {"swipe 0,-200 active"}},
        {SDLK_s, "S", {"swipe 0,-200 active"}},
        {SDLK_LEFT, "left", {"swipe -200,0 active"}},
        {SDLK_a, "a", {"swipe -200,0 active"}},
        {SDLK_RIGHT, "right", {"swipe 200,0 active"}},
        {SDLK_d, "d", {"swipe 200,0 active"}},
        {SDLK_SPACE, "space", {"tap 2 active"}},
        {SDLK_ESCAPE, "Escape", {"back", "pause"}},
        {SDLK_AC_BACK, "back", {"back", "pause"}},
        {SDLK_p, "p", {"pause"}},
        {SDLK_F3, "f3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        Send(Key(c.key));
        Send(Key(c.key, true));  // a held key repeats: ignored
        auto byKey = heard;
        heard.clear();
        ASSERT_TRUE(InputSystem::PressKey(c.name));
        EXPECT_EQ(byKey, c.want);
        EXPECT_EQ(heard, c.want);
    }
    heard.clear();
    Send(Key(SDLK_q));
    EXPECT_FALSE(InputSystem::ActionForKey("q").has_value());
    EXPECT_FALSE(InputSystem::PressKey("q"));
    EXPECT_THAT(heard, IsEmpty());
}

// Every key down raises one key event with its name, before what the key does; repeats do not.
TEST_F(InputTest, KeyEventsCarryTheKeysName) {
    Input::OnKeyPressed(this, [this](const std::string& key) { heard.push_back("key " + key); });
    Send(Key(SDLK_F3));
    Send(Key(SDLK_F3, true));
    Send(Key(SDLK_p));
    Send(Key(SDLK_q));
    SDL_Event backTab = Key(SDLK_TAB);
    backTab.key.keysym.mod = KMOD_LSHIFT;
    Send(backTab);
    InputSystem::PressKey("ESCAPE");
    EXPECT_THAT(heard, ElementsAre("key f3", "key p", "pause", "key q", "key shift+tab", "key escape", "back",
                                   "pause"));
}

// A gamepad: the d-pad swipes, A is a double tap, Start pauses, B goes back; the stick swipes
// once per push.
TEST_F(InputTest, GamepadButtonsAndStickMapLikeKeys) {
    auto button = [](Uint8 b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = b;
        return e;
    };
    auto axis = [](Uint8 a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = a;
        e.caxis.value = v;
        return e;
    };
    Send(button(SDL_CONTROLLER_BUTTON_DPAD_UP));
    Send(button(SDL_CONTROLLER_BUTTON_A));
    Send(button(SDL_CONTROLLER_BUTTON_START));
    Send(button(SDL_CONTROLLER_BUTTON_B));
    for (Sint16 v : {5000, 25000, 32000, 20000, 25000, 5000, 25000}) Send(axis(SDL_CONTROLLER_AXIS_LEFTY, v));
    Send(axis(SDL_CONTROLLER_AXIS_LEFTX, -30000));
    EXPECT_THAT(heard, ElementsAre("swipe 0,200 active", "tap 2 active", "pause", "back", "pause",
                                   "swipe 0,-200 active", "swipe 0,-200 active", "swipe -200,0 active"));
}

// A pause handler may remove itself while it is called.
TEST_F(InputTest, PauseHandlersMayLeaveDuringTheCall) {
    int other = 0;
    Input::OnPausePressed(&other, [&] {
        heard.push_back("other");
        Input::RemovePausePressed(&other);
    });
    Input::RaisePausePressed();
    Input::RaisePausePressed();
    EXPECT_THAT(heard, ElementsAre("pause", "other", "pause"));
}

// Writes down presses on its object.
class PressLog : public Cloneable<PressLog, Behaviour> {
public:
    std::vector<std::string>* out = nullptr;
    std::function<void()> onDown;
    void OnMouseDown() override {
        out->push_back(object().name + ":down");
        if (auto hook = onDown) hook();
    }
    void OnMouseUpAsButton() override { out->push_back(object().name + ":up"); }
    ZARVO_TYPE_NAME(PressLog)
};

class InputWorldPresses : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        Object& cam = scene().CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
    }
    PressLog& Pressable(const std::string& name, float x, float y, float z = 0) {
        Object& o = Box(name, x, y);
        o.transform().SetPosition({x, y, z});
        auto& log = o.AddComponent<PressLog>();
        log.out = &presses;
        return log;
    }
    // The screen pixel of a world point for the default camera: 108 pixels to the unit.
    static Vec2 At(float x, float y) { return {960 + x * 108, 540 + y * 108}; }
    static void Click(Vec2 down, Vec2 up, float t = 0) {
        InputSystem::FingerDown(1, down, t);
        InputSystem::FingerUp(1, up, t + 0.1f);
    }
    std::vector<std::string> presses;
};

// Inputs: where a press goes down and comes up. Expected: OnMouseDown on the pressed object,
// OnMouseUpAsButton only when released over the same object; nothing through the interface.
TEST_F(InputWorldPresses, PressAndReleaseOverTheSameObjectIsAClick) {
    Pressable("card", 2, 0);
    Pressable("other card", -2, 0);
    Click(At(2, 0), At(2.3f, 0.2f));
    EXPECT_THAT(presses, ElementsAre("card:down", "card:up"));
    presses.clear();
    Click(At(2, 0), At(-2, 0), 1);
    EXPECT_THAT(presses, ElementsAre("card:down"));
    presses.clear();
    Click(At(0, 0), At(2, 0), 2);
    EXPECT_THAT(presses, IsEmpty());

    // A widget over the card takes the press: no world press and no gesture.
    Input::SetPointerOverUiQuery([](Vec2 p) { return p.x > At(1.5f, 0).x; });
    heard.clear();
    Click(At(2, 0), At(2, 0), 3);
    EXPECT_THAT(presses, IsEmpty());
    EXPECT_THAT(heard, IsEmpty());
    InputSystem::FingerDown(2, At(2, 0), 4);
    EXPECT_TRUE(Input::IsPointerOverUi());
    InputSystem::FingerUp(2, At(2, 0), 4.1f);

    // The runner's click by name presses the object's collider centre with a touch.
    Input::SetPointerOverUiQuery(nullptr);
    EXPECT_TRUE(InputSystem::ClickObject("other card", 5));
    EXPECT_THAT(presses, ElementsAre("other card:down", "other card:up"));
    EXPECT_FALSE(InputSystem::ClickObject("no such card", 6));
    EXPECT_FALSE(InputSystem::ClickObject("Main Camera", 7));
}

// Of overlapping objects the one nearest the camera (smallest z) takes the press; an object
// destroyed in its own OnMouseDown hears no release and nothing breaks.
TEST_F(InputWorldPresses, NearestObjectTakesThePressAndMayDestroyItself) {
    Pressable("back", 0, 0, 5);
    PressLog& front = Pressable("front", 0.2f, 0, 1);
    Click(At(0.1f, 0), At(0.1f, 0));
    EXPECT_THAT(presses, ElementsAre("front:down", "front:up"));
    presses.clear();
    front.onDown = [&front] { DestroyImmediate(front.object()); };
    Click(At(0.1f, 0), At(0.1f, 0), 1);
    EXPECT_THAT(presses, ElementsAre("front:down"));
    presses.clear();
    Click(At(0.1f, 0), At(0.1f, 0), 2);
    EXPECT_THAT(presses, ElementsAre("back:down", "back:up"));
}

}  // namespace
