#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/motion_smoothing.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace {

using platform::Camera;
using platform::Object;
using platform::Scene;
using platform::SceneManager;
using platform::Screen;
using platform::Vec3;

constexpr float kTolerance = 1e-3f;
// 1920x1080 with size 5: the view is 10 units high and 10 * 16 / 9 wide.
constexpr float kHalfWidth = 5.0f * 16.0f / 9.0f;

class GfxCameraTest : public testsupport::EngineTest {
protected:
    static Camera& AddCamera(Scene& scene, Vec3 at, const char* tag = "MainCamera") {
        Object& o = scene.CreateObject("Main Camera");
        o.tag = tag;
        o.transform().SetPosition(at);
        return o.AddComponent<Camera>();
    }
};

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

TEST_F(GfxCameraTest, ConversionsForACameraAtZeroAndAtOneHundred) {
    struct Case {
        float cameraX;
        Vec3 screen;    // pixels from the bottom-left, z = depth
        Vec3 world;     // expected ScreenToWorldPoint
        Vec3 viewport;  // the same point as a viewport fraction
    } cases[] = {
        // The top-right corner at depth 0 sits at the camera's z: the view's half size.
        {0, {1920, 1080, 0}, {kHalfWidth, 5, -10}, {1, 1, 0}},
        {0, {0, 0, 0}, {-kHalfWidth, -5, -10}, {0, 0, 0}},
        {0, {960, 540, 10}, {0, 0, 0}, {0.5f, 0.5f, 10}},
        {0, {480, 270, 10}, {-kHalfWidth / 2, -2.5f, 0}, {0.25f, 0.25f, 10}},
        // At x 100 only x moves: the same pixels are 100 units to the right.
        {100, {1920, 1080, 0}, {100 + kHalfWidth, 5, -10}, {1, 1, 0}},
        {100, {0, 0, 0}, {100 - kHalfWidth, -5, -10}, {0, 0, 0}},
        {100, {960, 540, 10}, {100, 0, 0}, {0.5f, 0.5f, 10}},
    };
    for (const Case& c : cases) {
        LoadScene([&](Scene& scene) { AddCamera(scene, {c.cameraX, 0, -10}); });
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        const std::string what = "camera x " + std::to_string(c.cameraX) + ", pixel (" +
                                 std::to_string(c.screen.x) + ", " + std::to_string(c.screen.y) + ")";
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, what + " to world");
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, what + " viewport to world");
        // Back to the screen: the pixel again, z the distance in front of the camera.
        const Vec3 back = cam->WorldToScreenPoint(c.world);
        ExpectNear(back, {c.screen.x, c.screen.y, c.world.z + 10}, what + " back to the screen");
    }
}

TEST_F(GfxCameraTest, OrthographicSizeAndScreenShapeSetTheView) {
    LoadScene([](Scene& scene) { AddCamera(scene, {0, 0, -10}).orthographicSize = 2.5f; });
    ExpectNear(Camera::main()->ViewportToWorldPoint({1, 1, 0}), {2.5f * 16 / 9, 2.5f, -10}, "size 2.5");
    // A 4:3 screen narrows the view.
    Screen::Configure(1024, 768, 1);
    ExpectNear(Camera::main()->ViewportToWorldPoint({1, 1, 0}), {2.5f * 4 / 3, 2.5f, -10}, "4:3");
    EXPECT_EQ(Screen::safeArea().width, 1024);
    // Nonsense sizes fall back to the default screen.
    Screen::Configure(0, -5, 0);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::dpiScale(), 1);
}

