// The atlas pages a scene may show are on the GPU before its first frame, and only those: what
// its sprites show, what it asked for while it was built (an animator's later frames, a cached
// template's pictures), and what an earlier visit had to load late.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx_render_fixture.h"
#include "platform/core/scene.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/atlas_textures.h"
#include "platform/resources/resources.h"
#include "support/fake_assets.h"
#include "support/page_file_bytes.h"

namespace gfxtest {
namespace {

using platform::Scene;

// Four pages of texels of distinct sizes, so the bytes held tell which pages are in; page 2 is
// narrower than page 3, so in page 3's storage it has texels beside it that are not its own.
// Then three pages of BC3 blocks: page 4 of page 1's size, pages 5 and 6 of page 3's.
constexpr int kPages = 7;
constexpr int kFirstOfBlocks = 4;
constexpr int kPageW[kPages] = {16, 16, 8, 32, 16, 32, 32};
constexpr int kPageH[kPages] = {8, 16, 32, 64, 16, 64, 64};

// Each page is one opaque colour but for a black first column (so that the column repeated
// beside a page shows whether it was taken from the page's last column), drawn whole by
// "Test/all<page>" at 8 texels a world unit.
constexpr Rgb kPageColour[kPages] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},    {255, 255, 0},
                                     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
constexpr float kWholePpu = 8;

class ScenePagesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        for (int page = 0; page < kPages; ++page) {
            platform::Image image;
            image.Resize(kPageW[page], kPageH[page]);
            for (int y = 0; y < kPageH[page]; ++y)
                for (int x = 0; x < kPageW[page]; ++x) {
                    const Rgb c = x == 0 ? Rgb{0, 0, 0} : kPageColour[page];
                    std::uint8_t* t = image.Pixel(x, y);
                    t[0] = static_cast<std::uint8_t>(c.r);
                    t[1] = static_cast<std::uint8_t>(c.g);
                    t[2] = static_cast<std::uint8_t>(c.b);
                    t[3] = 255;
                }
            assets_.Page(image);
            // In bands of 8 rows, so that a page back in storage it showed before reads only
            // the bands written over since.
            assets_.PageFile(page, page >= kFirstOfBlocks ? testsupport::BlockPageFileBytes(image, 8)
                                                          : testsupport::PageFileBytes(
                                                                image, platform::TexelOrder::BlueFirst, 8));
            assets_.Sprite({"Test/p" + std::to_string(page), page, 0, 0, 4, 4});
            assets_.Sprite({"Test/all" + std::to_string(page), page, 0, 0, kPageW[page], kPageH[page], 0.5f,
                            0.5f, kWholePpu});
        }
        assets_.WriteAtlas();
        platform::Resources::SetAssetDir(assets_.dir());
        // Whatever an earlier test left on the renderer goes with the first load here.
        Load([](Scene&) {});
        base_ = renderer->textureBytes();
    }
    void TearDown() override {
        platform::Resources::SetAssetDir(TestAssetDir());
        platform::Atlas::Load(TestAssetDir());
        RenderTest::TearDown();
    }

    // A registered scene of a fixed name (so a second load is a visit to the same scene), with
    // a main camera.
    void LoadNamed(const std::string& name, const std::function<void(Scene&)>& build) {
        platform::SceneManager::Register(name, [build](Scene& scene) {
            platform::Object& cam = scene.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetPosition({0, 0, -10});
            cam.AddComponent<platform::Camera>();
            build(scene);
        });
        platform::SceneManager::LoadScene(name);
        platform::SceneManager::ApplyPendingLoad();
    }
    std::size_t HeldPageBytes() const { return renderer->textureBytes() - base_; }
    // A byte a texel for blocks where the renderer keeps them, else four.
    std::size_t PageBytes(int page) const {
        const bool blocks = page >= kFirstOfBlocks && renderer->takesBlocks();
        return static_cast<std::size_t>(kPageW[page]) * kPageH[page] * (blocks ? 1 : 4);
    }

    // Each visit shows whole pages side by side, magnified; the texture bytes held tell whose
    // storage each page took.
    struct Visit {
        std::vector<int> pages;
        std::size_t held;
        const char* why;
    };
    void Ride(const std::vector<Visit>& visits) {
        for (const Visit& v : visits) {
            SCOPED_TRACE(v.why);
            LoadNamed("Storage" + std::to_string(++visit_), [&](Scene& scene) {
                for (int page : v.pages) {
                    const std::string name = "Test/all" + std::to_string(page);
                    platform::Object& o = scene.CreateObject(name);
                    o.transform().SetPosition({X(page), 0, 0});
                    o.AddComponent<platform::SpriteRenderer>().sprite = platform::Resources::LoadSprite(name);
                }
            });
            EXPECT_EQ(HeldPageBytes(), v.held);
            const platform::Image frame = Draw();
            for (int page : v.pages) {
                // Just inside the picture's right and bottom edges, where filtering reads past the
                // last texels: what lies beyond the page in larger storage must not show.
                const float right = X(page) + kPageW[page] / kWholePpu / 2 - 0.01f;
                const float bottom = -kPageH[page] / kWholePpu / 2 + 0.01f;
                EXPECT_TRUE(Near(At(frame, {right - 0.5f, -bottom}), kPageColour[page]))
                    << "page " << page << " top";
                EXPECT_TRUE(Near(At(frame, {right - 0.5f, 0}), kPageColour[page])) << "page " << page;
                EXPECT_TRUE(Near(At(frame, {right, 0}), kPageColour[page]))
                    << "page " << page << " right edge";
                EXPECT_TRUE(Near(At(frame, {right - 0.5f, bottom}), kPageColour[page]))
                    << "page " << page << " bottom";
                EXPECT_TRUE(Near(At(frame, {right, bottom}), kPageColour[page]))
                    << "page " << page << " corner";
            }
        }
    }
    // Where a page is shown on a visit: side by side, blocks where texels of their size are.
    static float X(int page) { return -4 + 2.5f * (page >= kFirstOfBlocks ? page - kFirstOfBlocks : page); }
    int visit_ = 0;

    testsupport::FakeAssets assets_{"scene-pages"};
    std::size_t base_ = 0;
};

