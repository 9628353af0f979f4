#include "platform/gfx/gl_shader.h"

#include <string>

#include "platform/core/log.h"

namespace platform {

const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aDepth;
uniform vec4 uXform;
// The colour before the texture coordinate: Mesa 22.3's fast path for 8-bit frames mixes the
// two up from its second frame on when the texture coordinate comes first.
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = vec4(aPos * uXform.xy + uXform.zw, aDepth * 2.0 - 1.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Texels and vertex colours are premultiplied. Nothing but a texel times a colour, all highp (a
// lowp sampler adds precision conversions): Mesa's software rasteriser then draws it on its fast
// path for 8-bit frames, several times quicker than its general one.
const char* const kSpriteFragment = R"(#version 300 es
precision highp float;
precision highp sampler2D;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
)";

// A page of BC3 blocks: its colour and alpha are coded apart, so an edge texel may come back
// brighter than its alpha allows, which premultiplied blending would add as a light fringe.
const char* const kBlocksFragment = R"(#version 300 es
precision highp float;
precision highp sampler2D;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = vec4(min(t.rgb, vec3(t.a)), t.a) * vColor;
}
)";

// A glyph page's one channel is the cover of white, premultiplied: (c, c, c, c).
const char* const kCoverageFragment = R"(#version 300 es
precision highp float;
precision highp sampler2D;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv).r * vColor;
}
)";

namespace {

GLuint Compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("shader does not link: ") + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

ProgramInfo MakeProgram(const char* fragment) {
    ProgramInfo p;
    p.name = Link(kVertexShader, fragment);
    if (!p.name) return p;
    p.xform = glGetUniformLocation(p.name, "uXform");
    p.sourceForm = glGetUniformLocation(p.name, "uSourceForm");
    glUseProgram(p.name);
    glUniform1i(glGetUniformLocation(p.name, "uTex"), 0);
    return p;
}

}  // namespace platform
