// The level-end screen in its real scene on the null renderer: what a run's result shows, where
// the buttons lead, the closing strips after the last road, and a share from press to answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "menus/level_end.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/services/share_sheet.h"
#include "platform/store/settings.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "render/blend_modes.h"
#include "scenes/register_scenes.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;
using platform::Find;
using platform::Object;
using platform::Settings;
using ::testing::Contains;

constexpr float kFrame = 0.02f;
const char* const kButtons[] = {"ReplayButton",   "NextButton",  "QuitButton",
                                "ContinueButton", "ShareButton", "HomeButton"};

// The result a run leaves in the store; a missing value leaves its key out.
struct RunResult {
    std::optional<int> level, score, minScore, stars, livesLost;
};

class LevelEndScreen : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::EngineOptions options;
        options.assetsDir = ZARVO_ASSET_DIR;
        options.dataDir = dir.string();
        StartEngine(options);
        RegisterScenes();
        // The screens the buttons lead to, where the game does not have them yet.
        for (const char* name :
             {"LevelEndTestBlank", "ComicScene", "IntroScene", "Level3Scene", "Level8Scene"})
            if (!platform::SceneManager::IsRegistered(name))
                platform::SceneManager::Register(name, [](platform::Scene&) {});
        Settings::DeleteAll();
        platform::ShareSheet::SetPicturesFolder((dir / "pictures").string());
        platform::Log::TakeRecent();
    }

    void Open(const RunResult& run) {
        // Whatever the last case led to (a level writes its own keys as it starts) is gone first.
        platform::SceneManager::LoadScene("LevelEndTestBlank");
        engine.Frame(kFrame);
        engine.Frame(kFrame);
        Settings::DeleteAll();
        auto put = [](const char* key, std::optional<int> v) {
            if (v) Settings::SetInt(key, *v);
        };
        put("level", run.level);
        put("score", run.score);
        put("minScore", run.minScore);
        put("stars", run.stars);
        put("livesLost", run.livesLost);
        platform::SceneManager::LoadScene("LevelEndScene");
        engine.Frame(kFrame);  // the load happens at the end of this frame
        engine.Frame(kFrame);  // Start runs here
    }
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.Frame(kFrame);
    }
    void Press(const char* button) {
        ASSERT_TRUE(platform::Ui::Click(button)) << button;
        engine.Frame(kFrame);
    }

    LevelEnd& Screen() { return *Find("LevelEnd")->GetComponent<LevelEnd>(); }
    std::set<std::string> ShownButtons() {
        std::set<std::string> shown;
        for (const char* b : kButtons)
            if (Find(b)) shown.insert(b);
        return shown;
    }
    static std::string SpriteOf(const Object& o) {
        const auto* r = o.GetComponent<platform::SpriteRenderer>();
        return r && r->sprite ? r->sprite->name : "";
    }
    static std::string Text(const char* name) { return Find(name)->GetComponent<platform::Label>()->text; }
    // The strips made so far, in order, with whether each is drawn and its colour's alpha.
    std::vector<Object*> Strips() {
        std::vector<Object*> strips;
        for (Object* o : platform::SceneManager::ActiveScene().Objects())
            if (o != Screen().bg && o->name.ends_with("(Clone)")) strips.push_back(o);
        return strips;
    }
    static float StripAlpha(const Object& strip) {
        return strip.GetComponent<platform::SpriteRenderer>()->sharedMaterial().color.a;
    }

    testsupport::TempFolder folder{"levelend"};
    const fs::path& dir = folder.path();
};