void Show(Scene& scene, const char* sprite) {
    scene.CreateObject(sprite).AddComponent<platform::SpriteRenderer>().sprite =
        platform::Resources::LoadSprite(sprite);
}

TEST_F(ScenePagesTest, ALoadBringsInWhatTheSceneMayShowAndLetsTheRestGo) {
    // Shown: page 0; asked for but not shown yet (an animator's later frame): page 1.
    LoadNamed("PagesA", [](Scene& scene) {
        Show(scene, "Test/p0");
        platform::Resources::LoadSprite("Test/p1");
    });
    EXPECT_EQ(HeldPageBytes(), PageBytes(0) + PageBytes(1)) << "before any frame is drawn";

    // The next scene shows page 2 only: pages 0 and 1 are let go.
    LoadNamed("PagesB", [](Scene& scene) { Show(scene, "Test/p2"); });
    EXPECT_EQ(HeldPageBytes(), PageBytes(2));
    Draw();
    EXPECT_EQ(HeldPageBytes(), PageBytes(2)) << "its frame loads nothing more";
}

TEST_F(ScenePagesTest, ANewScreensPagesTakeTheStorageTheOldScreenLetGoWithinWhatItHeldOrTwiceThePage) {
    Ride({
        {{3}, PageBytes(3), "a first page of its own"},
        {{2}, PageBytes(3), "page 2 drawn from page 3's larger storage: no new memory"},
        {{1, 3},
         PageBytes(1) + PageBytes(3),
         "page 3 back in its own storage (over page 2's rows), page 1 new"},
        {{}, 0, "nothing shown, nothing kept"},
        {{3}, PageBytes(3), "page 3 again"},
        {{0, 2}, PageBytes(0) + PageBytes(2), "page 3's storage would waste more than it held beyond them"},
        {{1}, PageBytes(1), "page 1 new: neither storage fits it"},
        {{0, 2},
         PageBytes(1) + PageBytes(2),
         "page 0 in page 1's storage, twice its size, though the old screen held less than the new"},
        {{1}, PageBytes(1), "page 1 back in its storage, the rows page 0 wrote read again"},
    });
}

