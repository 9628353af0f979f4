// The title screen: its first and later starts, the sign-in, the menu's fade, the sound button,
// the instructions and the way on to level select.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "behaviours/menus_test_scene.h"
#include "data/game_data.h"
#include "menus/audio_controller.h"
#include "menus/intro.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/services/application.h"
#include "platform/services/games_service.h"
#include "platform/store/settings.h"
#include "platform/tween/tween.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_image.h"

namespace zarvo {
namespace {

using platform::Settings;
using testing::Entry;
using testing::Levels;
using testing::MenuTest;

using Title = MenuTest;

// Starts the title over a prepared store, plays its buttons and keys, and reads back the settings,
// the log, the layout and the active scene. Settings, clock, sound listener and sign-in service
// outlive a scene, so tests set them before Load, and loops that depend on a clean state reset
// them on each pass. Most tests first run two seconds, by when the sign-in has answered and the
// menu has faded in. Records are compared as whole texts, so member order and spacing count.
const char* const kDefaultRecord =
    R"({"music":0,"levels":[{"locked":false,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0}]})";

// Levels 1 to 3 played, as a later start finds them.
const char* const kPlayedRecord =
    R"({"music":0,"levels":[{"locked":false,"score":3200,"stars":3,"difficulty":0},)"
    R"({"locked":false,"score":4100,"stars":2,"difficulty":1},{"locked":false,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0},{"locked":true,"score":0,"stars":0,"difficulty":0},)"
    R"({"locked":true,"score":0,"stars":0,"difficulty":0}]})";

// Opacity of the whole menu, from 0 (hidden) to 1 (whole). Call it only while a scene with the
// "Canvas" object is loaded.
float MenuAlpha() {
    return platform::Find("Canvas")->GetComponent<platform::CanvasGroup>()->alpha;
}

// Inputs: what "gameData" holds when the title starts (absent: nullptr). Expected: what the
// title leaves under "gameData" and "gameDataDamaged", and the record as the screens read it
// (in the stored form a level end writes back). Only a text that cannot be read as the record
// is rewritten, its old text kept aside and logged; every other one is left byte for byte.
TEST_F(Title, FirstStartWritesTheDefaultRecordAndLaterStartsLeaveAReadableOne) {
    // "left" is the raw text in the store after the start, "read" the same record once parsed and
    // written out again. They differ where a readable text lacks members, has extra ones or orders
    // them otherwise.
    struct Case {
        const char* what;
        const char* stored;
        std::string left;
        const char* damaged;  // nullptr: no copy kept
        std::string read;
    };
    // Both the outer members and those of the first level are reversed. Reading goes by name, so
    // the values survive, and ToJson puts them back in the usual order.
    const std::string reversed = R"({"levels":)" +
                                 Levels({R"({"difficulty":0,"stars":3,"score":3200,"locked":false})"}) +
                                 R"(,"music":0})";
    // "version" and "hat" are members the record does not know: reading skips them, so they are
    // missing from "read" but still there in "left".
    const std::string unknown =
        R"({"version":2,"music":0,"levels":)" +
        Levels({R"({"locked":false,"hat":"red","score":3200,"stars":3,"difficulty":0})"}) + "}";
    const std::string noMusic = R"({"levels":)" + Levels({Entry(false, 3200, 3)}) + "}";
    const std::string firstLocked = R"({"music":0,"levels":)" + Levels({}) + "}";
    // The second entry has no "locked" member. It must read as locked, so a gap in the record does
    // not open a level.
    const std::string noLock = R"({"music":0,"levels":)" +
                               Levels({Entry(false, 3200, 3), R"({"score":0,"stars":0,"difficulty":0})"}) +
                               "}";
    // Breaks off in the middle of "false", as a text cut short would.
    const char* const notJson = R"({"music":0,"levels":[{"locked":fa)";
    // Valid JSON, yet "levels" is a string: parsing alone does not make a text readable as the
    // record.
    const char* const levelsNotAList = R"({"music":0,"levels":"all"})";
    // The table borrows its "stored" and "damaged" texts through c_str(), so the strings above
    // must live as long as it does.
    const Case cases[] = {
        {"first start", nullptr, kDefaultRecord, nullptr, kDefaultRecord},
        {"second start after the default record", kDefaultRecord, kDefaultRecord, nullptr, kDefaultRecord},
        {"later start with three levels open", kPlayedRecord, kPlayedRecord, nullptr, kPlayedRecord},
        {"no music member: reads as 1", noMusic.c_str(), noMusic, nullptr,
         R"({"music":1,"levels":)" + Levels({Entry(false, 3200, 3)}) + "}"},
        {"level 1 locked: shown as stored", firstLocked.c_str(), firstLocked, nullptr, firstLocked},
        {"an entry with no lock: reads locked", noLock.c_str(), noLock, nullptr,
         R"({"music":0,"levels":)" + Levels({Entry(false, 3200, 3), Entry(true)}) + "}"},
        {"members in reverse order", reversed.c_str(), reversed, nullptr,
         R"({"music":0,"levels":)" + Levels({Entry(false, 3200, 3)}) + "}"},
        {"members of a newer game: left, but not written back", unknown.c_str(), unknown, nullptr,
         R"({"music":0,"levels":)" + Levels({Entry(false, 3200, 3)}) + "}"},
        {"not JSON", notJson, kDefaultRecord, notJson, kDefaultRecord},
        {"a levels member that is no list", levelsNotAList, kDefaultRecord, levelsNotAList, kDefaultRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the "gameDataDamaged" copy and the "volume" of the case before, which would
        // otherwise answer for this one.
        Settings::DeleteAll();
        if (c.stored) Settings::SetString("gameData", c.stored);
        // Empties the log, so the search below sees only what this start writes.
        platform::Log::TakeRecent();
        Load("IntroScene");
        EXPECT_EQ(Settings::GetString("gameData"), c.left);
        EXPECT_EQ(Settings::HasKey("gameDataDamaged"), c.damaged != nullptr);
        if (c.damaged) {
            EXPECT_EQ(Settings::GetString("gameDataDamaged"), c.damaged);
        }
        bool logged = false;
        for (const std::string& line : platform::Log::TakeRecent())
            logged = logged || line.find("gameData repaired") != std::string::npos;
        EXPECT_EQ(logged, c.damaged != nullptr);
        // The fallback of -1 tells a missing key from a stored 0: the title must have written the
        // 1 itself.
        EXPECT_EQ(Settings::GetInt("volume", -1), 1);
        const Intro& intro = Get<Intro>("Main Camera");
        // The default levels are built in this member only when nothing was stored. A damaged text
        // counts as stored, so the list stays empty there even though the default record is
        // written.
        EXPECT_EQ(intro.defaultData.levels.size(), c.stored ? 0u : 8u);
        EXPECT_EQ(GameData::Load().ToJson(), c.read);
    }
}

TEST_F(Title, RestoresTheClockAndTheSoundALevelLeftPaused) {
    // Clock scale and listener pause are global and survive a scene change, so a level left while
    // paused hands both on to the title.
    platform::Time::SetTimeScale(0);
    platform::AudioListener::SetPause(true);
    Load("IntroScene");
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(platform::AudioListener::pause());
}

TEST_F(Title, TheMenuFadesInOnlyAfterTheSignInHasAnswered) {
    struct Case {
        bool available;
        int loginSuccess;
        const char* logLine;
    };
    for (const Case c :
         {Case{true, 1, "Authentication successful"}, Case{false, 0, "Authentication failed"}}) {
        // Clears the sign-in of the case before, so that each pass signs in from the start.
        platform::GamesService::Reset();
        platform::GamesService::SetAvailable(c.available);
        Settings::DeleteAll();
        platform::Log::TakeRecent();
        Load("IntroScene");
        // Long enough for the answer to arrive, too short for the menu to begin its fade.
        RunFor(0.5f);
        EXPECT_EQ(Settings::GetInt("loginSuccess", -1), c.loginSuccess);
        bool logged = false;
        for (const std::string& line : platform::Log::TakeRecent())
            logged |= line.find(c.logLine) != std::string::npos;
        EXPECT_TRUE(logged) << c.logLine;
        // One second after the answer the menu starts to show, and is whole half a second later.
        EXPECT_EQ(MenuAlpha(), 0);
        // Now 1.1 s after the load: past the one-second wait, with the fade under way.
        RunFor(0.6f);
        EXPECT_GT(MenuAlpha(), 0);
        // Now 1.6 s after the load, past the wait of 1 s and the fade of 0.5 s. Both cases must
        // get here, since a failed sign-in may not keep the menu hidden.
        RunFor(0.5f);
        EXPECT_EQ(MenuAlpha(), 1);
        EXPECT_EQ(Get<platform::Animator>("circlemask").currentStateName(), "opened");
    }
}

TEST_F(Title, TheRiderRidesOnWithTheViewAlongside) {
    Load("IntroScene");
    // The distance the view keeps from the rider, read before the ride so that the gap afterwards
    // can be held against it.
    const float offset = Get<Intro>("Main Camera").offset.x;
    RunFor(2);
    platform::Object* rider = platform::Find("zarvo");
    const auto v = rider->GetComponent<platform::Rigidbody2D>()->velocity();
    EXPECT_FLOAT_EQ(v.x, Intro::kRiderSpeed);
    EXPECT_FLOAT_EQ(v.y, 0);
    // The velocity alone does not show that the body has moved; its position does.
    EXPECT_GT(rider->transform().position().x, 50);
    // The view moves in the step before the rider's, so it trails by one step's ride at most.
    const float gap =
        platform::Find("Main Camera")->transform().position().x - rider->transform().position().x;
    EXPECT_NEAR(gap, offset, Intro::kRiderSpeed * platform::Time::fixedDeltaTime + 1e-3f);
}

TEST_F(Title, TheSoundButtonTogglesAndARestartShowsTheStoredState) {
    Load("IntroScene");
    RunFor(2);
    const platform::Sprite* on = Get<AudioController>("SoundButton").volOn;
    const platform::Sprite* off = Get<AudioController>("SoundButton").volOff;
    // Without these checks a missing picture would compare equal to a button showing none.
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    struct Step {
        int volume;
        const platform::Sprite* shown;
    };
    // The first start stored volume 1, so the presses give 0, 1 and 0. The odd number of presses
    // leaves the sound off, which the restart below relies on.
    for (const Step s : {Step{0, off}, Step{1, on}, Step{0, off}}) {
        ASSERT_TRUE(platform::Ui::Click("SoundButton"));
        RunFor(kFrame);
        EXPECT_EQ(Settings::GetInt("volume", -1), s.volume);
        EXPECT_EQ(Get<platform::UiImage>("SoundButton").sprite, s.shown);
        EXPECT_EQ(platform::AudioListener::volume(), static_cast<float>(s.volume));
    }
    // A fresh start of the game with the sound off keeps it off, on the title and on level select.
    platform::AudioListener::SetVolume(1);
    // The listener was just put back to 1, so the 0 found on the title has to come from the stored
    // setting.
    for (const char* scene : {"IntroScene", "LevelSelectScene"}) {
        Load(scene);
        EXPECT_EQ(Get<platform::UiImage>("SoundButton").sprite, off) << scene;
        EXPECT_EQ(platform::AudioListener::volume(), 0) << scene;
        EXPECT_EQ(Get<AudioController>("SoundButton").vol, 0) << scene;
    }
}

TEST_F(Title, SelectLevelTakesOnePressThenLeavesWhenTheMaskHasClosed) {
    Load("IntroScene");
    RunFor(2);
    ASSERT_TRUE(platform::Ui::Click("SelectLevel"));
    RunFor(kFrame);
    // All three buttons go dead with the one press, so neither the instructions nor the
    // leaderboard can be opened while the title is closing.
    for (const char* name : {"SelectLevel", "Help", "Leaderboard"})
        EXPECT_FALSE(Get<platform::Button>(name).interactable) << name;
    EXPECT_EQ(Get<platform::Animator>("circlemask").currentStateName(), "close");
    // A second quick press finds the button no longer taking presses: nothing more starts.
    const int tweensBefore = platform::Tween::Count();
    platform::Ui::Click("SelectLevel");
    RunFor(kFrame);
    // At most as many, not equally many: running tweens may end within this frame, but none may be
    // added.
    EXPECT_LE(platform::Tween::Count(), tweensBefore);
    // Just over half a second after the press the menu has faded out, but the scene has not
    // changed yet. The next 0.6 s take it past one second, when the mask has closed and level
    // select loads.
    RunFor(0.5f);
    EXPECT_EQ(SceneName(), "IntroScene");
    EXPECT_LT(MenuAlpha(), 0.01f);
    RunFor(0.6f);
    EXPECT_EQ(SceneName(), "LevelSelectScene");
}

TEST_F(Title, TheInstructionsSlideInTurnToPageTwoAndOpenOnPageOneNextTime) {
    Load("IntroScene");
    RunFor(2);
    auto& panel = Get<platform::RectTransform>("Instructions");
    const float w = panel.size().x;
    // Local positions are measured from the page's parent, so a page at 0 is the one in view and
    // one at -w or w lies a panel's width to the side.
    auto pageX = [](const char* page) { return platform::Find(page)->transform().localPosition().x; };
    EXPECT_FLOAT_EQ(panel.anchoredPosition.x, w) << "out to the right as laid out";

    ASSERT_TRUE(platform::Ui::Click("Help"));
    // Outlasts the slide, so the panel is read at rest.
    RunFor(0.6f);
    EXPECT_NEAR(panel.anchoredPosition.x, 0, 0.01f);
    ASSERT_TRUE(platform::Ui::Click("next"));
    RunFor(0.6f);
    EXPECT_NEAR(pageX("instruction1"), -w, 0.01f);
    EXPECT_NEAR(pageX("instruction2"), 0, 0.01f);

    // "letsgo" closes from page two. The "Help" press at the end of the pass reopens on page one,
    // so "CloseButton" then closes from there; either way the pages must be back at 0 and w.
    for (const char* closer : {"letsgo", "CloseButton"}) {
        ASSERT_TRUE(platform::Ui::Click(closer)) << closer;
        RunFor(0.6f);
        EXPECT_NEAR(panel.anchoredPosition.x, w, 0.01f) << closer;
        EXPECT_NEAR(pageX("instruction1"), 0, 0.01f) << closer;
        EXPECT_NEAR(pageX("instruction2"), w, 0.01f) << closer;
        ASSERT_TRUE(platform::Ui::Click("Help"));
        RunFor(0.6f);
    }
}

// Inputs: screens of 16:9, 4:3 and wider. Expected: the close button keeps the title's place near
// the top-left corner (in canvas units from the panel's centre), is wholly on screen while the
// instructions show, and wholly off it while they are out to the right.
TEST_F(Title, TheCloseButtonIsWhollyOnScreenWithTheInstructions) {
    for (const auto& [w, h] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}, {2400, 1080}}) {
        const std::string screen = std::to_string(w) + "x" + std::to_string(h);
        platform::Screen::Configure(w, h, 1);
        Load("IntroScene");
        RunFor(2);
        platform::Object* close = platform::Find("CloseButton");
        ASSERT_NE(close, nullptr);
        // The canvas size in its own units may differ with the screen's shape, so it is read anew
        // after each load.
        const platform::Vec2 canvas = Get<platform::RectTransform>("Canvas").size();
        // The edge lies at half the width from the centre, so dividing by a little more than 2
        // stays just inside it. On a canvas 1280 wide the button would sit at -624.4, about 15.6
        // units in from the left edge at -640.
        EXPECT_NEAR(close->transform().localPosition().x, -canvas.x / 2.05f, 0.01f) << screen;
        EXPECT_NEAR(close->transform().localPosition().y, canvas.y / 2.35f, 0.01f) << screen;

        auto& button = Get<platform::RectTransform>("CloseButton");
        // The button's left edge is past the screen's right edge, so no part of it shows.
        EXPECT_GT(button.ScreenRect().x, static_cast<float>(w)) << screen << ": hidden with the panel";
        ASSERT_TRUE(platform::Ui::Click("Help"));
        RunFor(0.6f);
        // Taken again after the slide, in screen pixels, unlike the canvas units above.
        const auto r = button.ScreenRect();
        EXPECT_GE(r.x, 0) << screen;
        EXPECT_GE(r.y, 0) << screen;
        EXPECT_LE(r.x + r.width, static_cast<float>(w)) << screen;
        EXPECT_LE(r.y + r.height, static_cast<float>(h)) << screen;
        // An empty rectangle would pass the four edge checks, so the button must also have a
        // width.
        EXPECT_GT(r.width, 0) << screen;
    }
}

TEST_F(Title, BackClosesTheInstructionsFirstAndThenLeavesTheGame) {
    Load("IntroScene");
    RunFor(2);
    ASSERT_TRUE(platform::Ui::Click("Help"));
    RunFor(0.6f);
    ASSERT_TRUE(engine.PressKey("escape"));
    RunFor(0.6f);
    // One panel width to the right is the resting place of closed instructions.
    EXPECT_NEAR(Get<platform::RectTransform>("Instructions").anchoredPosition.x,
                Get<platform::RectTransform>("Instructions").size().x, 0.01f);
    // The first escape is used up by closing the panel; if it also reached the title, the game
    // would already be asked to quit here.
    EXPECT_FALSE(engine.quitRequested());
    ASSERT_TRUE(engine.PressKey("escape"));
    RunFor(kFrame);
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace zarvo
