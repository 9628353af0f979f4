/*
 * Turns a blend mode into shader settings: Apply picks an operation and factors for each pass, and
 * they end up as float properties on the material. The SetBlendOperation overloads all funnel into
 * one helper, which tells the passes apart only by a digit added to the property names. Nothing is
 * remembered between calls; the material holds the whole result. Update repeats this each frame,
 * so values set by hand on that material are overwritten.
 */
#include "render/blend_modes.h"

#include "platform/core/object.h"
#include "platform/gfx/material.h"
#include "platform/gfx/sprite_renderer.h"

namespace zarvo {

namespace {

using Mode = BlendModes::BlendModeOption;
using Op = BlendModes::Op;
using Factor = BlendModes::Factor;

// The suffix selects the pass: with "2", op lands in "_BlendOp2". The shader receives the
// enumerators' numeric values, OneMinusSrcAlpha as 10 for instance, so renumbering an enum changes
// the blending.
void SetPass(platform::Material& mat, const char* pass, Op op, Factor src, Factor dst, Factor srcAlpha,
             Factor dstAlpha) {
    const std::string n = pass;
    mat.SetFloat("_BlendOp" + n, static_cast<float>(op));
    mat.SetFloat("_BlendSrc" + n, static_cast<float>(src));
    mat.SetFloat("_BlendDst" + n, static_cast<float>(dst));
    mat.SetFloat("_BlendSrcAlpha" + n, static_cast<float>(srcAlpha));
    mat.SetFloat("_BlendDstAlpha" + n, static_cast<float>(dstAlpha));
}

}  // namespace

void BlendModes::SetBlendModeHint(platform::Material& mat, BlendModeOption blendMode) {
    mat.SetFloat("_BlendMode", static_cast<float>(blendMode));
}

void BlendModes::SetBlendOperation1(platform::Material& mat, Op colorBlendOp, Factor blendSrc,
                                    Factor blendDst, Factor alphaBlendSrc, Factor alphaBlendDst) {
    SetPass(mat, "1", colorBlendOp, blendSrc, blendDst, alphaBlendSrc, alphaBlendDst);
}

void BlendModes::SetBlendOperation1(platform::Material& mat, Op colorBlendOp, Factor blendSrc,
                                    Factor blendDst) {
    SetBlendOperation1(mat, colorBlendOp, blendSrc, blendDst, blendSrc, blendDst);
}

void BlendModes::SetBlendOperation2(platform::Material& mat, Op colorBlendOp, Factor blendSrc,
                                    Factor blendDst, Factor alphaBlendSrc, Factor alphaBlendDst) {
    SetPass(mat, "2", colorBlendOp, blendSrc, blendDst, alphaBlendSrc, alphaBlendDst);
}

void BlendModes::SetBlendOperation2(platform::Material& mat, Op colorBlendOp, Factor blendSrc,
                                    Factor blendDst) {
    SetBlendOperation2(mat, colorBlendOp, blendSrc, blendDst, blendSrc, blendDst);
}

void BlendModes::Apply(platform::Material& mat, BlendModeOption mode, const std::string& shaderName) {
    mat.shader = shaderName;
    // The second pass leaves the backdrop as it is unless a mode needs it.
    SetBlendOperation2(mat, Op::Add, Factor::Zero, Factor::One);
    // Each case sets the first pass; a case that also needs the second replaces the neutral
    // setting made above.
    switch (mode) {
        case Mode::Blend:
            // At source alpha 0.25 this gives 0.25 * source + 0.75 * backdrop.
            SetBlendOperation1(mat, Op::Add, Factor::SrcAlpha, Factor::OneMinusSrcAlpha);
            break;
        case Mode::Darken:
            // Min and Max compare the raw colours in the usual graphics APIs, so the factors have
            // no effect here.
            SetBlendOperation1(mat, Op::Min, Factor::One, Factor::One);
            break;
        case Mode::Multiply:
            // Source * backdrop + backdrop * (1 - alpha): a plain product at alpha 1, while
            // transparent black leaves the backdrop alone.
            SetBlendOperation1(mat, Op::Add, Factor::DstColor, Factor::OneMinusSrcAlpha);
            break;
        case Mode::ColorBurn:
        case Mode::Screen:
            SetBlendOperation1(mat, Op::Add, Factor::One, Factor::OneMinusSrcColor);
            break;
        case Mode::LinearBurn:
        case Mode::LinearLight:
            SetBlendOperation1(mat, Op::Add, Factor::One, Factor::One);
            break;
        case Mode::Lighten:
            SetBlendOperation1(mat, Op::Max, Factor::One, Factor::One);
            break;
        case Mode::ColorDodge:
            SetBlendOperation1(mat, Op::Add, Factor::DstColor, Factor::Zero);
            break;
        case Mode::LinearDodge:
            SetBlendOperation1(mat, Op::Add, Factor::SrcAlpha, Factor::One);
            break;
        case Mode::Overlay:
        case Mode::SoftLight:
            // The first pass gives backdrop * (source + backdrop), and the second multiplies that
            // by the source: 0.5 on 0.5 gives 0.5, then 0.25.
            SetBlendOperation1(mat, Op::Add, Factor::DstColor, Factor::DstColor);
            SetBlendOperation2(mat, Op::Add, Factor::DstColor, Factor::Zero);
            break;
        case Mode::HardLight:
            SetBlendOperation1(mat, Op::Add, Factor::One, Factor::One);
            SetBlendOperation2(mat, Op::Add, Factor::DstColor, Factor::Zero);
            break;
        case Mode::VividLight:
            // Multiply, then screen: 0.5 on 0.5 gives 0.25, then 0.5 + 0.25 * 0.5 = 0.625.
            SetBlendOperation1(mat, Op::Add, Factor::DstColor, Factor::Zero);
            SetBlendOperation2(mat, Op::Add, Factor::One, Factor::OneMinusSrcColor);
            break;
    }
    SetBlendModeHint(mat, mode);
    // Of these three keywords only alpha blending stays on, whatever the material had enabled
    // before.
    mat.DisableKeyword("_ALPHATEST_ON");
    mat.EnableKeyword("_ALPHABLEND_ON");
    mat.DisableKeyword("_ALPHAPREMULTIPLY_ON");
}

void BlendModes::Update() {
    auto* renderer = object().GetComponent<platform::SpriteRenderer>();
    if (!renderer) return;
    Apply(renderer->material(), blendModeOption, shader);
}

}  // namespace zarvo
