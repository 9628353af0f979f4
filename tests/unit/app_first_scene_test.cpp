// The scene the engine builds as it starts, before its window and GL come up: the atlas pages
// it shows are on the GPU when Init returns (read while the renderer came up) and the rest it
// asked for come in once its first frame is drawn, none late; its canvases are laid out and it
// starts on the first frame, as a scene loaded later would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/gfx/texture.h"
#include "platform/resources/atlas_textures.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"
#include "support/fake_assets.h"

namespace platform {
namespace {

constexpr int kScreenW = 160;  // pixels
constexpr int kScreenH = 90;
// Pages of distinct heights, so the bytes held tell which pages are in.
constexpr int kPageW = 16;
constexpr int kPageH[3] = {8, 16, 32};

std::size_t PageBytes(int page) {
    return static_cast<std::size_t>(kPageW) * kPageH[page] * 4;
}

std::vector<std::string>& Started() {
    static std::vector<std::string> started;
    return started;
}

class StartWitness : public Cloneable<StartWitness, Behaviour> {
public:
    void Start() override { Started().push_back(object().name); }
    ZARVO_TYPE_NAME(StartWitness)
};

class FirstScene : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Started().clear();
        for (int page = 0; page < 3; ++page) {
            Image image;
            image.Resize(kPageW, kPageH[page]);
            assets_.Page(image);
            assets_.Sprite({"Test/p" + std::to_string(page), page, 0, 0, 4, 4});
        }
        assets_.WriteAtlas();
        SceneManager::Register("FirstEmpty", [](Scene& scene) { Camera(scene); });
        // Shows page 0, asks for page 1 (an animator's later frame), never names page 2.
        SceneManager::Register("FirstPages", [](Scene& scene) {
            Camera(scene);
            scene.CreateObject("shown").AddComponent<SpriteRenderer>().sprite =
                Resources::LoadSprite("Test/p0");
            Resources::LoadSprite("Test/p1");
            Object& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            canvas.AddComponent<RectTransform>();
            Object& corner = scene.CreateObject("corner", &canvas);
            auto& rt = corner.AddComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
            corner.AddComponent<StartWitness>();
        });
    }

    static void Camera(Scene& scene) {
        Object& cam = scene.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<platform::Camera>();
    }

    EngineOptions Options(RendererKind kind, const std::string& firstScene) const {
        EngineOptions options;
        options.renderer = kind;
        options.screenWidth = kScreenW;
        options.screenHeight = kScreenH;
        options.vsync = false;
        options.assetsDir = assets_.dir();
        options.firstScene = firstScene;
        return options;
    }

    testsupport::FakeAssets assets_{"first-scene"};
};

TEST_F(FirstScene, ThePagesItShowsAreOnTheGpuWhenTheEngineHasStartedAndTheRestAfterItsFirstFrame) {
    // What an engine holds with nothing on its first scene.
    StartEngine(Options(RendererKind::GlHeadless, "FirstEmpty"));
    const std::size_t base = engine.renderer().textureBytes();
    engine.Shutdown();

    StartEngine(Options(RendererKind::GlHeadless, "FirstPages"));
    EXPECT_EQ(engine.renderer().textureBytes() - base, PageBytes(0)) << "the page it shows";
    engine.Frame(engine.frameSeconds());
    EXPECT_EQ(engine.renderer().textureBytes() - base, PageBytes(0)) << "its first frame loads no page late";
    engine.Frame(engine.frameSeconds());
    EXPECT_EQ(engine.renderer().textureBytes() - base, PageBytes(0) + PageBytes(1))
        << "the page it asked for comes in before the second frame, and page 2 never";
}

