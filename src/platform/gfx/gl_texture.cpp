/*
 * Makes 2D textures in two stages: the first creates, binds and sets up a name, the second runs
 * the first and gives the texture still bound its storage.
 */
#include "platform/gfx/gl_texture.h"

namespace platform {

GLuint NewGlTexture(GLint filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

GLuint MakeGlTexture(const std::uint8_t* pixels, int w, int h, GLint storage, GLenum format, GLint filter) {
    const GLuint name = NewGlTexture(filter);
    // Only level 0 is filled, so a mipmap filter would leave the texture incomplete.
    glTexImage2D(GL_TEXTURE_2D, 0, storage, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    return name;
}

}  // namespace platform
