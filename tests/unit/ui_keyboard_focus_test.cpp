#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/null_renderer.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/focusable.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/ui_image.h"
#include "ui_test_util.h"

namespace platform {
namespace {

// A level card: a pressable world object that notes its presses and the touches it sees.
class CardPress : public Cloneable<CardPress, Behaviour> {
public:
    std::vector<std::string>* out = nullptr;
    void OnMouseDown() override { out->push_back(object().name + ":down"); }
    void OnMouseUpAsButton() override {
        out->push_back(object().name + ":up touches " + std::to_string(Input::touchCount()));
    }
    ZARVO_TYPE_NAME(CardPress)
};

// A 1920x1080 screen, a camera of 108 pixels to the world unit, buttons in screen pixels
// and cards in world units.
class KeyboardFocusTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        PhysicsWorld::Reset();
        InputSystem::Reset();
        Ui::InstallInputHooks();
        Object& cam = scene().CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
    }
    void TearDown() override {
        KeyboardFocus::Clear();
        Gestures::Reset();
        InputSystem::Reset();
        UiTest::TearDown();
        PhysicsWorld::Reset();
    }
    Button& MakeButton(const std::string& name, float x, float y, float w = 300, float h = 100) {
        Object& o = Widget(name, x, y, w, h);
        o.AddComponent<UiImage>();
        auto& b = o.AddComponent<Button>();
        b.AddListener([this, name] { heard.push_back(name + ":click"); });
        return b;
    }
    Object& MakeCard(const std::string& name, float x, float y) {
        Object& o = scene().CreateObject(name);
        o.transform().SetPosition({x, y, 0});
        o.AddComponent<BoxCollider2D>().size = {2, 2};
        o.AddComponent<Focusable>();
        o.AddComponent<CardPress>().out = &heard;
        return o;
    }
    static std::string Focused() {
        Object* o = KeyboardFocus::focused();
        return o ? o->name : "none";
    }
    // Performs an action as its key would and notes where the focus went.
    std::string After(InputAction a) {
        InputSystem::Perform(a);
        return Focused();
    }
    std::vector<std::string> heard;
};