TEST_F(GfxCameraTest, MainIsTheFirstEnabledActiveCameraTaggedMainCamera) {
    LoadScene([](Scene& scene) {
        AddCamera(scene, {1, 0, -10}, "Untagged");
        AddCamera(scene, {2, 0, -10}).SetEnabled(false);
        Object& off = AddCamera(scene, {3, 0, -10}).object();
        off.SetActive(false);
        AddCamera(scene, {4, 0, -10});
        AddCamera(scene, {5, 0, -10});
    });
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->transform().position().x, 4);
    LoadScene([](Scene&) {});
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(GfxCameraTest, SpriteSizeBoundsAndVisibility) {
    platform::Sprite sprite;
    sprite.w = 200;
    sprite.h = 100;
    sprite.pixelsPerUnit = 100;
    sprite.pivot = {0.25f, 0};
    LoadScene([](Scene& scene) { AddCamera(scene, {0, 0, -10}); });
    Scene& scene = SceneManager::ActiveScene();
    Object& o = scene.CreateObject("car");
    auto& r = o.AddComponent<platform::SpriteRenderer>();
    EXPECT_EQ(r.size().x, 0) << "no sprite, no size";
    EXPECT_FALSE(r.isVisible());
    r.sprite = &sprite;
    EXPECT_EQ(r.size().x, 2);
    EXPECT_EQ(r.size().y, 1);

    struct Case {
        const char* what;
        Vec3 position;
        Vec3 scale;
        float rotation;
        bool flipX;
        Vec3 min, max;
    } cases[] = {
        // The pivot a quarter from the left and on the bottom edge.
        {"plain", {1, 1, 0}, {1, 1, 1}, 0, false, {0.5f, 1, 0}, {2.5f, 2, 0}},
        {"scaled", {0, 0, 0}, {2, 3, 1}, 0, false, {-1, 0, 0}, {3, 3, 0}},
        // A quarter turn: x runs up, y runs left.
        {"turned", {0, 0, 0}, {1, 1, 1}, 90, false, {-1, -0.5f, 0}, {0, 1.5f, 0}},
        // Mirrored about the pivot: three quarters now lie to its left.
        {"flipped", {0, 0, 0}, {1, 1, 1}, 0, true, {-1.5f, 0, 0}, {0.5f, 1, 0}},
        {"mirrored by scale", {0, 0, 0}, {-1, 1, 1}, 0, false, {-1.5f, 0, 0}, {0.5f, 1, 0}},
    };
    for (const Case& c : cases) {
        o.transform().SetPosition(c.position);
        o.transform().SetLocalScale(c.scale);
        o.transform().SetRotation(c.rotation);
        r.flipX = c.flipX;
        const platform::Bounds b = r.bounds();
        ExpectNear(b.Min(), c.min, std::string(c.what) + " min");
        ExpectNear(b.Max(), c.max, std::string(c.what) + " max");
    }

    o.transform().SetRotation(0);
    o.transform().SetLocalScale({1, 1, 1});
    r.flipX = false;
    struct Seen {
        Vec3 position;
        bool visible;
    } seen[] = {
        {{0, 0, 0}, true},
        {{kHalfWidth + 0.4f, 0, 0}, true},   // its left part reaches into the view
        {{kHalfWidth + 0.6f, 0, 0}, false},  // wholly right of the view
        {{0, -6.5f, 0}, false},              // below it
        {{-kHalfWidth - 1.4f, 0, 0}, true},  // its right part reaches in
    };
    for (const Seen& s : seen) {
        o.transform().SetPosition(s.position);
        EXPECT_EQ(r.isVisible(), s.visible) << s.position.x << ", " << s.position.y;
    }
    o.transform().SetPosition({0, 0, 0});
    r.SetEnabled(false);
    EXPECT_FALSE(r.isVisible()) << "a disabled renderer is not seen";
    r.SetEnabled(true);
    // The camera moves to x 100: the sprite at 0 is left behind.
    Camera::main()->transform().SetPosition({100, 0, -10});
    EXPECT_FALSE(r.isVisible());
    o.transform().SetPosition({100, 0, 0});
    EXPECT_TRUE(r.isVisible());
}

TEST_F(GfxCameraTest, StepBlendingFollowsOnlyWhatTheStepsMoved) {
    Scene& scene = LoadScene([](Scene& s) {
        s.CreateObject("stepped");
        s.CreateObject("updated");
        s.CreateObject("wrapped");
        s.CreateObject("still");
        s.CreateObject("settled");
    });
    Object* stepped = scene.Find("stepped");
    Object* updated = scene.Find("updated");
    Object* wrapped = scene.Find("wrapped");
    Object* settled = scene.Find("settled");
    using platform::MotionSmoothing;
    MotionSmoothing::Reset();
    MotionSmoothing::RecordStep(scene);
    // Moved in an Update between two steps (a layer put on its next whole pixel), then left there.
    settled->transform().SetPosition({0.01f, 0, 0});
    MotionSmoothing::BeginSteps(scene);
    stepped->transform().SetPosition({0.4f, 0.2f, 0});
    updated->transform().SetPosition({0.4f, 0, 0});
    wrapped->transform().SetPosition({-30, 0, 0});  // a road layer jumping back a whole width
    MotionSmoothing::RecordStep(scene);
    Object& late = scene.CreateObject("late");
    updated->transform().SetPosition({0.5f, 0, 0});  // moved again after the step, in Update

    MotionSmoothing::SetBlend(0.5f);
    ExpectNear(MotionSmoothing::DrawPosition(*stepped), {0.2f, 0.1f, 0}, "halfway between the steps");
    ExpectNear(MotionSmoothing::DrawPosition(*updated), {0.5f, 0, 0}, "moved since the step: as it is");
    ExpectNear(MotionSmoothing::DrawPosition(*wrapped), {-30, 0, 0}, "a jump is not blended");
    ExpectNear(MotionSmoothing::DrawOffset(*scene.Find("still")), {0, 0, 0}, "still");
    ExpectNear(MotionSmoothing::DrawOffset(late), {0, 0, 0}, "made after the last step");
    ExpectNear(MotionSmoothing::DrawPosition(*settled), {0.01f, 0, 0}, "moved before the step, not by it");
    MotionSmoothing::SetBlend(7);
    ExpectNear(MotionSmoothing::DrawPosition(*stepped), {0.4f, 0.2f, 0}, "blend clamps at the newest step");
    MotionSmoothing::SetBlend(0);
    MotionSmoothing::SetEnabled(false);
    ExpectNear(MotionSmoothing::DrawPosition(*stepped), {0.4f, 0.2f, 0}, "smoothing off");
    MotionSmoothing::SetEnabled(true);
    ExpectNear(MotionSmoothing::DrawPosition(*stepped), {0, 0, 0}, "blend 0 is the step before");
}

}  // namespace
