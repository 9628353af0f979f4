/*
 * Does blend arithmetic in a fragment shader and manages the GL state it reads. In main the texel
 * is held to its alpha, tinted, and divided by alpha to get straight colour; then a negative uMode
 * emits the form asked for, a value below 14 runs one formula, and a higher one chains the passes,
 * the second taking the first's result as its backdrop. BlendShaderState finds the uniforms in
 * Start, fills them and the frame copy in Prepare before a draw, and drops an idle copy in
 * EndFrame.
 */
#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/gfx/blend_state.h"
#include "platform/gfx/gl_texture.h"

namespace platform {

// The two-pass blending shader. Drawn by the blender (uMode -1), what each pass hands it is
// chosen on the CPU from that pass's factors (see BlendPass::sourceForm). Otherwise the shader
// reads what lies under the fragment from a copy of the frame and writes the finished colour,
// faded by the texel's alpha, with the blender off.
const char* const kBlendFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
uniform sampler2D uDest;
uniform int uSourceForm;
uniform int uMode;
uniform ivec4 uPass1;
uniform ivec4 uPass2;
uniform int uPassCount;
uniform ivec2 uDestOrigin;
out vec4 fragColor;

const float kTiny = 1.0 / 4096.0;

vec4 SourceOf(int form, vec4 p, vec3 straight) {
    if (form == 0) return p;
    if (form == 1) return vec4(straight, p.a);
    return vec4(mix(vec3(1.0), straight, p.a), p.a);
}

vec3 Factor(int code, vec3 s, float sa, vec3 d, float da) {
    if (code == 0) return vec3(0.0);
    if (code == 1) return vec3(1.0);
    if (code == 2) return d;
    if (code == 3) return s;
    if (code == 4) return 1.0 - d;
    if (code == 5) return vec3(sa);
    if (code == 6) return 1.0 - s;
    if (code == 7) return vec3(da);
    if (code == 8) return vec3(1.0 - da);
    if (code == 9) return vec3(min(sa, 1.0 - da));
    return vec3(1.0 - sa);
}

// One pass as the blender would draw it into an 8-bit frame, with every factor available.
vec3 Pass(ivec4 pass, vec4 src, vec3 d, float da) {
    if (pass.x == 3) return min(src.rgb, d);
    if (pass.x == 4) return max(src.rgb, d);
    vec3 s = src.rgb * Factor(pass.y, src.rgb, src.a, d, da);
    vec3 t = d * Factor(pass.z, src.rgb, src.a, d, da);
    if (pass.x == 1) return clamp(s - t, 0.0, 1.0);
    if (pass.x == 2) return clamp(t - s, 0.0, 1.0);
    return clamp(s + t, 0.0, 1.0);
}

vec3 Burn(vec3 s, vec3 d) {
    vec3 r = 1.0 - min(vec3(1.0), (1.0 - d) / max(s, kTiny));
    return mix(r, vec3(1.0), step(1.0 - kTiny, d));
}

vec3 Dodge(vec3 s, vec3 d) {
    vec3 r = min(vec3(1.0), d / max(1.0 - s, kTiny));
    return mix(r, vec3(0.0), step(d, vec3(kTiny)));
}

vec3 HardLight(vec3 s, vec3 d) {
    return mix(2.0 * s * d, 1.0 - 2.0 * (1.0 - s) * (1.0 - d), step(0.5, s));
}

vec3 SoftLight(vec3 s, vec3 d) {
    vec3 lifted = mix(sqrt(d), ((16.0 * d - 12.0) * d + 4.0) * d, step(d, vec3(0.25)));
    vec3 darker = d - (1.0 - 2.0 * s) * d * (1.0 - d);
    vec3 lighter = d + (2.0 * s - 1.0) * (lifted - d);
    return mix(darker, lighter, step(0.5, s));
}

// The photo-editing modes, source s over backdrop d, both straight colour.
vec3 Mode(int mode, vec3 s, vec3 d) {
    if (mode == 1) return min(s, d);
    if (mode == 2) return s * d;
    if (mode == 3) return Burn(s, d);
    if (mode == 4) return max(s + d - 1.0, 0.0);
    if (mode == 5) return max(s, d);
    if (mode == 6) return s + d - s * d;
    if (mode == 7) return Dodge(s, d);
    if (mode == 8) return min(s + d, 1.0);
    if (mode == 9) return HardLight(d, s);
    if (mode == 10) return SoftLight(s, d);
    if (mode == 11) return HardLight(s, d);
    if (mode == 12) return mix(Burn(2.0 * s, d), Dodge(2.0 * s - 1.0, d), step(0.5, s));
    if (mode == 13) return clamp(d + 2.0 * s - 1.0, 0.0, 1.0);
    return s;
}

void main() {
    vec4 t = texture(uTex, vUv);
    // Held to alpha, as a page of BC3 blocks needs (premultiplied texels are already).
    vec4 p = vec4(min(t.rgb, vec3(t.a)), t.a) * vColor;
    vec3 straight = p.a > 0.0 ? p.rgb / p.a : vec3(0.0);
    if (uMode < 0) {
        fragColor = SourceOf(uSourceForm, p, straight);
        return;
    }
    vec4 under = texelFetch(uDest, ivec2(gl_FragCoord.xy) - uDestOrigin, 0);
    vec3 d = under.rgb;
    if (uMode < 14) {
        fragColor = vec4(mix(d, clamp(Mode(uMode, straight, d), 0.0, 1.0), p.a), 1.0);
        return;
    }
    vec3 r = Pass(uPass1, SourceOf(uPass1.w, p, straight), d, under.a);
    if (uPassCount > 1) r = Pass(uPass2, SourceOf(uPass2.w, p, straight), r, under.a);
    fragColor = vec4(r, 1.0);
}
)";

