#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

namespace platform {

// Internal to gfx: the GL backend's textures.

/// A new texture bound on the active unit, clamped at its edges and filtered with filter; its
/// storage is still to be made.
GLuint NewGlTexture(GLint filter);

/// A texture bound on the active unit, clamped at its edges and filtered with filter, of w x h
/// texels in storage; pixels (in format) fill it, or null leaves them to come later.
GLuint MakeGlTexture(const std::uint8_t* pixels, int w, int h, GLint storage, GLenum format, GLint filter);

}  // namespace platform
