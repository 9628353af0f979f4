#include <string>

#include "gfx_render_fixture.h"
#include "platform/gfx/material.h"

namespace gfxtest {
namespace {

using platform::Scene;
using platform::Vec2;

// Operation codes: 0 add, 1 subtract, 2 reverse subtract, 3 minimum, 4 maximum.
// Factor codes: 0 zero, 1 one, 2 destination colour, 5 source alpha, 6 one minus source
// colour, 10 one minus source alpha.
struct Pass {
    int op, src, dst;
};
constexpr Pass kNeutral{0, 0, 1};

struct BlendCase {
    const char* name;
    float alpha;  // of the source sprite
    Pass first;
    Pass second;
    bool setProperties;
    Rgb expected;  // worked by hand from d = (51, 153, 204) and s = (153, 102, 51)
};

// The destination is (0.2, 0.6, 0.8); the source sprite is white tinted (0.6, 0.4, 0.2).
const BlendCase kCases[] = {
    // min(s, d)
    {"darken", 1, {3, 1, 1}, kNeutral, true, {51, 102, 51}},
    // max(s, d)
    {"lighten", 1, {4, 1, 1}, kNeutral, true, {153, 153, 204}},
    // s * a + d, clamped
    {"linear dodge", 1, {0, 5, 1}, kNeutral, true, {204, 255, 255}},
    // s * d + d * (1 - a)
    {"multiply", 1, {0, 2, 10}, kNeutral, true, {31, 61, 41}},
    // s + d * (1 - s): 0.68, 0.76, 0.84
    {"screen", 1, {0, 1, 6}, kNeutral, true, {173, 194, 214}},
    // d - s, clamped at 0
    {"reverse subtract", 1, {2, 1, 1}, kNeutral, true, {0, 51, 153}},
    // first s + d = (0.8, 1, 1), then s times that: (0.48, 0.4, 0.2)
    {"two passes", 1, {0, 1, 1}, {0, 2, 0}, true, {122, 102, 51}},
    // half-strength multiply: halfway between d and s * d: (0.16, 0.42, 0.48)
    {"multiply at half alpha", 0.5f, {0, 2, 10}, kNeutral, true, {41, 107, 122}},
    // halfway between d and s * d again, though the destination factor is zero
    {"destination colour over zero at half alpha", 0.5f, {0, 2, 0}, kNeutral, true, {41, 107, 122}},
    // half-strength screen: s / 2 + d * (1 - s / 2) = (0.44, 0.68, 0.82)
    {"screen at half alpha", 0.5f, {0, 1, 6}, kNeutral, true, {112, 173, 209}},
    // the transparent half goes white before min: min((0.8, 0.7, 0.6), d)
    {"darken at half alpha", 0.5f, {3, 1, 1}, kNeutral, true, {51, 153, 153}},
    // ordinary alpha blending: (s + d) / 2 = (0.4, 0.5, 0.5)
    {"blend at half alpha", 0.5f, {0, 5, 10}, kNeutral, true, {102, 128, 128}},
    // the shader without properties blends as ordinary alpha
    {"no properties", 0.5f, {}, {}, false, {102, 128, 128}},
    // the transparent half turns black before max: max((0.3, 0.2, 0.1), d)
    {"lighten at half alpha", 0.5f, {4, 1, 1}, kNeutral, true, {77, 153, 204}},
};
constexpr int kCaseCount = sizeof(kCases) / sizeof(kCases[0]);
static_assert(kCaseCount < 15, "three rows of five cells, the last one for the ordinary sprite");

Vec2 CellOf(int i) {
    constexpr int kColumns = 5;
    return {-7.0f + 3.5f * static_cast<float>(i % kColumns), 3.0f - 3.0f * static_cast<float>(i / kColumns)};
}

void SetPass(platform::Material& m, int n, Pass p) {
    const std::string k = std::to_string(n);
    m.SetFloat("_BlendOp" + k, static_cast<float>(p.op));
    m.SetFloat("_BlendSrc" + k, static_cast<float>(p.src));
    m.SetFloat("_BlendDst" + k, static_cast<float>(p.dst));
    m.SetFloat("_BlendSrcAlpha" + k, static_cast<float>(p.src));
    m.SetFloat("_BlendDstAlpha" + k, static_cast<float>(p.dst));
}

TEST_F(RenderTest, BlendPassesChangePixelsAsTheirFactorsPredict) {
    Load([](Scene& scene) {
        AddSprite(scene, "backdrop", "Test/white", {0, 0, 0}, 30, 0).color = {0.2f, 0.6f, 0.8f, 1};
        for (int i = 0; i < kCaseCount; ++i) {
            const BlendCase& c = kCases[i];
            const Vec2 at = CellOf(i);
            auto& r = AddSprite(scene, c.name, "Test/white", {at.x, at.y, 0}, 2, 1);
            r.color = {0.6f, 0.4f, 0.2f, c.alpha};
            platform::Material& m = r.material();
            m.shader = "Custom/Blend";
            if (c.setProperties) {
                SetPass(m, 1, c.first);
                SetPass(m, 2, c.second);
            }
        }
        // An ordinary sprite drawn after them all must not inherit their blend state.
        const Vec2 last = CellOf(kCaseCount);
        AddSprite(scene, "after", "Test/glass", {last.x, last.y, 0}, 2, 2);
    });
    const platform::Image frame = Draw();
    for (int i = 0; i < kCaseCount; ++i)
        EXPECT_TRUE(Near(At(frame, CellOf(i)), kCases[i].expected, 3)) << kCases[i].name;
    // Half-alpha white over the backdrop: (0.6, 0.8, 0.9).
    EXPECT_TRUE(Near(At(frame, CellOf(kCaseCount)), {153, 204, 230}, 3))
        << "ordinary sprite after the blend sprites";
    EXPECT_TRUE(Near(At(frame, {-8.5f, -4.5f}), {51, 153, 204})) << "backdrop untouched between cells";
}

TEST_F(RenderTest, BlendCodesOutOfRangeFallBackToOrdinaryBlending) {
    Load([](Scene& scene) {
        AddSprite(scene, "backdrop", "Test/white", {0, 0, 0}, 30, 0).color = {0.2f, 0.6f, 0.8f, 1};
        auto& r = AddSprite(scene, "odd", "Test/white", {0, 0, 0}, 2, 1);
        r.color = {0.6f, 0.4f, 0.2f, 0.5f};
        platform::Material& m = r.material();
        m.shader = "Custom/Blend";
        m.SetFloat("_BlendOp1", 14);
        m.SetFloat("_BlendSrc1", -1);
        m.SetFloat("_BlendDst1", 99);
        m.SetFloat("_BlendOp2", 7);
    });
    const platform::Image frame = Draw();
    EXPECT_TRUE(Near(At(frame, {0, 0}), {102, 128, 128}, 3));
}

}  // namespace
}  // namespace gfxtest