// What the focus reaches, in the order the screen was made: interactable buttons and cards
// that a press would reach now. A locked button, a card off screen, a button under a panel and
// a plain picture are left out. Tab and Shift+Tab go round.
TEST_F(KeyboardFocusTest, TabVisitsWhatAPressCouldReachInTheOrderItWasMade) {
    MakeButton("Play", 100, 800);
    MakeButton("Help", 100, 600);
    MakeButton("Locked", 100, 400).interactable = false;
    MakeButton("Sound", 1600, 800);
    MakeCard("card1", 2, 0);
    MakeCard("card5", -20, 0);  // on the next page, off screen
    MakeButton("Hidden", 700, 100);
    Widget("Panel", 650, 50, 500, 200).AddComponent<UiImage>();  // drawn over "Hidden"
    Widget("Picture", 1200, 100, 100, 100).AddComponent<UiImage>();

    std::vector<std::string> order;
    for (Object* o : KeyboardFocus::Reachable()) order.push_back(o->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Play", "Help", "Sound", "card1"}));

    EXPECT_EQ(Focused(), "none");
    EXPECT_EQ(After(InputAction::FocusNext), "Play");
    EXPECT_EQ(After(InputAction::FocusNext), "Help");
    EXPECT_EQ(After(InputAction::FocusNext), "Sound");
    EXPECT_EQ(After(InputAction::FocusNext), "card1");
    EXPECT_EQ(After(InputAction::FocusNext), "Play");
    EXPECT_EQ(After(InputAction::FocusPrevious), "card1");
    KeyboardFocus::Clear();
    EXPECT_EQ(After(InputAction::FocusPrevious), "card1");
    EXPECT_TRUE(heard.empty()) << "moving the focus presses nothing";
}

// Arrows go to the nearest thing that way, the most in line first; nothing that way keeps the
// focus. While nothing shows and the rider listens to swipes, arrows stay swipes.
TEST_F(KeyboardFocusTest, ArrowsMoveToTheNearestInLineUnlessTheyAreTheRidersSwipes) {
    MakeButton("Play", 100, 800);
    MakeButton("Help", 100, 600);
    MakeButton("Sound", 1600, 800);
    MakeCard("card1", 2, 0);  // centre on screen at (1176, 540)
    int swipes = 0;
    Gestures::OnSwipe(this, [&](const Finger&) { ++swipes; });
    EXPECT_EQ(After(InputAction::SwipeDown), "none");
    EXPECT_EQ(swipes, 1);
    Gestures::RemoveSwipe(this);

    struct Step {
        InputAction key;
        const char* focus;
    } steps[] = {
        {InputAction::SwipeDown, "Play"},                                      // the first takes the focus
        {InputAction::SwipeDown, "Help"},   {InputAction::SwipeLeft, "Help"},  // nothing that way
        {InputAction::SwipeRight, "card1"}, {InputAction::SwipeUp, "Sound"},
        {InputAction::SwipeLeft, "card1"},  // nearer than Play, though lower
        {InputAction::SwipeLeft, "Help"},   {InputAction::SwipeUp, "Play"},
    };
    for (const Step& s : steps) EXPECT_EQ(After(s.key), s.focus) << "then " << s.focus;

    // Once a focus shows, arrows move it even while something listens to swipes.
    Gestures::OnSwipe(this, [&](const Finger&) { ++swipes; });
    EXPECT_EQ(After(InputAction::SwipeDown), "Help");
    EXPECT_EQ(swipes, 1);
}

// Enter presses the focused button or card by the path of a click or a touch (a card sees the
// touch that pressed it); with no focus it only shows one. A gamepad's A presses only while a
// focus shows, else it stays the double tap. A mouse press hides the focus.
TEST_F(KeyboardFocusTest, EnterPressesTheFocusedOneAsAClickWould) {
    MakeButton("Play", 100, 800);
    MakeCard("card1", 2, 0);
    int taps = 0;
    Gestures::OnTap(this, [&](const Finger&) { ++taps; });

    InputSystem::Perform(InputAction::Confirm);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(After(InputAction::Press), "Play");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(After(InputAction::Press), "Play");
    EXPECT_EQ(After(InputAction::FocusNext), "card1");
    InputSystem::Perform(InputAction::Press);
    InputSystem::Perform(InputAction::Confirm);
    EXPECT_EQ(heard, (std::vector<std::string>{"Play:click", "card1:down", "card1:up touches 1", "card1:down",
                                               "card1:up touches 1"}));
    EXPECT_EQ(Focused(), "card1");
    EXPECT_EQ(Input::touchCount(), 0);

    // The player takes the mouse: the focus goes.
    InputSystem::FingerDown(InputSystem::kMouseSource, {1800, 100}, 10);
    EXPECT_EQ(Focused(), "none");
    InputSystem::FingerUp(InputSystem::kMouseSource, {1800, 100}, 10.05f);
}

// The focus is drawn as a ring round the focused widget, and only while it shows.
TEST_F(KeyboardFocusTest, TheFocusIsDrawnRoundTheFocusedWidget) {
    NullRenderer renderer;
    Ui::AttachRenderer(renderer);
    MakeButton("Play", 100, 800);
    renderer.Render(scene());
    const int without = renderer.lastFrame().quads;
    EXPECT_FALSE(KeyboardFocus::FocusRect().has_value());
    InputSystem::Perform(InputAction::FocusNext);
    auto rect = KeyboardFocus::FocusRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_FLOAT_EQ(rect->x, 100);
    EXPECT_FLOAT_EQ(rect->y, 800);
    EXPECT_FLOAT_EQ(rect->width, 300);
    renderer.Render(scene());
    EXPECT_GT(renderer.lastFrame().quads, without);
    Find("Play")->SetActive(false);
    renderer.Render(scene());
    EXPECT_EQ(renderer.lastFrame().quads, without - 1);
    Ui::DetachRenderer();
}

}  // namespace
}  // namespace platform