// Inputs: the keys a run writes. Expected: the outcome (at least the minimum, fewer than five
// lives lost), its picture, the money and star frame shown, the share message's district and the
// buttons of the result view.
TEST_F(LevelEndScreen, ShowsTheRunsResultWithItsWayOn) {
    struct Case {
        const char* name;
        RunResult run;
        bool success;
        const char* picture;
        const char* money;
        const char* stars;
        const char* district;
        std::set<std::string> buttons;
    };
    const Case cases[] = {
        {"four lives lost at exactly the minimum",
         {2, 3500, 3500, 1, 4},
         true,
         "LevelEnd/2/Success",
         "N3500",
         "Sprites/level_stars_2",
         "Lagos Island",
         {"NextButton", "QuitButton", "ShareButton"}},
        {"five lives lost far above the minimum",
         {4, 90000, 4500, 0, 5},
         false,
         "LevelEnd/4/Fail",
         "N90000",
         "Sprites/level_stars_1",
         "Lekki",
         {"ReplayButton", "QuitButton"}},
        {"level 7 won",
         {7, 6200, 6000, 3, 0},
         true,
         "LevelEnd/7/Success",
         "N6200",
         "Sprites/level_stars_4",
         "Allen Avenue",
         {"NextButton", "QuitButton", "ShareButton"}},
        {"level 8 won",
         {8, 16500, 6500, 3, 0},
         true,
         "LevelEnd/8/Success",
         "N16500",
         "Sprites/level_stars_4",
         "Magodo",
         {"ContinueButton", "ShareButton"}},
        {"level 8 lost",
         {8, 6400, 6500, 2, 1},
         false,
         "LevelEnd/8/Fail",
         "N6400",
         "Sprites/level_stars_3",
         "Magodo",
         {"ReplayButton", "QuitButton"}},
        {"below the minimum with lives left",
         {5, 4999, 5000, 2, 2},
         false,
         "LevelEnd/5/Fail",
         "N4999",
         "Sprites/level_stars_3",
         "Ikorodu",
         {"ReplayButton", "QuitButton"}},
        {"score 0 with a minimum of 0",
         {1, 0, 0, 3, 0},
         true,
         "LevelEnd/1/Success",
         "N0",
         "Sprites/level_stars_4",
         "Oshodi Express",
         {"NextButton", "QuitButton", "ShareButton"}},
        // With no run at all every key takes its default: level 1, lost (five lives).
        {"no keys",
         {},
         false,
         "LevelEnd/1/Fail",
         "N0",
         "Sprites/level_stars_1",
         "Oshodi Express",
         {"ReplayButton", "QuitButton"}},
        // A level outside the eight roads shows the first road's failure and the city's name.
        {"level 12",
         {12, 500, 100, 2, 1},
         true,
         "LevelEnd/1/Fail",
         "N500",
         "Sprites/level_stars_3",
         "Lagos",
         {"NextButton", "QuitButton", "ShareButton"}},
        {"level 0",
         {0, 0, 100, 0, 5},
         false,
         "LevelEnd/1/Fail",
         "N0",
         "Sprites/level_stars_1",
         "Lagos",
         {"ReplayButton", "QuitButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);

        Open(c.run);
        LevelEnd& screen = Screen();
        EXPECT_EQ(screen.success, c.success);
        ASSERT_NE(screen.bg, nullptr);
        EXPECT_EQ(SpriteOf(*screen.bg), c.picture);
        // The picture is exactly as tall as the view.
        EXPECT_NEAR(2 * screen.bg->GetComponent<platform::SpriteRenderer>()->bounds().extents.y,
                    2 * screen.bounds.y, 1e-4f);
        // A won road's picture glows with a light lightened in by the Screen blend.
        platform::Transform* light = screen.bg->transform().Find("light");
        EXPECT_EQ(light != nullptr, std::string(c.picture).ends_with("Success"));
        if (light) {
            ASSERT_NE(light->object().GetComponent<BlendModes>(), nullptr);
            EXPECT_EQ(light->object().GetComponent<BlendModes>()->blendModeOption,
                      BlendModes::BlendModeOption::Screen);
        }
        EXPECT_EQ(Text("score"), c.money);
        EXPECT_EQ(SpriteOf(*Find("level_stars")), c.stars);
        EXPECT_EQ(ShownButtons(), c.buttons);
        EXPECT_EQ(Find("shareImage"), nullptr);
        EXPECT_EQ(Find("shareMessage"), nullptr);
        EXPECT_THAT(screen.shareMessage->GetComponent<platform::Label>()->text,
                    ::testing::HasSubstr(c.district));
        EXPECT_EQ(screen.strips.size(), c.run.level == 8 ? 4u : 0u);
    }
}

TEST_F(LevelEndScreen, ShareMessageNamesTheMoneyAndTheDistrictWherever) {
    struct Case {
        const char* layout;
        int money;
        const char* district;
        const char* expected;
    };
    const Case cases[] = {
        {"NXXX in LXX", 4520, "Lekki", "N4520 in Lekki"},
        {"XXX, and again XXX, in LXX and LXX", 12, "Magodo", "12, and again 12, in Magodo and Magodo"},
        {"no placeholders", 5, "Lekki", "no placeholders"},
        {"XXXX", 7, "Lekki", "7X"},
        {"LXXX", 300, "Ikorodu", "L300"},  // the money is put in before the district
        {"XXX", -40, "Lekki", "-40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelEnd::ShareMessageText(c.layout, c.money, c.district), c.expected);
}

// Inputs: each button of the result view. Expected: the scene it loads, and the level it writes.
TEST_F(LevelEndScreen, ButtonsLeadOnward) {
    struct Case {
        RunResult run;
        const char* button;
        const char* scene;
        int level;  // the "level" key afterwards
    };
    const Case cases[] = {
        {{7, 6200, 6000, 3, 0}, "NextButton", "ComicScene", 8},
        {{3, 100, 4000, 0, 5}, "ReplayButton", "Level3Scene", 3},
        {{8, 100, 6500, 0, 5}, "ReplayButton", "Level8Scene", 8},
        {{3, 100, 4000, 0, 5}, "QuitButton", "IntroScene", 3},
        {{2, 4000, 3500, 2, 2}, "QuitButton", "IntroScene", 2},
        // Escape on the desktop (back) leaves for the title as quit does.
        {{5, 5200, 5000, 1, 3}, "back", "IntroScene", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + std::string(" after level ") + std::to_string(*c.run.level));

        Open(c.run);
        if (c.button == std::string("back")) {
            EXPECT_TRUE(platform::Input::RaiseBackPressed());
            engine.Frame(kFrame);
        } else {
            Press(c.button);
        }
        EXPECT_EQ(platform::SceneManager::ActiveSceneName(), c.scene);
        EXPECT_EQ(Settings::GetInt("level"), c.level);
    }
}

// Inputs: every won road, on a 16:9 screen and on a wider one. Expected: the light draws exactly
// the part of itself that lies on its picture, each place with the texels the whole light has
// there; at 16:9 the picture is the view, so all of the light that is on screen still shows.
TEST_F(LevelEndScreen, AWonRoadsLightStaysOnItsPicture) {
    const platform::Sprite* whole = platform::Resources::LoadSprite("LevelEnd/light");
    ASSERT_NE(whole, nullptr);
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{2400, 1080}}) {
        platform::Screen::Configure(w, h, 1);
        for (int level = 1; level <= LevelEnd::kLevels; ++level) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " level " + std::to_string(level));
            Open({level, 4520, 4000, 3, 0});
            ASSERT_TRUE(Screen().success);
            platform::Transform* light = Screen().bg->transform().Find("light");
            ASSERT_NE(light, nullptr);
            const auto& r = *light->object().GetComponent<platform::SpriteRenderer>();
            const platform::Bounds picture = Screen().bg->GetComponent<platform::SpriteRenderer>()->bounds();
            if (w * 9 == h * 16) {
                EXPECT_NEAR(picture.extents.x, Screen().bounds.x, 1e-3f) << "the picture fills the view";
            }

            // Where the whole light would be drawn (no rotation: the transform scales and moves).
            const float scale = light->lossyScale().x;
            const platform::Vec3 at = light->position();
            const float wholeLeft = at.x - whole->pivot.x * whole->size().x * scale;
            const float wholeTop = at.y + (1 - whole->pivot.y) * whole->size().y * scale;
            const float wholeRight = wholeLeft + whole->size().x * scale;
            const float wholeBottom = wholeTop - whole->size().y * scale;

            const platform::Bounds drawn = r.bounds();
            EXPECT_NEAR(drawn.Min().x, std::max(wholeLeft, picture.Min().x), 1e-3f);
            EXPECT_NEAR(drawn.Max().x, std::min(wholeRight, picture.Max().x), 1e-3f);
            EXPECT_NEAR(drawn.Min().y, std::max(wholeBottom, picture.Min().y), 1e-3f);
            EXPECT_NEAR(drawn.Max().y, std::min(wholeTop, picture.Max().y), 1e-3f);

            // The same page texels under the same places.
            const float texelsPerUnit = whole->w / (wholeRight - wholeLeft);
            EXPECT_EQ(r.sprite->page, whole->page);
            EXPECT_NEAR(r.sprite->x, whole->x + (drawn.Min().x - wholeLeft) * texelsPerUnit, 0.01f);
            EXPECT_NEAR(r.sprite->y, whole->y + (wholeTop - drawn.Max().y) * texelsPerUnit, 0.01f);
            EXPECT_NEAR(r.sprite->w, 2 * drawn.extents.x * texelsPerUnit, 0.01f);
            EXPECT_NEAR(r.sprite->h, 2 * drawn.extents.y * texelsPerUnit, 0.01f);
            EXPECT_EQ(r.sprite->name, "LevelEnd/light");
        }
    }
}

