// The floor under the title's first frame: what a program on the game's stack pays before it can
// show a frame, with none of the game's work. The process starts with SDL and the libraries it
// brings, starts SDL's video, opens an offscreen window with a GLES 3 context (on Mesa's software
// rasteriser: its driver and LLVM loaded and started), compiles one sprite shader, makes a frame
// buffer of the logical size with depth, and draws one frame that covers it with one textured
// rectangle, finished. Prints one line, milliseconds since the process started:
//   start_floor first_frame_ms=... (start=... video=... context=... shader=... buffers=... frame=...)
//
//   SDL_VIDEODRIVER=offscreen bench_start_floor [--screen WxH]   (default 1920x1080)
#include <GLES3/gl3.h>
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds since the process started, from the kernel's record of its start (10 ms grain).
double MsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t pos = text.rfind(')');
    if (pos == std::string::npos) return -1;
    // Field 22 (starttime, clock ticks after boot) is the 20th after the command's ")".
    for (int field = 0; field < 20 && pos != std::string::npos; ++field) pos = text.find(' ', pos + 1);
    if (pos == std::string::npos) return -1;
    const double startTicks = std::strtod(text.c_str() + pos + 1, nullptr);
    std::ifstream uptime("/proc/uptime");
    double up = 0;
    uptime >> up;
    return (up - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000;
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
out vec2 texel;
void main() { texel = uv; gl_Position = vec4(position, 0.5, 1.0); }
)";

constexpr const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D picture;
in vec2 texel;
out vec4 colour;
void main() { colour = texture(picture, texel); }
)";

}  // namespace

int main(int argc, char** argv) {
    int width = 1920, height = 1080;
    if (argc == 3 && std::string(argv[1]) == "--screen" &&
        std::sscanf(argv[2], "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: bench_start_floor [--screen WxH]\n");
        return 2;
    }
    const double startMs = MsSinceProcessStart();
    const auto t0 = Clock::now();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
        return 1;
    }
    const auto video = Clock::now();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("floor", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
        return 1;
    }
    const auto made = Clock::now();
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    const auto compiled = Clock::now();
    GLuint buffers[2], frame;
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glGenFramebuffers(1, &frame);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    const std::vector<std::uint8_t> texels(64 * 64 * 4, 200);
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const auto ready = Clock::now();

    // One rectangle over the whole frame, through the shader, as a title's backdrop is drawn.
    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    GLuint vao, vbo;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glFinish();
    const auto drawn = Clock::now();
    const double firstFrameMs = MsSinceProcessStart();

    std::printf(
        "start_floor first_frame_ms=%.0f (since the process started: start=%.0f video=%.1f context=%.1f "
        "shader=%.1f buffers=%.1f frame=%.1f; %dx%d)\n",
        firstFrameMs, startMs, Ms(t0, video), Ms(video, made), Ms(made, compiled), Ms(compiled, ready),
        Ms(ready, drawn), width, height);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
