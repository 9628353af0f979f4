// The fourteen photo-editing modes as the blending shader draws them, written by the game's
// BlendModes into each sprite's material, over one backdrop.
#include <cstdlib>
#include <string>

#include "gfx_render_fixture.h"
#include "platform/gfx/material.h"
#include "render/blend_modes.h"

namespace gfxtest {
namespace {

using Mode = zarvo::BlendModes::BlendModeOption;
using platform::Scene;
using platform::Vec2;

// The backdrop d = (0.85, 0.5, 0.25) and the source s = (0.3, 0.75, 0.65) are picked so that
// every mode gives a colour of its own; each expectation is worked from the mode's formula.
constexpr platform::Color kBackdrop{0.85f, 0.5f, 0.25f, 1};
constexpr platform::Color kSource{0.3f, 0.75f, 0.65f, 1};

struct ModeCase {
    Mode mode;
    float alpha;
    Rgb expected;
};
const ModeCase kModes[] = {
    {Mode::Blend, 1, {76, 191, 166}},         // s
    {Mode::Darken, 1, {76, 128, 64}},         // min(s, d)
    {Mode::Multiply, 1, {65, 96, 41}},        // s d
    {Mode::ColorBurn, 1, {127, 85, 0}},       // 1 - (1 - d) / s
    {Mode::LinearBurn, 1, {38, 64, 0}},       // s + d - 1
    {Mode::Lighten, 1, {217, 191, 166}},      // max(s, d)
    {Mode::Screen, 1, {228, 223, 188}},       // s + d - s d
    {Mode::ColorDodge, 1, {255, 255, 182}},   // d / (1 - s)
    {Mode::LinearDodge, 1, {255, 255, 230}},  // s + d
    {Mode::Overlay, 1, {201, 191, 83}},       // hard light with s and d swapped
    {Mode::SoftLight, 1, {204, 154, 83}},     // the soft-light curve
    {Mode::HardLight, 1, {130, 191, 121}},    // multiply below one half, screen above
    {Mode::VividLight, 1, {191, 255, 91}},    // burn below one half, dodge above
    {Mode::LinearLight, 1, {115, 255, 140}},  // d + 2 s - 1
};
constexpr int kModeCount = sizeof(kModes) / sizeof(kModes[0]);

Vec2 CellOf(int i) {
    constexpr int kColumns = 6;
    return {-7.5f + 3.0f * static_cast<float>(i % kColumns), 3.0f - 3.0f * static_cast<float>(i / kColumns)};
}

platform::SpriteRenderer& AddBlended(Scene& scene, int cell, Mode mode, float alpha) {
    const Vec2 at = CellOf(cell);
    auto& r = AddSprite(scene, ("mode" + std::to_string(cell)).c_str(), "Test/white", {at.x, at.y, 0}, 2, 1);
    r.color = {kSource.r, kSource.g, kSource.b, alpha};
    zarvo::BlendModes::Apply(r.material(), mode, zarvo::BlendModes::kBlendShader);
    return r;
}

TEST_F(RenderTest, EveryBlendModeDrawsItsOwnColour) {
    // After the fourteen: ColorBurn at half strength, the value 14 after Overlay (the blender
    // draws Overlay's first pass as it was left), and an ordinary sprite.
    const int halfCell = kModeCount, outsideCell = kModeCount + 1, plainCell = kModeCount + 2;
    Load([&](Scene& scene) {
        AddSprite(scene, "backdrop", "Test/white", {0, 0, 0}, 30, 0).color = kBackdrop;
        for (int i = 0; i < kModeCount; ++i) AddBlended(scene, i, kModes[i].mode, kModes[i].alpha);
        AddBlended(scene, halfCell, Mode::ColorBurn, 0.5f);
        auto& outside = AddBlended(scene, outsideCell, Mode::Overlay, 1);
        zarvo::BlendModes::Apply(outside.material(), static_cast<Mode>(14), zarvo::BlendModes::kBlendShader);
        const Vec2 plain = CellOf(plainCell);
        AddSprite(scene, "plain", "Test/glass", {plain.x, plain.y, 0}, 2, 2);
    });
    const platform::Image frame = Draw();
    Rgb drawn[kModeCount];
    for (int i = 0; i < kModeCount; ++i) {
        drawn[i] = At(frame, CellOf(i));
        EXPECT_TRUE(Near(drawn[i], kModes[i].expected, 3)) << "mode " << static_cast<int>(kModes[i].mode);
    }
    // Modes that share their factors (Screen and ColorBurn, LinearBurn and LinearLight, Overlay
    // and SoftLight) differ as much as any two.
    for (int i = 0; i < kModeCount; ++i)
        for (int j = i + 1; j < kModeCount; ++j) {
            const int apart = std::max({std::abs(drawn[i].r - drawn[j].r), std::abs(drawn[i].g - drawn[j].g),
                                        std::abs(drawn[i].b - drawn[j].b)});
            EXPECT_GT(apart, 16) << "modes " << i << " and " << j << " draw alike";
        }
    // Halfway between the backdrop (217, 128, 64) and the full burn.
    EXPECT_TRUE(Near(At(frame, CellOf(halfCell)), {172, 106, 32}, 3)) << "colour burn at half alpha";
    // Overlay's first pass alone: s d + d d.
    EXPECT_TRUE(Near(At(frame, CellOf(outsideCell)), {249, 159, 57}, 3)) << "mode 14";
    // Half-alpha white over the backdrop.
    EXPECT_TRUE(Near(At(frame, CellOf(plainCell)), {236, 191, 159}, 3)) << "ordinary sprite after them";
    EXPECT_TRUE(Near(At(frame, {-8.7f, -4.7f}), {217, 128, 64})) << "backdrop untouched between cells";
}

TEST_F(RenderTest, BlendModeSpritesOverlappingSeeEachOther) {
    // Two screens over one another brighten twice: each sees what the one before it drew.
    Load([](Scene& scene) {
        AddSprite(scene, "backdrop", "Test/white", {0, 0, 0}, 30, 0).color = {0.2f, 0.2f, 0.2f, 1};
        for (int i = 0; i < 2; ++i) {
            auto& r = AddSprite(scene, "screen", "Test/white", {0, 0, 0}, 2, 1 + i);
            r.color = {0.5f, 0.5f, 0.5f, 1};
            zarvo::BlendModes::Apply(r.material(), Mode::Screen, zarvo::BlendModes::kBlendShader);
        }
    });
    // 0.2 -> 0.6 -> 0.8
    EXPECT_TRUE(Near(At(Draw(), {0, 0}), {204, 204, 204}, 3));
}

TEST_F(RenderTest, TheFrameCopyIsHeldOnlyWhileABlendReadsTheFrameAndOnlyAsLargeAsItsSprite) {
    // A screen without such blends holds no copy of its frame.
    Load([](Scene& scene) {
        AddSprite(scene, "backdrop", "Test/white", {0, 0, 0}, 30, 0).color = {0.2f, 0.2f, 0.2f, 1};
        AddSprite(scene, "plain", "Test/glass", {0, 0, 0}, 2, 1);
    });
    Draw();
    EXPECT_EQ(renderer->frameCopyBytes(), 0u);

    platform::SpriteRenderer* screen = nullptr;
    Load([&](Scene& scene) {
        AddSprite(scene, "backdrop", "Test/white", {0, 0, 0}, 30, 0).color = {0.2f, 0.2f, 0.2f, 1};
        screen = &AddSprite(scene, "screen", "Test/white", {2, 1, 0}, 2, 1);
        screen->color = {0.5f, 0.5f, 0.5f, 1};
        zarvo::BlendModes::Apply(screen->material(), Mode::Screen, zarvo::BlendModes::kBlendShader);
    });
    const platform::Image frame = Draw();
    // 0.2 screened with 0.5, inside the sprite; the backdrop beside it.
    EXPECT_TRUE(Near(At(frame, {2, 1}), {153, 153, 153}, 3));
    EXPECT_TRUE(Near(At(frame, {-2, -1}), {51, 51, 51}, 3));
    // The sprite's pixels and a pixel round them, not the frame's.
    const float side = 2.0f * kScreenH / 10 + 4;
    EXPECT_GT(renderer->frameCopyBytes(), 0u);
    EXPECT_LE(renderer->frameCopyBytes(), static_cast<std::size_t>(side * side * 4));

    // Once no frame draws it, the copy is let go.
    screen->SetEnabled(false);
    Draw();
    EXPECT_EQ(renderer->frameCopyBytes(), 0u);
}

TEST_F(RenderTest, DestinationFactorTheBlenderLacksIsDrawnInTheShader) {
    // The first sprite leaves the frame half transparent (its alpha factor is one minus source
    // colour); the second keeps the destination by min(source alpha, 1 - destination alpha),
    // a destination factor the GL blender does not take.
    Load([](Scene& scene) {
        AddSprite(scene, "backdrop", "Test/white", {0, 0, 0}, 30, 0);
        auto& first = AddSprite(scene, "thin", "Test/white", {0, 0, 0}, 2, 1);
        first.color = {0.6f, 0.4f, 0.2f, 0.5f};
        zarvo::BlendModes::SetBlendOperation1(first.material(), zarvo::BlendModes::Op::Add,
                                              zarvo::BlendModes::Factor::Zero,
                                              zarvo::BlendModes::Factor::OneMinusSrcColor);
        first.material().shader = zarvo::BlendModes::kBlendShader;
        auto& second = AddSprite(scene, "saturate", "Test/white", {0, 0, 0}, 2, 2);
        zarvo::BlendModes::SetBlendOperation1(second.material(), zarvo::BlendModes::Op::Add,
                                              zarvo::BlendModes::Factor::Zero,
                                              zarvo::BlendModes::Factor::SrcAlphaSaturate);
        second.material().shader = zarvo::BlendModes::kBlendShader;
    });
    // First: white times (1 - (0.3, 0.2, 0.1)), alpha 0.5; then that times min(1, 0.5).
    EXPECT_TRUE(Near(At(Draw(), {0, 0}), {89, 102, 115}, 3));
}

}  // namespace
}  // namespace gfxtest
