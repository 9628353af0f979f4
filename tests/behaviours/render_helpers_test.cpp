// The drawing helpers: what the blend modes write into a material, and the small scene helpers
// (view size, scaling to it, meshes from sprites, removing components, the pointer over the UI).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/app/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "render/blend_modes.h"
#include "render/delete_component.h"
#include "render/scale_divider.h"
#include "render/screen_size.h"
#include "render/sprite_mesh_extractor.h"
#include "render/ui_hover_listener.h"
#include "support/engine_fixture.h"

namespace zarvo {
namespace {

using Mode = BlendModes::BlendModeOption;
using platform::Material;
using platform::Object;
using platform::Scene;

constexpr float kFrame = 0.02f;

// One pass as the material holds it: operation, source and destination factor codes.
struct Pass {
    int op, src, dst;
    friend bool operator==(const Pass&, const Pass&) = default;
};
constexpr Pass kNeutral{0, 0, 1};

Pass PassOf(const Material& m, int n) {
    const std::string k = std::to_string(n);
    // Every row writes the same factors for alpha as for colour.
    EXPECT_EQ(m.GetFloat("_BlendSrcAlpha" + k, -1), m.GetFloat("_BlendSrc" + k, -2)) << "pass " << n;
    EXPECT_EQ(m.GetFloat("_BlendDstAlpha" + k, -1), m.GetFloat("_BlendDst" + k, -2)) << "pass " << n;
    return {static_cast<int>(m.GetFloat("_BlendOp" + k, -1)),
            static_cast<int>(m.GetFloat("_BlendSrc" + k, -1)),
            static_cast<int>(m.GetFloat("_BlendDst" + k, -1))};
}

class RenderHelpers : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::EngineOptions options;
        options.assetsDir = ZARVO_ASSET_DIR;
        StartEngine(options);
    }

    // Builds and loads a scene with a main camera of the given size at (x, y), then starts it.
    Scene& Load(const std::function<void(Scene&)>& build, float cameraSize = 5, platform::Vec2 at = {0, 0}) {
        static int count = 0;
        const std::string name = "RenderHelpers" + std::to_string(++count);
        platform::SceneManager::Register(name, [=](Scene& scene) {
            Object& cam = scene.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetPosition({at.x, at.y, -10});
            cam.AddComponent<platform::Camera>().orthographicSize = cameraSize;
            build(scene);
        });
        platform::SceneManager::LoadScene(name);
        engine.Frame(kFrame);
        engine.Frame(kFrame);
        return platform::SceneManager::ActiveScene();
    }
};

