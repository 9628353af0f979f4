// The backdrop repeater: two named copies per layer that leapfrog ahead of the camera, and the
// parallax drag of far layers. A one-sprite atlas fixes the layer's width.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "run/background_loop.h"
#include "support/engine_fixture.h"
#include "support/fake_assets.h"

namespace zarvo {
namespace {

constexpr float kFrame = 0.02f;
constexpr float kLayerWidth = 40;  // 4000 texels at 100 per unit
constexpr float kChoke = 0.5f;

class Backdrop : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets.Page(4000, 1000);
        assets.Sprite({.name = "Backdrops/test/street", .w = 4000, .h = 1000}).WriteAtlas();
        platform::EngineOptions options;
        options.assetsDir = assets.dir();
        StartEngine(options);
        platform::SceneManager::Register("BackdropTestScene", [](platform::Scene& scene) {
            platform::Object& cam = scene.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetPosition({0, 0, -10});
            cam.AddComponent<platform::Camera>();
            auto& loop = cam.AddComponent<BackgroundLoop>();
            loop.choke = kChoke;
            for (auto [name, z] : {std::pair{"street", 0.0f}, std::pair{"skyline", 20.0f}}) {
                platform::Object& layer = scene.CreateObject(name);
                layer.transform().SetPosition({0, 1, z});
                layer.AddComponent<platform::SpriteRenderer>().sprite =
                    platform::Resources::LoadSprite("Backdrops/test/street");
                loop.levels.push_back(&layer);
            }
        });
        platform::SceneManager::LoadScene("BackdropTestScene");
        Frames(2, kFrame);
    }
    platform::Transform& Layer(const char* name) { return platform::Find(name)->transform(); }
    void MoveCamera(float x) {
        platform::Camera::main()->transform().SetPosition({x, 0, -10});
        Frame(kFrame);
    }

    testsupport::FakeAssets assets{"backdrop"};
};

TEST_F(Backdrop, EachLayerBecomesTwoNamedCopiesWidthMinusChokeApart) {
    platform::Transform& street = Layer("street");
    ASSERT_EQ(street.childCount(), 2);
    EXPECT_EQ(street.GetChild(0)->object().name, "street0");
    EXPECT_EQ(street.GetChild(1)->object().name, "street1");
    EXPECT_NEAR(street.GetChild(0)->position().x, 0, 1e-4f);
    EXPECT_NEAR(street.GetChild(1)->position().x, kLayerWidth - kChoke, 1e-4f);
    EXPECT_EQ(street.object().GetComponent<platform::SpriteRenderer>(), nullptr);
    EXPECT_EQ(platform::Find("street(Clone)"), nullptr);
}

// The spare each layer is copied from goes only at the frame's end: that frame, the scene's
// first, must not draw it over the copies.
TEST_F(Backdrop, TheFirstFrameDrawsOnlyTheCopies) {
    // Read while the frame is drawn: after it, the spare's renderer is gone.
    std::vector<std::string> drawn;
    engine.renderer().AddWorldPass([&drawn](platform::Renderer& r, platform::Scene&) {
        drawn.clear();
        for (const platform::DrawItem& item : r.lastDrawList().world())
            if (item.sprite) drawn.push_back(item.sprite->object().name);
    });
    platform::SceneManager::LoadScene("BackdropTestScene");
    Frame(kFrame);  // the load happens at this frame's end
    Frame(kFrame);
    EXPECT_THAT(drawn, ::testing::UnorderedElementsAre("street0", "street1", "skyline0", "skyline1"));
}

TEST_F(Backdrop, CopiesLeapfrogKeepingTheirNamesAndChoke) {
    platform::Transform& street = Layer("street");
    const float front = street.GetChild(1)->position().x;
    // One unit short of the front copy's centre nothing moves; past it the back copy jumps ahead.
    MoveCamera(front - 1.5f);
    EXPECT_EQ(street.GetChild(0)->object().name, "street0");
    MoveCamera(front - 0.5f);
    EXPECT_EQ(street.GetChild(0)->object().name, "street1");
    EXPECT_EQ(street.GetChild(1)->object().name, "street0");
    const float gap = street.GetChild(1)->position().x - street.GetChild(0)->position().x;
    EXPECT_NEAR(gap, kLayerWidth - 2 * kChoke, 1e-3f);
    // Riding back far enough brings the front copy round behind again.
    MoveCamera(street.GetChild(0)->position().x - (kLayerWidth / 2 - kChoke) - 2);
    EXPECT_EQ(street.GetChild(0)->object().name, "street0");
}

TEST_F(Backdrop, FarLayersRideAlongWithTheCamera) {
    // A layer at z 20 behind a camera at z -10 moves half the camera's travel; the street stays.
    const float street = Layer("street").position().x;
    const float skyline = Layer("skyline").position().x;
    MoveCamera(4);
    EXPECT_NEAR(Layer("street").position().x, street, 1e-4f);
    EXPECT_NEAR(Layer("skyline").position().x, skyline + 2, 1e-4f);
}

}  // namespace
}  // namespace zarvo