namespace {
// Texture unit of the frame copy, kept apart from unit 0, which Prepare makes active again when it
// has copied.
constexpr GLint kCopyUnit = 1;
}  // namespace

void BlendShaderState::Start(unsigned program, int width, int height) {
    // glUniform calls act on the program in use, so it is made current first; Prepare needs it to
    // be current as well.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uDest"), kCopyUnit);
    mode_ = glGetUniformLocation(program, "uMode");
    pass1_ = glGetUniformLocation(program, "uPass1");
    pass2_ = glGetUniformLocation(program, "uPass2");
    passCount_ = glGetUniformLocation(program, "uPassCount");
    origin_ = glGetUniformLocation(program, "uDestOrigin");
    // Uniforms start at 0 after linking, which the shader would take as blend mode 0, so the
    // blender path is set at once.
    glUniform1i(mode_, kBlenderPasses);
    width_ = width;
    height_ = height;
}

// Uniform locations and the frame size are kept, so Prepare can call this halfway through to
// replace a copy that is too small.
void BlendShaderState::Stop() {
    if (copy_) {
        const GLuint copy = copy_;
        glDeleteTextures(1, &copy);
    }
    copy_ = 0;
    copyW_ = copyH_ = 0;
}

void BlendShaderState::Prepare(const ShaderBlend& blend, FrameBox box) {
    // Sent even for a draw left to the blender: the uniform keeps its last value, so an earlier
    // formula would otherwise stay in force.
    glUniform1i(mode_, blend.mode);
    if (!blend.readsDestination()) return;
    glUniform4i(pass1_, blend.passes[0][0], blend.passes[0][1], blend.passes[0][2], blend.passes[0][3]);
    glUniform4i(pass2_, blend.passes[1][0], blend.passes[1][1], blend.passes[1][2], blend.passes[1][3]);
    glUniform1i(passCount_, blend.passCount);
    // Clipped to the frame, as there are no pixels to copy beyond it: in a 1920-wide frame, x from
    // -10 to 50 becomes 0 to 50. A box wholly outside comes out empty, and no copy is made or
    // counted.
    box = {std::max(0, box.x0), std::max(0, box.y0), std::min(width_, box.x1), std::min(height_, box.y1)};
    if (box.empty()) return;
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    glActiveTexture(GL_TEXTURE0 + kCopyUnit);
    // A copy is reused while it covers the draw in both directions: one of 100x100 serves 60x80,
    // while 120x80 gets a new texture.
    if (!copy_ || w > copyW_ || h > copyH_) {
        Stop();
        copy_ = MakeGlTexture(nullptr, w, h, GL_RGBA8, GL_RGBA, GL_NEAREST);
        copyW_ = w;
        copyH_ = h;
    }
    // What has been drawn so far under the sprite is what it blends over.
    glBindTexture(GL_TEXTURE_2D, copy_);
    // The pixels go to the copy's corner, not to their frame position, so the shader must subtract
    // the box's corner: with x0 at 100, the fragment in column 105 reads texel 5.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, box.x0, box.y0, w, h);
    glUniform2i(origin_, box.x0, box.y0);
    glActiveTexture(GL_TEXTURE0);
    copied_ = true;
}

// Relies on BeginFrame having cleared copied_; otherwise one read would hold the copy until Stop.
// After a release, the next draw that needs a copy makes a new one.
bool BlendShaderState::EndFrame() {
    const bool unused = copy_ && !copied_;
    if (unused) Stop();
    return unused;
}

}  // namespace platform
