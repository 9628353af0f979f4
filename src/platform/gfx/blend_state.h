#pragma once

#include <GLES3/gl3.h>

#include <cstddef>

namespace platform {

class Material;

// Internal to gfx: how the blending shader's material properties become GL blend state.

/// The shader name that draws a sprite twice with the blend passes of its material.
inline constexpr const char* kBlendShaderName = "Custom/Blend";

/// GL blend state; the default is premultiplied "over".
struct GlBlend {
    bool enabled = true;
    GLenum opRgb = GL_FUNC_ADD;
    GLenum opAlpha = GL_FUNC_ADD;
    GLenum srcRgb = GL_ONE;
    GLenum dstRgb = GL_ONE_MINUS_SRC_ALPHA;
    GLenum srcAlpha = GL_ONE;
    GLenum dstAlpha = GL_ONE_MINUS_SRC_ALPHA;
    bool operator==(const GlBlend&) const = default;
};

/// What the blending shader hands the blender in a pass, so the pass fades with alpha.
enum class SourceForm {
    Premultiplied = 0,      // colour times alpha: additive, screen, multiply over (1 - source alpha), maximum
    Straight = 1,           // the source factor is the source alpha: it fades by itself
    StraightOverWhite = 2,  // minimum, and destination colour over zero: white is what keeps the backdrop
};

/// One pass of the blending shader, read from "_BlendOp<n>", "_BlendSrc<n>", "_BlendDst<n>",
/// "_BlendSrcAlpha<n>", "_BlendDstAlpha<n>". Operation codes: 0 add, 1 subtract, 2 reverse
/// subtract, 3 minimum, 4 maximum. Factor codes: 0 zero, 1 one, 2 destination colour,
/// 3 source colour, 4 one minus destination colour, 5 source alpha, 6 one minus source
/// colour, 7 destination alpha, 8 one minus destination alpha, 9 source alpha saturate,
/// 10 one minus source alpha.
struct BlendPass {
    int op = 0, src = 5, dst = 10, srcAlpha = 5, dstAlpha = 10;
    GlBlend gl;
    SourceForm sourceForm = SourceForm::Straight;
    /// Add, zero, one: the destination stays as it is, so the pass can be skipped.
    bool IsNeutral() const;
};

/// The blending shader. With uMode -1 it hands the GL blender what each pass needs (uniform
/// uSourceForm, a SourceForm); otherwise it reads the destination from a copy of the frame
/// (sampler uDest) and works the colour out itself: a photo-editing mode 0..13, or both passes
/// (kShaderPasses) with any factor, including the ones the GL blender does not take.
extern const char* const kBlendFragment;

/// uMode: the blender draws the passes; the shader draws both passes itself.
inline constexpr int kBlenderPasses = -1;
inline constexpr int kShaderPasses = 100;
/// "_BlendMode" values the shader draws by their own formula (Blend 0 .. LinearLight 13).
inline constexpr int kBlendModeCount = 14;

/// How a blending material is drawn when the shader works the colour out from the destination.
struct ShaderBlend {
    int mode = kBlenderPasses;
    int passes[2][4] = {};  // op, source factor, destination factor, SourceForm
    int passCount = 1;
    /// Whether the draw needs a copy of what lies under it (every mode but kBlenderPasses).
    bool readsDestination() const { return mode != kBlenderPasses; }
    bool operator==(const ShaderBlend&) const = default;
};

/// A valid "_BlendMode" (0..13) is drawn by its formula: the shader tells modes with the same
/// factors (Screen and ColorBurn, LinearBurn and LinearLight, Overlay and SoftLight) apart.
/// Without one, a pass whose destination factor the GL blender lacks (source alpha saturate)
/// has both passes drawn in the shader; every other material is drawn by the blender.
ShaderBlend ReadShaderBlend(const Material& material);

/// Frame pixels from the bottom-left: [x0, x1) x [y0, y1).
struct FrameBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

/// The blending program's own uniforms and the copy of the frame under a draw that the shader
/// reads. The copy exists only while frames draw such blends (most screens draw none), and
/// only as large as the largest such draw. Main thread, with the renderer's GL context current.
class BlendShaderState {
public:
    /// Finds the program's uniforms; frames of width x height.
    void Start(unsigned program, int width, int height);
    void Stop();
    /// Before a draw with the blending program: its uniforms and, for a draw that reads the
    /// destination, a fresh copy of the frame drawn so far under box (from the bound read frame
    /// buffer). Leaves texture unit 0 active.
    void Prepare(const ShaderBlend& blend, FrameBox box);
    /// Before a frame is drawn, and after it: a copy no draw of the frame read is let go (true
    /// when one was). A frame drawn again to be read keeps the copy it made.
    void BeginFrame() { copied_ = false; }
    bool EndFrame();
    /// Bytes of the copy held now.
    std::size_t copyBytes() const { return static_cast<std::size_t>(copyW_) * copyH_ * 4; }

private:
    int mode_ = -1, pass1_ = -1, pass2_ = -1, passCount_ = -1, origin_ = -1;
    unsigned copy_ = 0;
    int copyW_ = 0, copyH_ = 0;
    bool copied_ = false;  // in this frame
    int width_ = 0, height_ = 0;
};

/// The passes a blending material draws: pass 1, and pass 2 unless it is neutral. Returns 1 or 2.
int BlendPassesToDraw(const Material& material, BlendPass out[2]);

/// Reads pass 1 or 2. A missing property takes the pass's default (pass 1: add, source alpha,
/// one minus source alpha; pass 2: add, zero, one), missing alpha factors take the colour
/// factors, and a code out of range is logged once and takes the default.
BlendPass ReadBlendPass(const Material& material, int pass);

}  // namespace platform
