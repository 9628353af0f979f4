#pragma once

#include <GLES3/gl3.h>

namespace platform {

// Internal to gfx: the GL backend's shader programs.

/// The vertex shader every program shares: position, texture coordinate, premultiplied
/// colour and a depth that is the item's place in the drawing order.
extern const char* const kVertexShader;
/// Texel times vertex colour, both premultiplied.
extern const char* const kSpriteFragment;
/// The same for pages of BC3 blocks: colour held to alpha.
extern const char* const kBlocksFragment;
/// A one-channel glyph cover texel as premultiplied white, times vertex colour.
extern const char* const kCoverageFragment;

/// A linked program and the uniforms the backend sets.
struct ProgramInfo {
    GLuint name = 0;
    GLint xform = -1;
    GLint sourceForm = -1;
};

/// Compiles and links kVertexShader with a fragment shader, sampler on unit 0; name 0 (and a
/// logged error) when it does not build.
ProgramInfo MakeProgram(const char* fragment);

}  // namespace platform
