// The atlas pages a scene may show are on the GPU before its first frame, and only those: what
// its sprites show, what it asked for while it was built (an animator's later frames, a cached
// template's pictures), and what an earlier visit had to load late.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gfx_render_fixture.h"
#include "platform/core/scene.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/atlas_textures.h"
#include "platform/resources/resources.h"
#include "support/fake_assets.h"

namespace gfxtest {
namespace {

using platform::Scene;

// Four pages of distinct heights, so the bytes held tell which pages are in.
constexpr int kPageW = 16;
constexpr int kPageH[4] = {8, 16, 32, 64};

std::size_t PageBytes(int page) {
    return static_cast<std::size_t>(kPageW) * kPageH[page] * 4;
}

class ScenePagesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        for (int page = 0; page < 4; ++page) {
            platform::Image image;
            image.Resize(kPageW, kPageH[page]);
            assets_.Page(image);
            assets_.Sprite({"Test/p" + std::to_string(page), page, 0, 0, 4, 4});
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
