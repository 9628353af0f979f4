/*
 * Translates a material's numeric blend properties into what a draw needs. ReadBlendPass checks
 * the codes of one pass and derives its GL state and form of source colour; BlendPassesToDraw
 * reads both passes and decides whether the second matters. ReadShaderBlend builds on that to
 * choose between the GL blender, a formula by mode number, and passes worked out in the shader.
 * The codes index the tables here and are compared by number in the shader, so both must keep the
 * same numbering.
 */
#include "platform/gfx/blend_state.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/gfx/material.h"

namespace platform {

namespace {

constexpr int kOpCount = 5;
constexpr int kFactorCount = 11;
constexpr int kFactorSrcAlpha = 5;
constexpr int kFactorSrcAlphaSaturate = 9;
constexpr int kFactorZero = 0;
constexpr int kFactorDstColor = 2;
constexpr int kOpMin = 3;
constexpr int kOpMax = 4;

const GLenum kOps[kOpCount] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
const GLenum kFactors[kFactorCount] = {GL_ZERO,
                                       GL_ONE,
                                       GL_DST_COLOR,
                                       GL_SRC_COLOR,
                                       GL_ONE_MINUS_DST_COLOR,
                                       GL_SRC_ALPHA,
                                       GL_ONE_MINUS_SRC_COLOR,
                                       GL_DST_ALPHA,
                                       GL_ONE_MINUS_DST_ALPHA,
                                       GL_SRC_ALPHA_SATURATE,
                                       GL_ONE_MINUS_SRC_ALPHA};

// Rounds to the nearest code, so 4.6 reads as 5. The range check keeps later table lookups in
// bounds; fallback itself is not checked and must be a valid code.
int ReadCode(const Material& m, const std::string& name, int fallback, int count) {
    if (!m.HasFloat(name)) return fallback;
    const float v = m.GetFloat(name);
    const int code = static_cast<int>(std::lround(v));
    if (!std::isfinite(v) || code < 0 || code >= count) {
        Log::ErrorOnce("blend property " + name + " = " + std::to_string(v) + " is no code; using " +
                       std::to_string(fallback));
        return fallback;
    }
    return code;
}

// OpenGL ES takes "source alpha saturate" only as a source factor. As a destination factor it
// would be min(source alpha, 1 - destination alpha), which is 0 over the opaque screen.
GLenum DestinationFactor(int code) {
    return code == kFactorSrcAlphaSaturate ? GL_ZERO : kFactors[code];
}

}  // namespace

ShaderBlend ReadShaderBlend(const Material& m) {
    ShaderBlend b;
    BlendPass passes[2];
    b.passCount = BlendPassesToDraw(m, passes);
    if (m.HasFloat("_BlendMode")) {
        const float v = m.GetFloat("_BlendMode");
        const long mode = std::isfinite(v) ? std::lround(v) : -1;
        if (mode >= 0 && mode < kBlendModeCount) {
            b.mode = static_cast<int>(mode);
            // The pass codes stay zero here; the shader does not look at them for a formula mode.
            return b;
        }
    }
    bool lacked = false;
    for (int i = 0; i < b.passCount; ++i) {
        const BlendPass& p = passes[i];
        b.passes[i][0] = p.op;
        b.passes[i][1] = p.src;
        b.passes[i][2] = p.dst;
        b.passes[i][3] = static_cast<int>(p.sourceForm);
        // Tests the material's codes, not p.gl, where DestinationFactor has already turned this
        // one into GL_ZERO.
        lacked = lacked || p.dst == kFactorSrcAlphaSaturate || p.dstAlpha == kFactorSrcAlphaSaturate;
    }
    // A fresh value drops the pass data, so materials left to the blender compare equal whatever
    // their factors.
    if (!lacked) return ShaderBlend{};
    b.mode = kShaderPasses;
    return b;
}

bool BlendPass::IsNeutral() const {
    return op == 0 && src == 0 && dst == 1 && srcAlpha == 0 && dstAlpha == 1;
}

// The first pass counts even when neutral, so there is at least one to draw.
int BlendPassesToDraw(const Material& material, BlendPass out[2]) {
    out[0] = ReadBlendPass(material, 1);
    out[1] = ReadBlendPass(material, 2);
    return out[1].IsNeutral() ? 1 : 2;
}

// The source form has to suit the source factor. At alpha 0.5, straight 0.8 times source alpha
// gives 0.4, whereas premultiplied colour would be faded twice, to 0.2. GL ignores the factors for
// maximum, so that operation gets premultiplied colour even with a source alpha factor.
BlendPass ReadBlendPass(const Material& m, int pass) {
    const std::string n = std::to_string(pass);
    BlendPass p;
    if (pass != 1) {
        p.src = p.srcAlpha = 0;
        p.dst = p.dstAlpha = 1;
    }
    p.op = ReadCode(m, "_BlendOp" + n, p.op, kOpCount);
    p.src = ReadCode(m, "_BlendSrc" + n, p.src, kFactorCount);
    p.dst = ReadCode(m, "_BlendDst" + n, p.dst, kFactorCount);
    // The colour factors must be read first, since they are the fallback here: _BlendSrc1 of 1
    // without _BlendSrcAlpha1 gives 1 for both.
    p.srcAlpha = ReadCode(m, "_BlendSrcAlpha" + n, p.src, kFactorCount);
    p.dstAlpha = ReadCode(m, "_BlendDstAlpha" + n, p.dst, kFactorCount);

    p.gl.enabled = true;
    p.gl.opRgb = p.gl.opAlpha = kOps[p.op];
    p.gl.srcRgb = kFactors[p.src];
    p.gl.dstRgb = DestinationFactor(p.dst);
    p.gl.srcAlpha = kFactors[p.srcAlpha];
    p.gl.dstAlpha = DestinationFactor(p.dstAlpha);

    // Each pass should fade with the texel's alpha: a half-transparent texel lands halfway
    // between the backdrop and the full effect, a transparent one leaves the backdrop alone.
    if (p.op == kOpMin || (p.src == kFactorDstColor && p.dst == kFactorZero))
        p.sourceForm = SourceForm::StraightOverWhite;
    else if (p.op != kOpMax && (p.src == kFactorSrcAlpha || p.src == kFactorSrcAlphaSaturate))
        p.sourceForm = SourceForm::Straight;
    else
        p.sourceForm = SourceForm::Premultiplied;
    return p;
}

}  // namespace platform