// Inputs: each mode. Expected: its two passes (op, source, destination), "_BlendMode" and the
// keywords, written into the renderer's own copy of the material with the blending shader.
TEST_F(RenderHelpers, BlendModesWriteEachModesPasses) {
    struct Case {
        Mode mode;
        Pass first, second;
    };
    // Codes: 0 add, 3 minimum, 4 maximum; 0 zero, 1 one, 2 destination colour, 5 source alpha,
    // 6 one minus source colour, 10 one minus source alpha.
    const Case cases[] = {
        {Mode::Blend, {0, 5, 10}, kNeutral},      {Mode::Darken, {3, 1, 1}, kNeutral},
        {Mode::Multiply, {0, 2, 10}, kNeutral},   {Mode::ColorBurn, {0, 1, 6}, kNeutral},
        {Mode::LinearBurn, {0, 1, 1}, kNeutral},  {Mode::Lighten, {4, 1, 1}, kNeutral},
        {Mode::Screen, {0, 1, 6}, kNeutral},      {Mode::ColorDodge, {0, 2, 0}, kNeutral},
        {Mode::LinearDodge, {0, 5, 1}, kNeutral}, {Mode::Overlay, {0, 2, 2}, {0, 2, 0}},
        {Mode::SoftLight, {0, 2, 2}, {0, 2, 0}},  {Mode::HardLight, {0, 1, 1}, {0, 2, 0}},
        {Mode::VividLight, {0, 2, 0}, {0, 1, 6}}, {Mode::LinearLight, {0, 1, 1}, kNeutral},
    };
    BlendModes* blend = nullptr;
    platform::SpriteRenderer* renderer = nullptr;
    Load([&](Scene& scene) {
        Object& o = scene.CreateObject("light");
        renderer = &o.AddComponent<platform::SpriteRenderer>();
        renderer->material().EnableKeyword("_ALPHATEST_ON");
        renderer->material().EnableKeyword("_ALPHAPREMULTIPLY_ON");
        blend = &o.AddComponent<BlendModes>();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        blend->blendModeOption = c.mode;
        engine.Frame(kFrame);  // a change shows at the next frame
        const Material& m = renderer->sharedMaterial();
        EXPECT_EQ(m.shader, "Custom/Blend");
        EXPECT_EQ(PassOf(m, 1), c.first);
        EXPECT_EQ(PassOf(m, 2), c.second);
        EXPECT_EQ(m.GetFloat("_BlendMode", -1), static_cast<float>(c.mode));
        EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
        EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
        EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    }
}

TEST_F(RenderHelpers, ScreenAndColorBurnDifferOnlyInTheirHint) {
    Material screen, burn;
    BlendModes::Apply(screen, Mode::Screen, BlendModes::kBlendShader);
    BlendModes::Apply(burn, Mode::ColorBurn, BlendModes::kBlendShader);
    EXPECT_EQ(screen.GetFloat("_BlendMode"), 6);
    EXPECT_EQ(burn.GetFloat("_BlendMode"), 3);
    screen.SetFloat("_BlendMode", 0);
    burn.SetFloat("_BlendMode", 0);
    EXPECT_EQ(screen.floats(), burn.floats());
    EXPECT_EQ(screen.keywords(), burn.keywords());
}

TEST_F(RenderHelpers, AValueOutsideTheModesKeepsTheFirstPass) {
    // Overlay leaves a second pass behind; 14 then makes it neutral but keeps Overlay's first.
    Material m;
    BlendModes::Apply(m, Mode::Overlay, BlendModes::kBlendShader);
    BlendModes::Apply(m, static_cast<Mode>(14), BlendModes::kBlendShader);
    EXPECT_EQ(PassOf(m, 1), (Pass{0, 2, 2}));
    EXPECT_EQ(PassOf(m, 2), kNeutral);
    EXPECT_EQ(m.GetFloat("_BlendMode"), 14);
    // On a fresh material the first pass is simply not written.
    Material fresh;
    BlendModes::Apply(fresh, static_cast<Mode>(14), BlendModes::kBlendShader);
    EXPECT_FALSE(fresh.HasFloat("_BlendOp1"));
    EXPECT_EQ(PassOf(fresh, 2), kNeutral);
}

TEST_F(RenderHelpers, BlendModesFollowAChangeOfShaderAndDoNothingWithoutARenderer) {
    platform::SpriteRenderer* renderer = nullptr;
    BlendModes* blend = nullptr;
    Object* bare = nullptr;
    Load([&](Scene& scene) {
        Object& o = scene.CreateObject("light");
        renderer = &o.AddComponent<platform::SpriteRenderer>();
        blend = &o.AddComponent<BlendModes>();
        bare = &scene.CreateObject("bare");
        bare->AddComponent<BlendModes>().blendModeOption = Mode::Screen;
    });
    blend->shader = "Custom/OtherBlend";
    engine.Frame(kFrame);
    EXPECT_EQ(renderer->sharedMaterial().shader, "Custom/OtherBlend");
    EXPECT_EQ(bare->GetComponent<platform::SpriteRenderer>(), nullptr);
    EXPECT_TRUE(bare->GetComponent<BlendModes>()->enabled());
}

TEST_F(RenderHelpers, ViewSizeAndScalingToItsWidth) {
    // A view 10.0125 units high on the 16:9 screen is 17.8 wide.
    const float size = 17.8f / 2 * 9 / 16;
    Object* scaled = nullptr;
    Load(
        [&](Scene& scene) {
            scaled = &scene.CreateObject("road");
            scaled->transform().SetLocalScale({2, 3, 4});
            scaled->AddComponent<ScaleDivider>();
        },
        size);
    EXPECT_NEAR(ScreenSize::GetScreenToWorldWidth(), 17.8f, 1e-4f);
    EXPECT_NEAR(ScreenSize::GetScreenToWorldHeight(), 2 * size, 1e-4f);
    const platform::Vec3 s = scaled->transform().localScale();
    EXPECT_NEAR(s.x, 17.8f, 1e-4f);
    EXPECT_NEAR(s.y, 17.8f, 1e-4f);
    EXPECT_NEAR(s.z, 17.8f, 1e-4f);

    // Away from the origin the corner's coordinates no longer measure the view.
    Load([](Scene&) {}, 5, {10, 2});
    EXPECT_NEAR(ScreenSize::GetScreenToWorldWidth(), 2 * (10 + 5 * 16.0f / 9), 1e-3f);
    EXPECT_NEAR(ScreenSize::GetScreenToWorldHeight(), 2 * (2 + 5), 1e-4f);
}

TEST_F(RenderHelpers, MeshFromSpriteFollowsItsOutline) {
    const platform::Sprite* sprite = platform::Resources::LoadSprite("UI/home");
    ASSERT_NE(sprite, nullptr);
    SpriteMeshExtractor extractor;
    extractor._vertices.push_back({9, 9, 9});  // left from an earlier call
    const std::shared_ptr<platform::Mesh> mesh = extractor.meshFromSprite(*sprite);
    ASSERT_EQ(mesh->vertices.size(), sprite->vertices().size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        EXPECT_EQ(mesh->vertices[i].x, sprite->vertices()[i].x);
        EXPECT_EQ(mesh->vertices[i].y, sprite->vertices()[i].y);
        EXPECT_EQ(mesh->vertices[i].z, 0);
        EXPECT_EQ(mesh->uv[i].x, sprite->uv()[i].x);
        EXPECT_EQ(mesh->uv[i].y, sprite->uv()[i].y);
    }
    EXPECT_EQ(extractor._vertices.size(), mesh->vertices.size());
    const std::vector<std::uint16_t> indices = sprite->triangles();
    const std::vector<int> triangles(indices.begin(), indices.end());
    EXPECT_EQ(mesh->triangles, triangles);
    EXPECT_TRUE(mesh->IsValid());
    // 116 texels at 90 to the unit, about the centre.
    EXPECT_NEAR(mesh->bounds.extents.x, 116 / 90.0f / 2, 1e-5f);
    EXPECT_NEAR(mesh->bounds.center.x, 0, 1e-5f);
    // Each call makes a mesh of its own.
    EXPECT_NE(extractor.meshFromSprite(*sprite), mesh);
}

TEST_F(RenderHelpers, DeleteComponentRemovesItsTargetAndItself) {
    Object* withTarget = nullptr;
    Object* alone = nullptr;
    Object* other = nullptr;
    Load([&](Scene& scene) {
        other = &scene.CreateObject("other");
        auto& collider = other->AddComponent<platform::SpriteRenderer>();
        withTarget = &scene.CreateObject("cleaner");
        withTarget->AddComponent<platform::SpriteRenderer>();
        withTarget->AddComponent<DeleteComponent>().componentReference = &collider;
        alone = &scene.CreateObject("alone");
        alone->AddComponent<platform::SpriteRenderer>();
        alone->AddComponent<DeleteComponent>();
    });
    EXPECT_EQ(other->GetComponent<platform::SpriteRenderer>(), nullptr);
    EXPECT_EQ(withTarget->GetComponent<DeleteComponent>(), nullptr);
    EXPECT_NE(withTarget->GetComponent<platform::SpriteRenderer>(), nullptr);
    EXPECT_EQ(alone->GetComponent<DeleteComponent>(), nullptr);
    EXPECT_NE(alone->GetComponent<platform::SpriteRenderer>(), nullptr);
}

TEST_F(RenderHelpers, HoverListenerKeepsTheLastFramesAnswer) {
    UIHoverListener* listener = nullptr;
    Load([&](Scene& scene) { listener = &scene.CreateObject("Canvas").AddComponent<UIHoverListener>(); });
    bool over = true;
    platform::Input::SetPointerOverUiQuery([&](platform::Vec2) { return over; });
    engine.Frame(kFrame);
    EXPECT_TRUE(listener->isUIOverride());
    over = false;
    EXPECT_TRUE(listener->isUIOverride());  // until the next frame
    engine.Frame(kFrame);
    EXPECT_FALSE(listener->isUIOverride());
    platform::Input::SetPointerOverUiQuery(nullptr);
}

}  // namespace
}  // namespace zarvo