// Inputs: the closing sequence with the game's four strips, then with three and five. Expected:
// a strip every 7 s from the press, each fading in over 0.5 s above the ones before; the home
// button only with the fourth; the repetition stops once every strip is out.
TEST_F(LevelEndScreen, ClosingSequenceShowsEachStripInTurn) {
    for (int stripCount : {4, 3, 5}) {
        SCOPED_TRACE(std::to_string(stripCount) + " strips");

        Open({8, 16500, 6500, 3, 0});
        LevelEnd& screen = Screen();
        std::vector<std::unique_ptr<platform::Template>> extra;
        if (stripCount < 4) screen.strips.resize(stripCount);
        while (static_cast<int>(screen.strips.size()) < stripCount) {
            const std::string n = std::to_string(screen.strips.size() + 1);
            extra.push_back(std::make_unique<platform::Template>(n));
            extra.back()->root().AddComponent<platform::SpriteRenderer>().sprite =
                screen.strips[0]->root().GetComponent<platform::SpriteRenderer>()->sprite;
            screen.strips.push_back(extra.back().get());
        }
        Press("ContinueButton");
        const float pressedAt = platform::Time::time() - kFrame;  // the press's own frame
        EXPECT_EQ(Find("level_stars"), nullptr);
        EXPECT_EQ(Find("score"), nullptr);
        EXPECT_EQ(Find("ContinueButton"), nullptr);
        EXPECT_NE(Find("ShareButton"), nullptr);
        EXPECT_TRUE(Find("LevelEnd")->GetComponent<platform::AudioSource>()->isPlaying());

        // The first strip comes at once and fades in over half a second.
        ASSERT_EQ(Strips().size(), 1u);
        EXPECT_LT(StripAlpha(*Strips()[0]), 0.2f);
        RunFor(0.26f);
        EXPECT_NEAR(StripAlpha(*Strips()[0]), 0.5f, 0.1f);
        RunFor(0.3f);
        EXPECT_FLOAT_EQ(StripAlpha(*Strips()[0]), 1.0f);

        // Then frame by frame: when each strip comes (from the press) and whether the home
        // button shows with it.
        std::vector<float> cameAt{0};
        std::vector<bool> homeWith{Find("HomeButton") != nullptr};
        while (platform::Time::time() - pressedAt < 7.0f * static_cast<float>(stripCount) + 0.5f) {
            engine.Frame(kFrame);
            if (Strips().size() > cameAt.size()) {
                cameAt.push_back(platform::Time::time() - pressedAt);
                homeWith.push_back(Find("HomeButton") != nullptr);
            }
        }
        ASSERT_EQ(static_cast<int>(cameAt.size()), stripCount);
        for (int k = 0; k < stripCount; ++k)
            EXPECT_NEAR(cameAt[k], 7.0f * static_cast<float>(k), kFrame * 1.5f);
        // Each strip above the ones before and the picture; the first stays drawn under the
        // others, and each later one hides the strip before it once a newer one is out.
        const std::vector<Object*> strips = Strips();
        for (int k = 0; k < stripCount; ++k) {
            const auto* r = strips[k]->GetComponent<platform::SpriteRenderer>();
            EXPECT_EQ(r->sortingOrder, k + 5);
            EXPECT_EQ(strips[k]->name, std::to_string(k + 1) + "(Clone)");
            EXPECT_EQ(r->enabled(), k == 0 || k == stripCount - 1) << "strip " << k + 1;
        }
        std::vector<bool> expectedHome(static_cast<size_t>(stripCount), false);
        if (stripCount >= 4) expectedHome[3] = true;
        EXPECT_EQ(homeWith, expectedHome);

        // The call after the last strip has ended the repetition.
        EXPECT_FALSE(screen.IsInvoking(&LevelEnd::ShowNextStrip));
        EXPECT_EQ(static_cast<int>(Strips().size()), stripCount);
        if (stripCount == 4) {
            Press("HomeButton");
            EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "IntroScene");
        }
    }
}

