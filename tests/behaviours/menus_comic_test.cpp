// The comic before a level: strips every four seconds, each fading in over the ones before, and
// a press that starts the level at any moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/menus_test_scene.h"
#include "menus/comic.h"
#include "platform/audio/audio_source.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/input_system.h"
#include "platform/store/settings.h"
#include "platform/tween/tween.h"

namespace zarvo {
namespace {

using platform::Settings;

// Loads the real comic scene for a chosen "level", steps the clock and reads what is on screen:
// when strips appear, how they are scaled, which music plays and where a press or key leads. The
// scene takes its level from the settings store, so a test writes "level" before it calls Load.
// Strips are looked up afresh in the active scene on each call, because the pointers belong to
// that scene and a later Load replaces it.
class ComicScreen : public testing::MenuTest {
protected:
    // Strips are told from the scene's laid-out objects by the "(Clone)" suffix of their names.
    // They come in the scene's object order, which the tests take as order of appearance.
    static std::vector<platform::SpriteRenderer*> Strips() {
        std::vector<platform::SpriteRenderer*> out;
        for (platform::Object* o : platform::SceneManager::ActiveScene().Objects())
            if (o->name.ends_with("(Clone)")) out.push_back(o->GetComponent<platform::SpriteRenderer>());
        return out;
    }
    static Comic& TheComic() { return Get<Comic>("Comic"); }
};

TEST_F(ComicScreen, ThreeStripsComeEveryFourSecondsEachFadingInOverTheLast) {
    // Key "level" absent: the comic of level 1 (three strips), and "level" is written.
    Load("ComicScene");
    EXPECT_EQ(Settings::GetInt("level", -1), 1);
    EXPECT_EQ(TheComic().level, 1);
    ASSERT_EQ(TheComic().strips.size(), 3u);

    struct Seen {
        float at;
        int order;
    };
    std::vector<Seen> seen;
    std::vector<float> opaqueAt(3, -1);
    // Three strips at four-second steps come at 0, 4 and 8 s. The timer's closing call is due at
    // 12 s, so the loop runs just past it for the IsInvoking check below to find the timer ended.
    while (SinceStart() < 12.5f) {
        const auto strips = Strips();
        // Indices from seen.size() up are the strips new in this frame, so each gets its time and
        // order noted once.
        for (size_t i = seen.size(); i < strips.size(); ++i)
            seen.push_back({SinceStart(), strips[i]->sortingOrder});
        // A value of -1 means not yet opaque. The first frame with alpha exactly 1 is kept, so the
        // fade has to land on 1 and not just near it.
        for (size_t i = 0; i < strips.size(); ++i)
            if (opaqueAt[i] < 0 && strips[i]->material().color.a == 1) opaqueAt[i] = SinceStart();
        RunFor(kFrame);
    }
    ASSERT_EQ(seen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The scene is sampled once a frame, so a strip may be noticed up to a frame late; half a
        // frame more covers rounding.
        EXPECT_NEAR(seen[static_cast<size_t>(i)].at, 4.0f * static_cast<float>(i), kFrame * 1.5f)
            << "strip " << i;
        EXPECT_EQ(seen[static_cast<size_t>(i)].order, i) << "each strip over the ones before";
        EXPECT_NEAR(opaqueAt[static_cast<size_t>(i)] - seen[static_cast<size_t>(i)].at, Comic::kFadeSeconds,
                    kFrame * 1.5f)
            << "strip " << i;
    }
    EXPECT_EQ(TheComic().count, 3);
    EXPECT_FALSE(TheComic().IsInvoking(&Comic::ShowNextStrip))
        << "the timer ends at the call after the last strip";
}

// Inputs: screens of other shapes than the strips' art (wider, and narrower as on a 4:3
// tablet). Expected: every strip is scaled to the view's height, never to its width, keeping
// its own proportions.
TEST_F(ComicScreen, EveryStripIsAsHighAsTheViewOnAnyScreen) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1920, 1080}, Case{1024, 768}, Case{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The screen's shape is set before the load, so that the comic starts with it.
        platform::Screen::Configure(c.width, c.height, 1);
        Settings::SetInt("level", 3);
        Load("ComicScene");
        const std::size_t count = TheComic().strips.size();
        ASSERT_GT(count, 0u);
        // The first strip comes at once, so the last one comes after count - 1 intervals; the fade
        // time on top lets it finish. Three strips need two intervals and one fade.
        RunFor(Comic::kStripSeconds * static_cast<float>(count - 1) + Comic::kFadeSeconds);
        ASSERT_EQ(Strips().size(), count);
        for (platform::SpriteRenderer* r : Strips()) {
            const platform::Vec2 art = r->size();
            // Both values are half heights, doubled to compare whole ones.
            EXPECT_NEAR(r->bounds().extents.y * 2, 2 * TheComic().bounds.y, 1e-3f);
            EXPECT_NEAR(r->bounds().extents.x / r->bounds().extents.y, art.x / art.y, 1e-3f);
        }
    }
}

TEST_F(ComicScreen, APressOneSecondInStartsTheLevelAtOnce) {
    Settings::SetInt("level", 3);
    Load("ComicScene");
    RunFor(1);
    ASSERT_EQ(Strips().size(), 1u);
    // One second in, the second strip is still three seconds off, so its timer is pending when the
    // press comes and has to be stopped by it.
    ASSERT_TRUE(platform::InputSystem::ClickObject("Comic", 0));
    // No frame has run since the press, so the press itself must cancel the tweens and the timer;
    // the scene changes in the frame after.
    EXPECT_EQ(platform::Tween::Count(), 0) << "every tween is cancelled";
    EXPECT_FALSE(TheComic().IsInvoking(&Comic::ShowNextStrip));
    RunFor(kFrame);
    EXPECT_EQ(SceneName(), "Level3Scene");
}

TEST_F(ComicScreen, LevelTwoBringsItsOwnMusicOtherLevelsKeepTheScenes) {
    struct Case {
        int level;
        const char* clip;
    };
    for (const Case c : {Case{2, "tamvel"}, Case{5, "title"}}) {
        Settings::SetInt("level", c.level);
        Load("ComicScene");
        auto& music = Get<platform::AudioSource>("Main Camera");
        ASSERT_NE(music.clip, nullptr);
        EXPECT_EQ(music.clip->name(), c.clip) << "level " << c.level;
        EXPECT_TRUE(music.isPlaying()) << "level " << c.level;
    }
}

TEST_F(ComicScreen, KeysStartTheLevelOrGoBackToTheCards) {
    struct Case {
        const char* key;
        const char* scene;
    };
    for (const Case c :
         {Case{"enter", "Level2Scene"}, Case{"space", "Level2Scene"}, Case{"escape", "LevelSelectScene"}}) {
        Settings::SetString("gameData", "");
        Settings::SetInt("level", 2);
        // The case before has left for another scene, so the comic is loaded anew for each key.
        Load("ComicScene");
        ASSERT_TRUE(engine.PressKey(c.key));
        RunFor(kFrame * 2);
        EXPECT_EQ(SceneName(), c.scene) << c.key;
    }
}

}  // namespace
}  // namespace zarvo
