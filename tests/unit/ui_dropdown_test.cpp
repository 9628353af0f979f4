/*
 * Checks how a dropdown opens its list, reports a choice and cleans up after itself. The fixture
 * builds one dropdown with two options and a caption, and its listener records each new value
 * together with whether the list object still existed at that moment. Tests open it by click or
 * keyboard, choose or dismiss, then look objects up by name. Closing takes effect at once in
 * IsExpanded, but the list and its blocker are only looked for again after a frame has run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"
#include "ui_test_util.h"

namespace platform {
namespace {

class UiDropdownTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Object& o = Widget("Difficulty", 800, 700, 320, 60);
        o.AddComponent<UiImage>();
        dropdown = &o.AddComponent<Dropdown>();
        dropdown->options = {"Normal", "Easy"};
        // A child with this name shows the chosen option; the first test reads "Easy" from it
        // after a choice.
        Object& caption = scene().CreateObject("Label", &o);
        caption.AddComponent<RectTransform>();
        caption.AddComponent<Label>();
        dropdown->AddListener([this](int v) {
            changes.push_back(v);
            // Looked up inside the callback, because the order of event and removal can't be told
            // afterwards.
            listOpenAtChange.push_back(Find("Dropdown List") != nullptr);
        });
    }
    // Child i of the list is option i. Needs an open list.
    Vec2 ItemCentre(int i) {
        Object* list = Find("Dropdown List");
        EXPECT_NE(list, nullptr);
        return list->transform().GetChild(i)->object().GetComponent<RectTransform>()->ScreenRect().center();
    }
    // Owned by its object in the scene; the fixture only points to it.
    Dropdown* dropdown = nullptr;
    std::vector<int> changes;
    std::vector<bool> listOpenAtChange;
};

TEST_F(UiDropdownTest, OpeningMakesTheListAndChoosingFiresWhileItStillExistsThenRemovesIt) {
    EXPECT_EQ(Find("Dropdown List"), nullptr);
    ASSERT_TRUE(Ui::Click("Difficulty"));
    Object* list = Find("Dropdown List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->transform().parent(), &dropdown->transform());
    EXPECT_EQ(list->transform().childCount(), 2);
    EXPECT_TRUE(dropdown->IsExpanded());

    Tap(ItemCentre(1));
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(listOpenAtChange, std::vector<bool>{true});
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->transform().Find("Label")->object().GetComponent<Label>()->text, "Easy");

    // The list object is removed by the frame, not by the choice itself.
    Frame();
    EXPECT_EQ(Find("Dropdown List"), nullptr);
    EXPECT_EQ(Find("Blocker"), nullptr);
}

TEST_F(UiDropdownTest, SettingTheValueInCodeFiresWithoutAnOpenListAndOnlyOnAChange) {
    dropdown->SetValue(1);
    dropdown->SetValue(1);
    // Puts the value back to 0 without an event. Otherwise the 7 below, clamped to 1, would be no
    // change and would not fire.
    dropdown->SetValueWithoutNotify(0);
    dropdown->SetValue(7);  // clamped to the last option
    EXPECT_EQ(changes, (std::vector<int>{1, 1}));
    EXPECT_EQ(listOpenAtChange, (std::vector<bool>{false, false}));
    EXPECT_EQ(dropdown->value(), 1);
}

TEST_F(UiDropdownTest, AClickOutsideTheOpenListClosesItWithoutAChoice) {
    Ui::Click("Difficulty");
    ASSERT_NE(Find("Dropdown List"), nullptr);
    Object& below = Widget("Below", 0, 0, 300, 300);
    below.AddComponent<UiImage>();
    // Well outside the dropdown, which starts at (800, 700). The widget here was made after the
    // list opened, yet the tap still closes the list.
    Tap({100, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(changes.empty());
    Frame();
    EXPECT_EQ(Find("Dropdown List"), nullptr);
}

TEST_F(UiDropdownTest, ChoosingTheSameOptionClosesTheListWithoutAnEvent) {
    Ui::Click("Difficulty");
    // Option 0 is already the value, so choosing it is no change.
    Tap(ItemCentre(0));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(UiDropdownTest, TheListOpensBelowTheDropdownOrAboveWhenThereIsNoRoomBelow) {
    Ui::Click("Difficulty");
    auto below = Find("Dropdown List")->GetComponent<RectTransform>()->ScreenRect();
    // y grows upwards: the list's top edge meets the dropdown's bottom edge at 700.
    EXPECT_FLOAT_EQ(below.y + below.height, 700);
    Tap(ItemCentre(0));
    // Lets the closed list go, so the lookup by name below finds the new one.
    Frame();

    dropdown->object().GetComponent<RectTransform>()->anchoredPosition.y = 40;
    Ui::Click("Difficulty");
    auto above = Find("Dropdown List")->GetComponent<RectTransform>()->ScreenRect();
    // With its bottom at 40 and a height of 60, the dropdown ends at 100, where the list now
    // starts.
    EXPECT_FLOAT_EQ(above.y, 100);
}

TEST_F(UiDropdownTest, ClosingAfterTheListWasDestroyedElsewhereIsSafe) {
    Ui::Click("Difficulty");
    // Goes around Hide, so the dropdown still has its own state and the blocker to clear when Hide
    // runs.
    DestroyImmediate(*Find("Dropdown List"));
    dropdown->Hide();
    EXPECT_FALSE(dropdown->IsExpanded());
    Frame();
    EXPECT_EQ(Find("Blocker"), nullptr);
    // Opening again shows that the lost list left nothing behind that blocks a new one.
    Ui::Click("Difficulty");
    EXPECT_NE(Find("Dropdown List"), nullptr);
}

TEST_F(UiDropdownTest, ANonInteractableDropdownDoesNotOpen) {
    dropdown->interactable = false;
    Ui::Click("Difficulty");
    EXPECT_EQ(Find("Dropdown List"), nullptr);
}

// From the keyboard: Enter opens the focused dropdown, the focus then reaches the options only
// (not the blocker behind them), Enter chooses one; back closes an open list before the screen
// under it hears back.
TEST_F(UiDropdownTest, TheKeyboardOpensChoosesAndBackClosesTheList) {
    int screenBacks = 0;
    Input::OnBackPressed(this, [&] { ++screenBacks; });
    ASSERT_TRUE(KeyboardFocus::Focus(*Find("Difficulty")));
    ASSERT_TRUE(KeyboardFocus::HandleAction(InputAction::Press));
    ASSERT_TRUE(dropdown->IsExpanded());
    std::vector<std::string> reach;
    for (Object* o : KeyboardFocus::Reachable()) reach.push_back(o->name);
    EXPECT_EQ(reach, (std::vector<std::string>{"Item 0: Normal", "Item 1: Easy"}));
    // Moving back lands on the last option, "Easy", as the change to 1 shows.
    KeyboardFocus::HandleAction(InputAction::FocusPrevious);
    KeyboardFocus::HandleAction(InputAction::Press);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_FALSE(dropdown->IsExpanded());
    Frame();

    ASSERT_TRUE(Ui::Click("Difficulty"));
    // The open list uses up this back press: it counts as handled, yet the screen's counter stays
    // at 0. Only the next one, with the list closed, reaches the screen.
    EXPECT_TRUE(Input::RaiseBackPressed());
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(screenBacks, 0);
    Frame();
    Input::RaiseBackPressed();
    EXPECT_EQ(screenBacks, 1);
    // The handler refers to a local counter, so it must go before the test ends; the keyboard
    // focus is cleared so that it does not carry over.
    Input::RemoveBackPressed(this);
    KeyboardFocus::Clear();
}

}  // namespace
}  // namespace platform