// Blocks take only block storage of exactly their size (nothing repeats past their edge), and
// texels never take block storage, nor blocks texel storage, whatever its size; a page of blocks
// back in storage of its size is drawn whole.
TEST_F(ScenePagesTest, PagesOfBlocksAndOfTexelsKeepToStorageOfTheirOwnKind) {
    if (!renderer->takesBlocks()) GTEST_SKIP() << "this GL samples no BC3 blocks: every page is texels";
    Ride({
        {{3}, PageBytes(3), "a first page of texels"},
        {{6},
         PageBytes(6),
         "blocks read for the first time, offered texel storage of their size, take their own"},
        {{4}, PageBytes(4), "a smaller page of blocks"},
        {{6}, PageBytes(6), "page 6 again"},
        {{4},
         PageBytes(4),
         "blocks do not take larger block storage, though it wastes no more than was held"},
        {{5}, PageBytes(5), "page 5 new"},
        {{6}, PageBytes(6), "blocks in page 5's storage of their size"},
        {{1}, PageBytes(1), "texels do not take block storage, though it wastes no more than was held"},
        {{3}, PageBytes(3), "page 3 again"},
        {{5}, PageBytes(5), "blocks do not take texel storage, larger though it is"},
        {{4, 1}, PageBytes(4) + PageBytes(1), "pages of both kinds side by side"},
    });
}

TEST_F(ScenePagesTest, ACachedTemplateBringsItsPagesIntoEveryLaterScene) {
    platform::Resources::RegisterTemplate("Prefabs/pagetest", "pagetest", [](platform::Template& t) {
        t.root().AddComponent<platform::SpriteRenderer>().sprite = platform::Resources::LoadSprite("Test/p3");
    });
    // Built once, in the first scene that spawns it.
    LoadNamed("SpawnerA", [](Scene&) { platform::Resources::LoadTemplate("Prefabs/pagetest"); });
    EXPECT_EQ(HeldPageBytes(), PageBytes(3));
    LoadNamed("Empty", [](Scene&) {});
    EXPECT_EQ(HeldPageBytes(), 0u);
    // Another scene gets the cached copy: its page comes in all the same.
    LoadNamed("SpawnerB", [](Scene& scene) {
        Show(scene, "Test/p0");
        platform::Resources::LoadTemplate("Prefabs/pagetest");
    });
    EXPECT_EQ(HeldPageBytes(), PageBytes(0) + PageBytes(3));
}

TEST_F(ScenePagesTest, ANumberedSetAskedForAgainBringsInItsPagesEachTime) {
    // An animator's images on pages 1 and 2, first asked for by one scene, then by another.
    LoadNamed("FramesA", [](Scene&) { platform::Resources::LoadSpriteSet("Test/p", 1, 2); });
    EXPECT_EQ(HeldPageBytes(), PageBytes(1) + PageBytes(2));
    LoadNamed("Empty", [](Scene&) {});
    EXPECT_EQ(HeldPageBytes(), 0u);
    LoadNamed("FramesB", [](Scene&) { platform::Resources::LoadSpriteSet("Test/p", 1, 2); });
    EXPECT_EQ(HeldPageBytes(), PageBytes(1) + PageBytes(2));
}

TEST_F(ScenePagesTest, APageAFrameHadToLoadLateComesInWithTheNextVisit) {
    const platform::Sprite* late = platform::Resources::LoadSprite("Test/p2");
    platform::SpriteRenderer* shown = nullptr;
    const auto build = [&](Scene& scene) {
        Show(scene, "Test/p0");
        // A sprite handed over after the load, as a behaviour's Start might.
        platform::Object& o = scene.CreateObject("late");
        shown = &o.AddComponent<platform::SpriteRenderer>();
    };
    LoadNamed("Visited", build);
    EXPECT_EQ(HeldPageBytes(), PageBytes(0));
    shown->sprite = late;
    Draw();
    EXPECT_EQ(HeldPageBytes(), PageBytes(0) + PageBytes(2)) << "the frame loaded it";

    LoadNamed("Elsewhere", [](Scene&) {});
    LoadNamed("Visited", build);
    EXPECT_EQ(HeldPageBytes(), PageBytes(0) + PageBytes(2)) << "in before the first frame this time";
}

}  // namespace
}  // namespace gfxtest