// A share during the closing strips brings the continue button back; pressing it again hides the
// result once more and the strips go on at their own pace, not twice as fast.
TEST_F(LevelEndScreen, ContinuingAgainAfterAShareKeepsTheStripsPace) {
    Open({8, 16500, 6500, 3, 0});
    Press("ContinueButton");
    const float pressedAt = platform::Time::time() - kFrame;
    RunFor(1.0f);
    ASSERT_TRUE(platform::Ui::Click("ShareButton"));
    RunFor(0.2f);  // the card, its capture and the answer
    ASSERT_NE(Find("ContinueButton"), nullptr);
    Press("ContinueButton");
    EXPECT_EQ(Find("level_stars"), nullptr);
    EXPECT_EQ(Find("score"), nullptr);
    EXPECT_EQ(Find("ContinueButton"), nullptr);
    EXPECT_EQ(Strips().size(), 1u) << "no strip comes early";

    std::vector<float> cameAt;
    size_t seen = Strips().size();
    while (platform::Time::time() - pressedAt < 7.0f * 4 + 0.5f) {
        engine.Frame(kFrame);
        if (Strips().size() > seen) {
            seen = Strips().size();
            cameAt.push_back(platform::Time::time() - pressedAt);
        }
    }
    ASSERT_EQ(cameAt.size(), 3u);
    for (size_t k = 0; k < cameAt.size(); ++k)
        EXPECT_NEAR(cameAt[k], 7.0f * static_cast<float>(k + 1), kFrame * 1.5f) << "strip " << k + 2;
    EXPECT_FALSE(Screen().IsInvoking(&LevelEnd::ShowNextStrip));
}

