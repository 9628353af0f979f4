/*
 * Checks which button a press reaches and whether it counts as a click. Buttons made by the
 * fixture append their name to one shared list, so a test taps at screen points and compares the
 * list, which shows both who was clicked and in what order. Several tests lay a full-screen button
 * underneath, to tell a press that was swallowed from one that fell through. Others go through
 * click by name or the input system instead of direct taps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_image.h"
#include "ui_test_util.h"

namespace platform {
namespace {

class UiButtonTest : public uitest::UiTest {
protected:
    // Positions are screen coordinates even with a parent: "OK", made at (120, 120) inside a panel
    // at (100, 100), is hit at (150, 140).
    Button& MakeButton(const std::string& name, float x, float y, float w, float h,
                       Object* parent = nullptr) {
        Object& o = Widget(name, x, y, w, h, parent);
        o.AddComponent<UiImage>();
        auto& b = o.AddComponent<Button>();
        // The name is captured by value because the listener runs long after the argument has
        // gone.
        b.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

TEST_F(UiButtonTest, APressAndReleaseInsideClicksOnce) {
    MakeButton("Play", 100, 100, 200, 80);
    Tap({150, 120});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(UiButtonTest, AReleaseOutsideTheButtonOrAPressThatStartedElsewhereDoesNotClick) {
    MakeButton("Play", 100, 100, 200, 80);
    MakeButton("Help", 400, 100, 200, 80);
    Tap({150, 120}, {150, 300});  // slid off into empty space
    Tap({150, 120}, {450, 120});  // slid onto another button
    Tap({20, 20}, {150, 120});    // began on nothing
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiButtonTest, AButtonThatIsNotInteractableIgnoresClicksAndStillCoversWhatIsBelow) {
    // Covers the whole screen, so an empty click list proves the press stopped at the button above
    // and did not pass through to this one.
    MakeButton("Below", 0, 0, 1920, 1080);
    Button& select = MakeButton("SelectLevel", 100, 100, 200, 80);
    select.interactable = false;
    Tap({150, 120});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(Ui::IsPointerOverUi({150, 120}));

    select.interactable = true;
    Tap({150, 120});
    EXPECT_EQ(clicks, std::vector<std::string>{"SelectLevel"});
}

// The title screen makes its buttons non-interactive when the player leaves: a second press
// that was already down must not click either.
TEST_F(UiButtonTest, TurningInteractableOffBetweenPressAndReleaseStopsTheClick) {
    Button& select = MakeButton("SelectLevel", 100, 100, 200, 80);
    Ui::PointerDown(1, {150, 120});
    // The press was accepted while the button was interactable, so the flag has to count at
    // release too.
    select.interactable = false;
    Ui::PointerUp(1, {150, 120});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiButtonTest, AButtonShowsWhenItIsHeldAndWhenItIsNotInteractable) {
    Button& b = MakeButton("Play", 100, 100, 200, 80);
    // With a white image the drawn colour equals the tint itself, so it can be compared directly
    // with the button's tint fields.
    b.object().GetComponent<UiImage>()->color = {1, 1, 1, 1};
    // Asks for the quads anew on each call, so every check sees the button's present state. Index
    // 0 is enough because the button is the only widget made here.
    auto colour = [] { return Ui::Quads().at(0).color; };
    EXPECT_FLOAT_EQ(colour().r, 1);
    Ui::PointerDown(1, {150, 120});
    EXPECT_FLOAT_EQ(colour().r, b.pressedTint.r);
    Ui::PointerUp(1, {150, 120});
    EXPECT_FLOAT_EQ(colour().r, 1);
    b.interactable = false;
    EXPECT_FLOAT_EQ(colour().a, b.disabledTint.a);
}

TEST_F(UiButtonTest, CanvasGroupsGateClicksAndPresses) {
    // Sets apart the two ways a group can stop "OK": an empty list means the press was swallowed,
    // "Below" means it went through.
    MakeButton("Below", 0, 0, 1920, 1080);
    Object& panel = Widget("Panel", 100, 100, 400, 200);
    auto& group = panel.AddComponent<CanvasGroup>();
    MakeButton("OK", 120, 120, 100, 50, &panel);

    // Not interactable: the press lands on OK (it is still there) but does nothing.
    group.interactable = false;
    Tap({150, 140});
    EXPECT_TRUE(clicks.empty());

    // Not blocking: presses go through the panel to the button below.
    group.interactable = true;
    group.blocksRaycasts = false;
    Tap({150, 140});
    EXPECT_EQ(clicks, std::vector<std::string>{"Below"});

    clicks.clear();
    group.blocksRaycasts = true;
    Tap({150, 140});
    EXPECT_EQ(clicks, std::vector<std::string>{"OK"});
}

TEST_F(UiButtonTest, TheTopmostWidgetTakesThePress) {
    MakeButton("Back", 100, 100, 400, 400);
    MakeButton("Front", 200, 200, 100, 100);  // later sibling: drawn over Back
    Object& cover = Widget("Cover", 0, 0, 1920, 1080);
    cover.AddComponent<UiImage>().raycastTarget = false;  // drawn on top, lets presses through
    // (250, 250) lies in both buttons and goes to the later one; (120, 120) lies in "Back" alone.
    Tap({250, 250});
    Tap({120, 120});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
}

TEST_F(UiButtonTest, AHigherSortingCanvasIsOnTopWhateverItsOrderOfCreation) {
    Object& over = scene().CreateObject("Overlay");
    // "Over" is made first, so by order of creation "Under" would cover it; the sorting order must
    // outweigh that.
    over.AddComponent<Canvas>().sortingOrder = 5;
    MakeButton("Over", 100, 100, 200, 200, &over);
    MakeButton("Under", 100, 100, 200, 200);
    Tap({150, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{"Over"});
}

TEST_F(UiButtonTest, InactiveOrDisabledWidgetsTakeNoPresses) {
    MakeButton("Below", 0, 0, 1920, 1080);
    Button& hidden = MakeButton("Hidden", 100, 100, 200, 80);
    // The whole object is inactive here, while "Off" further down stays active and has its
    // components disabled instead.
    hidden.object().SetActive(false);
    Tap({150, 120});
    Button& off = MakeButton("Off", 400, 100, 200, 80);
    // Both the image and the button are disabled, leaving nothing on the object to take the press,
    // which then reaches "Below".
    off.object().GetComponent<UiImage>()->SetEnabled(false);
    off.SetEnabled(false);
    Tap({450, 120});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below", "Below"}));
}

TEST_F(UiButtonTest, APressOnAPictureInsideAButtonClicksTheButton) {
    Button& b = MakeButton("Sound", 100, 100, 200, 200);
    Object& icon = Widget("icon", 150, 150, 50, 50, &b.object());
    // The icon has an image but no Button of its own, so a press that lands on it has to count for
    // the parent.
    icon.AddComponent<UiImage>();
    Tap({160, 160});
    EXPECT_EQ(clicks, std::vector<std::string>{"Sound"});
}

TEST_F(UiButtonTest, ClickByNamePressesAtTheCentreOfTheNamedButton) {
    MakeButton("ReplayButton", 800, 400, 300, 100);
    auto point = Ui::ClickPoint("ReplayButton");
    ASSERT_TRUE(point.has_value());
    // The centre is 800 + 300 / 2 = 950 across and 400 + 100 / 2 = 450 up.
    EXPECT_FLOAT_EQ(point->x, 950);
    EXPECT_FLOAT_EQ(point->y, 450);
    EXPECT_TRUE(Ui::Click("ReplayButton"));
    // An unknown name gives false and adds nothing to the click list.
    EXPECT_FALSE(Ui::Click("NoSuchButton"));
    EXPECT_EQ(clicks, std::vector<std::string>{"ReplayButton"});
}

// Through the input system, as the mouse or a finger gives them: the press lands on the button,
// clicks it, and makes no tap gesture for the game.
TEST_F(UiButtonTest, FingersFromTheInputSystemClickButtonsAndMakeNoGestures) {
    InputSystem::Reset();
    // The hooks go in after the reset and before the first finger comes down, since the checks
    // below rely on the input system asking the UI about points and passing it presses.
    Ui::InstallInputHooks();
    int taps = 0;
    Gestures::OnTap(this, [&](const Finger&) { ++taps; });
    MakeButton("Leaderboard", 100, 100, 200, 80);
    EXPECT_TRUE(Input::IsOverUi({150, 120}));
    EXPECT_FALSE(Input::IsOverUi({900, 900}));
    InputSystem::FingerDown(InputSystem::kMouseSource, {150, 120}, 1.0f);
    // Released at the same point after only 0.05, so the missing tap gesture is not down to a long
    // or moving press.
    InputSystem::FingerUp(InputSystem::kMouseSource, {150, 120}, 1.05f);
    EXPECT_EQ(clicks, std::vector<std::string>{"Leaderboard"});
    EXPECT_EQ(taps, 0);
    // The handler holds a reference to the local counter, so it must be removed before the test
    // returns; "this" is the key it was added under.
    Gestures::RemoveTap(this);
    InputSystem::Reset();
}

TEST_F(UiButtonTest, AHandlerMayDestroyItsButtonOrAddHandlers) {
    Button& b = MakeButton("Once", 100, 100, 200, 80);
    b.AddListener([&b, this] {
        // A handler added during a click does not run in that click, so "added" is absent from the
        // list after the first tap.
        b.AddListener([this] { clicks.push_back("added"); });
        Destroy(b.object());
    });
    Tap({150, 120});
    EXPECT_EQ(clicks, std::vector<std::string>{"Once"});
    // The destroyed button is gone after this frame, so the second tap reaches neither the old
    // handler nor the added one. The reference b must not be used from here on.
    Frame();
    Tap({150, 120});
    EXPECT_EQ(clicks, std::vector<std::string>{"Once"});
}

}  // namespace
}  // namespace platform
