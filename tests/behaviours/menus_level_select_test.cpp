// The level-select screen: the cards from the saved record, the fade-in, paging by buttons and
// swipes, taps on open and locked cards, and the difficulty notice shown once.
#include <gtest/gtest.h>

#include <string>

#include "anim/progress_vector_anim.h"
#include "behaviours/menus_test_scene.h"
#include "menus/difficulty.h"
#include "menus/level_select.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/gestures.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider2d.h"
#include "platform/store/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace zarvo {
namespace {

using platform::Find;
using platform::Settings;

// Only level 1 has an entry here. Levels without an entry are expected to show as locked, so this
// record gives one open card and seven locked ones.
const std::string kDefaultRecord = testing::Record({testing::Entry(false)});
// Levels 1 and 2 won, level 3 open and not yet won.
const std::string kThreeOpen = testing::Record(
    {testing::Entry(false, 3200, 3), testing::Entry(false, 4100, 1, 1), testing::Entry(false)});
// Every level locked, level 1 too: a record the game never writes, shown as it is stored.
const std::string kNoneOpen = testing::Record({});

// Fixture shared by all the tests below. Its helpers look objects up by name in the active scene
// on every call, so they stay valid after a scene has been loaded again.
class LevelSelectScreen : public testing::MenuTest {
protected:
    // The record is stored before the scene loads, so that the cards are built from it.
    void Open(const std::string& record) {
        Settings::SetString("gameData", record);
        Load("LevelSelectScene");
    }
    static std::string Card(int level) { return std::to_string(level) + "(Clone)"; }
    // Returns nullptr when the path is missing below the card, but the card itself must exist,
    // because the result of Find is used unchecked. Levels count from 1.
    static platform::Object* Part(int level, const char* path) {
        platform::Transform* t = Find(Card(level))->transform().Find(path);
        return t ? &t->object() : nullptr;
    }
    static LevelSelect& Screen() { return Get<LevelSelect>("LevelSelect"); }
    static float HolderX() { return Find("LevelHolder")->transform().position().x; }
    // Reads the object's own active flag, and the first object with that name decides. A name that
    // is not in the scene counts as not shown.
    static bool Shown(const char* button) {
        for (platform::Object* o : platform::SceneManager::ActiveScene().Objects())
            if (o->name == button) return o->activeSelf();
        return false;
    }
    // Works out the page mark from the picture: the index of the animation frame whose sprite is
    // the one now drawn, or -1 if it is none of them.
    static int Crumb() {
        const auto& anim = Get<ProgressVectorAnim>("crumbs");
        const auto* shown = Get<platform::SpriteRenderer>("crumbs").sprite;
        for (size_t i = 0; i < anim.frames.size(); ++i)
            if (anim.frames[i] == shown) return static_cast<int>(i);
        return -1;
    }
    // The swipe starts at (960, 540) and ends at that point plus delta, so {-300, 20} ends at
    // (660, 560). The wait afterwards lets the strip come to rest before a test reads its
    // position.
    void Swipe(platform::Vec2 delta, bool active = true) {
        platform::Finger f =
            platform::Gestures::MakeSwipe(1, {960, 540}, {960 + delta.x, 540 + delta.y}, 1, active);
        platform::Gestures::RaiseSwipe(f);
        RunFor(0.4f);
    }
};

TEST_F(LevelSelectScreen, CardsShowTheSavedRecord) {
    struct Case {
        std::string record;
        int openLevels;
        const char* points[3];
        int stars[3];
    };
    const Case cases[] = {
        {kDefaultRecord, 1, {"N0"}, {0}},
        {kThreeOpen, 3, {"N3200", "N4100", "N0"}, {3, 1, 0}},
        {kNoneOpen, 0, {}, {}},
    };
    for (const Case& c : cases) {
        Open(c.record);
        for (int level = 1; level <= 8; ++level) {
            // Open levels are the first ones without gaps: with openLevels 3, levels 1 to 3 are
            // open and 4 to 8 locked.
            const bool open = level <= c.openLevels;
            EXPECT_EQ(Part(level, "container")->activeSelf(), open) << "level " << level;
            EXPECT_EQ(Part(level, "disabled")->activeSelf(), !open) << "level " << level;
            // The table holds points and stars for open levels only. Past openLevels the points
            // are null pointers, so they must not be compared.
            if (!open) continue;
            EXPECT_EQ(Part(level, "container/Canvas/points")->GetComponent<platform::Label>()->text,
                      c.points[level - 1]);
            // The star count is itself the frame index: three stars for level 1 must show
            // frames[3], and no stars frames[0].
            const auto* stars = Part(level, "container/level_stars");
            const auto& anim = *stars->GetComponent<ProgressVectorAnim>();
            EXPECT_EQ(stars->GetComponent<platform::SpriteRenderer>()->sprite,
                      anim.frames[static_cast<size_t>(c.stars[level - 1])])
                << "level " << level;
        }
        // Every card is as high as the space under the header, and in its column and row.
        const float A = Screen().bounds.y - (Get<platform::BoxCollider2D>("header").size.y + Screen().wX(60));
        const platform::Vec2 size = Get<platform::SpriteRenderer>(Card(1)).size();
        for (int i = 0; i < 8; ++i) {
            const platform::Vec3 at = Find(Card(i + 1))->transform().localPosition();
            // Cards fill a column from top to bottom before the next one starts. Level 6 has i =
            // 5, which gives column 2, row 1.
            const float col = static_cast<float>(i / 2), row = static_cast<float>(i % 2);
            const float sh = static_cast<float>(platform::Screen::height());
            const float hd = Get<platform::SpriteRenderer>("header").size().y;
            // Columns start a gap of 20 in from the left edge at -bounds.x. Each further column
            // adds one gap and one card width, which is the height A times the sprite's
            // width-to-height ratio.
            EXPECT_NEAR(at.x,
                        Screen().wX(20) - Screen().bounds.x + col * (A * size.x / size.y + Screen().wX(20)),
                        1e-4f);
            // Rows go down from the top edge at bounds.y, past the header and a margin. The second
            // row lies lower by one card height and one gap.
            EXPECT_NEAR(at.y,
                        Screen().bounds.y - hd - 120 * Screen().bounds.y / sh -
                            row * (A + 20 * Screen().bounds.y / sh),
                        1e-4f);
            // The scale brings the sprite's own height to A. A sprite 2 high with A = 3 needs a
            // scale of 1.5.
            EXPECT_NEAR(Find(Card(i + 1))->transform().localScale().y, A / size.y, 1e-5f);
        }
        EXPECT_FALSE(Shown("PrevButton"));
        EXPECT_TRUE(Shown("NextButton"));
        EXPECT_EQ(Crumb(), 0);
    }
}

TEST_F(LevelSelectScreen, EverythingFadesInWithTheLockedOverlayAtFourFifths) {
    Open(kThreeOpen);
    // Read straight after loading, before the fade has had time to run, to prove that the card
    // does not start out fully visible.
    EXPECT_LT(Get<platform::SpriteRenderer>(Card(1)).color.a, 0.1f);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(Get<platform::CanvasGroup>("Canvas").alpha, 1);
    for (const char* name : {"header", "crumbs"})
        EXPECT_FLOAT_EQ(Get<platform::SpriteRenderer>(name).color.a, 1);
    EXPECT_FLOAT_EQ(Get<platform::SpriteRenderer>(Card(1)).color.a, 1);
    EXPECT_FLOAT_EQ(Part(1, "container/points-back")->GetComponent<platform::SpriteRenderer>()->color.a, 1);
    EXPECT_FLOAT_EQ(Part(1, "container/Canvas/points")->GetComponent<platform::Label>()->color.a, 1);
    // The overlay stops at 0.8 so the locked card still shows through, while the lock drawn with
    // it becomes fully opaque.
    EXPECT_FLOAT_EQ(Part(8, "disabled")->GetComponent<platform::SpriteRenderer>()->color.a, 0.8f);
    EXPECT_FLOAT_EQ(Part(8, "disabled/lock")->GetComponent<platform::SpriteRenderer>()->color.a, 1);
}

TEST_F(LevelSelectScreen, ButtonsAndSwipesMoveTheStrip) {
    Open(kDefaultRecord);
    RunFor(0.6f);
    const float safe = Screen().wX(platform::Screen::safeArea().x);
    // P is the width of a card once scaled to height A, and so the distance the strip moves for
    // one column, without the gap.
    const float P = [] {
        const float A =
            Get<LevelSelect>("LevelSelect").bounds.y -
            (Get<platform::BoxCollider2D>("header").size.y + Get<LevelSelect>("LevelSelect").wX(60));
        const platform::Vec2 size = Get<platform::SpriteRenderer>("1(Clone)").size();
        return A * size.x / size.y;
    }();
    const float gap = Screen().wX(20);
    // The strip first rests at the left inset of the safe area, not at 0. The "previous" button
    // brings it back here, whereas a swipe to the right brings it to 0.
    EXPECT_FLOAT_EQ(HolderX(), safe);

    // Buttons and swipes end at different places. With P = 6, safe = 0.5 and gap = 0.2, the next
    // button moves the strip to -6.7 and a swipe to the left moves it to -6.2. The next button
    // disappears only in the first case.
    struct Step {
        const char* what;
        const char* button;    // or nullptr for a swipe
        platform::Vec2 swipe;  // dp
        float holderX;
        bool next, prev;
        int crumb;
    };
    const Step steps[] = {
        {"next", "NextButton", {}, -(P + safe + gap), false, true, 1},
        {"previous", "PrevButton", {}, safe, true, false, 0},
        {"swipe left", nullptr, {-300, 20}, -(P + gap), true, true, 1},
        // Only the sign of the sideways travel counts, however upward or downward the swipe.
        {"mostly upward swipe to the right", nullptr, {40, 300}, 0, true, false, 0},
        {"mostly downward swipe to the left", nullptr, {-1, -300}, -(P + gap), true, true, 1},
        {"straight upward swipe: no page", nullptr, {0, 300}, -(P + gap), true, true, 1},
        {"swipe right", nullptr, {300, -20}, 0, true, false, 0},
        {"next again", "NextButton", {}, -(P + safe + gap), false, true, 1},
        // The first page never leaves the player without its next button.
        {"swipe right after next", nullptr, {300, 0}, 0, true, false, 0},
    };
    // The rows build on each other: each step starts from the position and page the one before
    // left behind, so their order matters.
    for (const Step& s : steps) {
        if (s.button) {
            ASSERT_TRUE(platform::Ui::Click(s.button)) << s.what;
            RunFor(0.4f);
        } else {
            Swipe(s.swipe);
        }
        EXPECT_NEAR(HolderX(), s.holderX, 1e-4f) << s.what;
        EXPECT_EQ(Shown("NextButton"), s.next) << s.what;
        EXPECT_EQ(Shown("PrevButton"), s.prev) << s.what;
        EXPECT_EQ(Crumb(), s.crumb) << s.what;
    }
    // A swipe whose finger has left the screen is not a page turn.
    Swipe({-300, 0}, false);
    // The last row left the strip at 0, and an accepted swipe to the left would have moved it to
    // -(P + gap).
    EXPECT_NEAR(HolderX(), 0, 1e-4f);
}

TEST_F(LevelSelectScreen, ATapOpensOnlyAnOpenCard) {
    Open(kThreeOpen);
    RunFor(0.6f);
    // 7 is neither of the levels tapped below, so any write to the setting shows up.
    Settings::SetInt("level", 7);
    // Level 4 is locked: nothing is stored and the screen stays.
    ASSERT_TRUE(platform::InputSystem::ClickObject(Card(4), 0));
    // Gives a scene change time to happen, so that the checks below would notice one.
    RunFor(0.1f);
    EXPECT_EQ(Settings::GetInt("level"), 7);
    EXPECT_EQ(SceneName(), "LevelSelectScene");
    ASSERT_TRUE(platform::InputSystem::ClickObject(Card(3), 0));
    // The level is stored during the tap itself, before another frame runs. The scene changes only
    // with the next frame.
    EXPECT_EQ(Settings::GetInt("level"), 3);
    RunFor(kFrame);
    EXPECT_EQ(SceneName(), "ComicScene");
}

TEST_F(LevelSelectScreen, OnTheDesktopTheMouseCountsAsAFinger) {
    Open(kThreeOpen);
    RunFor(0.6f);
    const platform::Vec2 at = *platform::InputSystem::PressPoint(*Find(Card(2)));
    // Press and release share one point, so there is no sideways travel that could count as a
    // swipe.
    platform::InputSystem::FingerDown(platform::InputSystem::kMouseSource, at, 0);
    platform::InputSystem::FingerUp(platform::InputSystem::kMouseSource, at, 0.05f);
    EXPECT_EQ(Settings::GetInt("level"), 2);
    RunFor(kFrame);
    EXPECT_EQ(SceneName(), "ComicScene");
}

TEST_F(LevelSelectScreen, APressOnTheNextButtonOverACardTurnsThePageOnly) {
    Open(kThreeOpen);
    RunFor(0.6f);
    const platform::Vec2 at = *platform::Ui::ClickPoint("NextButton");
    Settings::SetInt("level", 7);
    // The click goes to a screen position rather than to a named object, so the button and the
    // card beneath it both lie under it. The page must turn while the stored level stays 7.
    engine.Click(at);
    RunFor(0.4f);
    EXPECT_EQ(Screen().page(), 1);
    EXPECT_EQ(Settings::GetInt("level"), 7);
    EXPECT_EQ(SceneName(), "LevelSelectScene");
}

TEST_F(LevelSelectScreen, TheEasyNoticeShowsOnceWhenChosenFromTheList) {
    Open(kDefaultRecord);
    RunFor(0.6f);
    auto& popup = Get<platform::RectTransform>("DiffPop");
    // Half the screen height plus half the popup's height puts the popup just beyond the edge. On
    // a screen 1080 high, a popup 400 high rests at 540 + 200 = 740.
    const float out = static_cast<float>(platform::Screen::height() / 2) + 0.5f * popup.size().y;
    EXPECT_FLOAT_EQ(popup.anchoredPosition.y, out);
    // The list is opened first and given a frame before its item is clicked by name, such as "Item
    // 1: Easy". A failed ASSERT in here leaves only the lambda, and the calling test goes on.
    auto choose = [&](int option) {
        ASSERT_TRUE(platform::Ui::Click("Difficulty"));
        RunFor(kFrame);
        const std::string item = "Item " + std::to_string(option) + (option == 1 ? ": Easy" : ": Normal");
        ASSERT_TRUE(platform::Ui::Click(item)) << item;
        RunFor(0.6f);
    };
    struct Step {
        const char* what;
        int option;      // -1: press OK
        int difficulty;  // stored afterwards; -1: never written
        float popupY;
        int showPopup;
    };
    // The rows run in order on one screen. Showing the notice leaves showPopup at 1, and only
    // pressing OK sets it to 0, after which choosing easy again must not bring the notice back.
    const Step steps[] = {
        {"normal, already chosen: no change, nothing written", 0, -1, out, 1},
        {"easy the first time slides the notice in", 1, 1, 0, 1},
        {"OK slides it away for good", -1, 1, out, 0},
        {"normal never brings it", 0, 0, out, 0},
        {"easy again: no notice", 1, 1, out, 0},
    };
    for (const Step& s : steps) {
        if (s.option < 0) {
            ASSERT_TRUE(platform::Ui::Click("OKButton"));
            RunFor(0.6f);
        } else {
            choose(s.option);
        }
        // The default of -1 tells a setting that was never written from a stored 0, which means
        // normal.
        EXPECT_EQ(Settings::GetInt("difficulty", -1), s.difficulty) << s.what;
        EXPECT_NEAR(popup.anchoredPosition.y, s.popupY, 0.01f) << s.what;
        EXPECT_EQ(Settings::GetInt("showPopup", 1), s.showPopup) << s.what;
    }
    // The stored choice comes back on the next visit, without the notice.
    Load("LevelSelectScene");
    RunFor(0.6f);
    EXPECT_EQ(Get<platform::Dropdown>("Difficulty").value(), 1);
    // The popup is looked up again because the earlier reference belongs to the scene that was
    // replaced.
    EXPECT_FLOAT_EQ(Get<platform::RectTransform>("DiffPop").anchoredPosition.y, out);
}

TEST_F(LevelSelectScreen, HomeAndBackReturnToTheTitle) {
    for (const char* way : {"home", "escape"}) {
        // Each way out leaves this scene, so the second round has to load it again.
        Open(kDefaultRecord);
        RunFor(0.6f);
        if (std::string(way) == "home") {
            ASSERT_TRUE(platform::Ui::Click("HomeButton"));
        } else {
            ASSERT_TRUE(engine.PressKey("escape"));
        }
        RunFor(kFrame * 2);
        EXPECT_EQ(SceneName(), "IntroScene") << way;
    }
}

}  // namespace
}  // namespace zarvo