TEST_F(FirstScene, APageItAskedForIsDrawnWithItsFirstFrameWhenThatFrameShowsIt) {
    // The sprite changes to the page it only asked for before the first frame draws it.
    SceneManager::Register("FirstSwitch", [](Scene& scene) {
        Camera(scene);
        auto& shown = scene.CreateObject("shown").AddComponent<SpriteRenderer>();
        shown.sprite = Resources::LoadSprite("Test/p0");
        Resources::LoadSprite("Test/p1");
    });
    StartEngine(Options(RendererKind::GlHeadless, "FirstEmpty"));
    const std::size_t base = engine.renderer().textureBytes();
    engine.Shutdown();

    StartEngine(Options(RendererKind::GlHeadless, "FirstSwitch"));
    SceneManager::ActiveScene().Find("shown")->GetComponent<SpriteRenderer>()->sprite =
        Resources::LoadSprite("Test/p1");
    engine.Frame(engine.frameSeconds());
    EXPECT_EQ(engine.renderer().textureBytes() - base, PageBytes(0) + PageBytes(1)) << "drawn with its page";
    engine.Frame(engine.frameSeconds());
    EXPECT_EQ(engine.renderer().textureBytes() - base, PageBytes(0) + PageBytes(1)) << "and uploaded once";
}

// A run that ends, or leaves the scene, before the second frame: the pages its first frame did
// not draw are still with the read-ahead worker then.
TEST_F(FirstScene, ThePagesStillReadingAfterItsFirstFrameGoWhenTheRunOrTheSceneEnds) {
    StartEngine(Options(RendererKind::GlHeadless, "FirstEmpty"));
    const std::size_t base = engine.renderer().textureBytes();
    engine.Shutdown();

    // A one-frame run (a scripted screenshot, a window closed at once).
    StartEngine(Options(RendererKind::GlHeadless, "FirstPages"));
    engine.Frame(engine.frameSeconds());
    ASSERT_TRUE(AtlasTextures::Instance().readingAhead()) << "page 1 waits for the second frame";
    engine.Shutdown();
    EXPECT_FALSE(AtlasTextures::Instance().readingAhead()) << "the worker outlived the engine";

    // The next scene after the first frame: only its own pages come in, all during its load.
    SceneManager::Register("SecondPages", [](Scene& scene) {
        Camera(scene);
        scene.CreateObject("shown").AddComponent<SpriteRenderer>().sprite = Resources::LoadSprite("Test/p2");
    });
    StartEngine(Options(RendererKind::GlHeadless, "FirstPages"));
    engine.Frame(engine.frameSeconds());
    ASSERT_TRUE(AtlasTextures::Instance().readingAhead());
    SceneManager::LoadScene("SecondPages");
    SceneManager::ApplyPendingLoad();
    EXPECT_FALSE(AtlasTextures::Instance().readingAhead()) << "the first scene's pages outlived it";
    EXPECT_EQ(engine.renderer().textureBytes() - base, PageBytes(2))
        << "its page, and the first scene's gone";
    engine.Frame(engine.frameSeconds());
    engine.Frame(engine.frameSeconds());
    EXPECT_EQ(engine.renderer().textureBytes() - base, PageBytes(2))
        << "no page loaded late, and none of the first scene's after it went";
}

TEST_F(FirstScene, IsLaidOutBeforeItsFirstFrameAndStartsThere) {
    for (RendererKind kind : {RendererKind::Null, RendererKind::GlHeadless}) {
        SCOPED_TRACE(kind == RendererKind::Null ? "null renderer" : "offscreen GL");
        Started().clear();
        StartEngine(Options(kind, "FirstPages"));
        EXPECT_EQ(SceneManager::ActiveScene().name(), "FirstPages");
        Object* corner = SceneManager::ActiveScene().Find("corner");
        ASSERT_NE(corner, nullptr);
        // The canvas's top-right corner: where the layout after a load puts it.
        EXPECT_FLOAT_EQ(corner->transform().position().x, kScreenW);
        EXPECT_FLOAT_EQ(corner->transform().position().y, kScreenH);
        EXPECT_TRUE(Started().empty()) << "Start waits for the first frame";
        engine.Frame(engine.frameSeconds());
        EXPECT_EQ(Started(), std::vector<std::string>{"corner"});
        engine.Shutdown();
    }
}

}  // namespace
}  // namespace platform