// The width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto be = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {be(16), be(20)};
}

// Inputs: a share whose copy into the pictures folder works, one whose folder cannot be made,
// and one pressed during the closing sequence. Expected: the card and message alone while
// sharing; a PNG as large as the card in the cache folder; the start view back after the
// answer, whatever it was, with the answer in the log.
TEST_F(LevelEndScreen, ShareCapturesTheCardAndComesBack) {
    struct Case {
        const char* name;
        RunResult run;
        bool folderWorks;
        bool cacheWorks;
        bool duringClosing;
        const char* result;
        std::set<std::string> buttonsAfter;
    };
    const Case cases[] = {
        // name, run, pictures folder works, cache folder works, during the closing strips,
        // the answer, the buttons after it
        {"shared",
         {3, 4520, 4000, 2, 2},
         true,
         true,
         false,
         "Shared",
         {"NextButton", "QuitButton", "ShareButton"}},
        {"folder cannot be made",
         {3, 4520, 4000, 2, 2},
         false,
         true,
         false,
         "NotShared",
         {"NextButton", "QuitButton", "ShareButton"}},
        // No picture can be written: none is shared, not even an older one.
        {"cache cannot be written",
         {3, 4520, 4000, 2, 2},
         true,
         false,
         false,
         "NotShared",
         {"NextButton", "QuitButton", "ShareButton"}},
        {"during the closing strips",
         {8, 16500, 6500, 3, 0},
         true,
         true,
         true,
         "Shared",
         {"ContinueButton", "ShareButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);

        fs::remove_all(dir / "pictures");
        fs::remove(LevelEnd::SharePath());
        if (!c.folderWorks) {
            std::ofstream(dir / "pictures") << "a file where the folder should be";
        }
        if (!c.cacheWorks) {
            fs::remove_all(dir / "cache");
            std::ofstream(dir / "cache") << "a file where the cache folder should be";
        }
        Open(c.run);
        if (c.duringClosing) Press("ContinueButton");
        platform::Log::TakeRecent();

        ASSERT_TRUE(platform::Ui::Click("ShareButton"));
        engine.Frame(kFrame);  // the press: the card replaces the result
        EXPECT_NE(Find("shareImage"), nullptr);
        EXPECT_NE(Find("shareMessage"), nullptr);
        // The result panel goes with the stars: nothing of the result peeks out round the card.
        for (const char* gone : {"level_stars", "panel", "score", "ShareButton", "NextButton", "QuitButton",
                                 "ReplayButton", "ContinueButton"})
            EXPECT_EQ(Find(gone), nullptr) << gone;
        EXPECT_EQ(Find("1(Clone)"), c.duringClosing ? Strips()[0] : nullptr)
            << "the result picture is hidden";
        EXPECT_THAT(Text("shareMessage"), ::testing::HasSubstr(std::to_string(*c.run.score)));

        RunFor(0.1f);  // the capture at the end of the frame, the answer a frame later
        const fs::path png = LevelEnd::SharePath();
        EXPECT_EQ(png.filename(), "shared img.png");
        EXPECT_EQ(png.parent_path(), dir / "cache");
        if (c.cacheWorks) {
            ASSERT_TRUE(fs::exists(png));
            const auto* card = Screen().shareImage->GetComponent<platform::RectTransform>();
            EXPECT_EQ(PngSize(png), std::make_pair(static_cast<int>(std::nearbyint(card->size().x)),
                                                   static_cast<int>(std::nearbyint(card->size().y))));
        }

        EXPECT_EQ(Find("shareImage"), nullptr);
        EXPECT_EQ(Find("shareMessage"), nullptr);
        EXPECT_EQ(ShownButtons(), c.buttonsAfter);
        EXPECT_NE(Find("level_stars"), nullptr);
        EXPECT_NE(Find("score"), nullptr);
        EXPECT_TRUE(Screen().bg->activeSelf());
        const bool shared = c.folderWorks && c.cacheWorks;
        const std::string app = shared ? (dir / "pictures").string() : "";
        EXPECT_THAT(platform::Log::TakeRecent(),
                    Contains("info: Share result: " + std::string(c.result) + ", selected app: " + app));
        // The desktop says where the picture went.
        EXPECT_THAT(Text("shareNotice"), ::testing::HasSubstr(shared ? app : "could not"));
        if (c.folderWorks) {
            const fs::path pictures = dir / "pictures";
            EXPECT_EQ(fs::exists(pictures) ? std::distance(fs::directory_iterator(pictures), {}) : 0,
                      shared ? 1 : 0);
        }
        if (!c.cacheWorks) fs::remove(dir / "cache");
    }
}

// Back pressed in the frame of the share: the screen is gone when the answer comes, which then
// touches nothing of it.
TEST_F(LevelEndScreen, AShareAnswerAfterLeavingFindsNothingToRestore) {
    Open({3, 4520, 4000, 2, 2});
    platform::Log::TakeRecent();
    ASSERT_TRUE(platform::Ui::Click("ShareButton"));
    EXPECT_TRUE(platform::Input::RaiseBackPressed());
    RunFor(0.1f);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "IntroScene");
    for (const std::string& line : platform::Log::TakeRecent())
        EXPECT_EQ(line.find("Share result"), std::string::npos) << line;
}

}  // namespace
}  // namespace zarvo
