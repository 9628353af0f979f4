#include "platform/gfx/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/log.h"

namespace platform {

namespace {

// A new window takes at most this share of the display, keeping the screen's aspect.
constexpr float kWindowShareOfDisplay = 0.8f;
constexpr int kGlMajor = 3;
constexpr int kGlMinor = 0;

}  // namespace

struct Window::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    bool fullscreen = false;
    bool vsync = false;
    bool videoStarted = false;
};

Window::Window(const WindowOptions& options, bool offscreen) : impl_(std::make_unique<Impl>()) {
    Impl& w = *impl_;
    w.options = options;
    w.options.screenWidth = std::max(1, options.screenWidth);
    w.options.screenHeight = std::max(1, options.screenHeight);
    // Offscreen: SDL's "offscreen" driver draws through EGL with no display server.
    w.offscreen = offscreen;
#ifndef __EMSCRIPTEN__
    // (In a browser the page's canvas is the only display; hidden, it draws all the same.)
    if (w.offscreen) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || !*driver) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("cannot start video: ") + SDL_GetError());
        return;
    }
    w.videoStarted = true;
#ifndef __EMSCRIPTEN__
    // With no display SDL falls back to drawing into memory: a game "in a window" there would
    // play on with nobody able to see it.
    const char* chosen = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool unseen =
        chosen && (std::strcmp(chosen, "offscreen") == 0 || std::strcmp(chosen, "dummy") == 0);
    if (!w.offscreen && unseen && (!asked || !*asked)) {
        Log::Error(
            "cannot open a window: no display answers (is DISPLAY or WAYLAND_DISPLAY set?); run "
            "with --headless or --no-render to play without one");
        return;
    }
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // An offscreen frame keeps its alpha, as blends that read the destination's alpha expect (a
    // window shows none and is not read that way).
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, w.offscreen ? 8 : 0);
    // No depth buffer: a frame of the logical size is drawn back to front, and without depth
    // Mesa's software rasteriser draws textured rectangles on its fast path and drops what an
    // opaque rectangle covers. Letterboxed frames have their own buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int width = w.options.screenWidth;
    int height = w.options.screenHeight;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (w.offscreen) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.windowWidth > 0 && options.windowHeight > 0) {
            width = options.windowWidth;
            height = options.windowHeight;
        } else {
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
                const float fit = std::min(kWindowShareOfDisplay * usable.w / width,
                                           kWindowShareOfDisplay * usable.h / height);
                if (fit < 1) {
                    width = std::max(1, static_cast<int>(width * fit));
                    height = std::max(1, static_cast<int>(height * fit));
                }
            }
        }
    }
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (!w.window) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return;
    }
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context) {
        Log::Error(std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError());
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
        return;
    }
    SDL_GL_MakeCurrent(w.window, w.context);
    SetVsync(options.vsync && !w.offscreen);
    if (!w.offscreen && options.fullscreen) SetFullscreen(true);
}

Window::~Window() {
    Impl& w = *impl_;
    if (w.context) SDL_GL_DeleteContext(w.context);
    if (w.window) SDL_DestroyWindow(w.window);
    if (w.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::ok() const {
    return impl_->context != nullptr;
}
bool Window::offscreen() const {
    return impl_->offscreen;
}
const WindowOptions& Window::options() const {
    return impl_->options;
}
unsigned Window::id() const {
    return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat || impl_->offscreen) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        SetFullscreen(!impl_->fullscreen);
        return true;
    }
    return false;
}

void Window::SetFullscreen(bool on) {
    Impl& w = *impl_;
    if (!w.window || w.offscreen) return;
    if (SDL_SetWindowFullscreen(w.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        w.fullscreen = on;
    else
        Log::Warning(std::string("cannot change fullscreen: ") + SDL_GetError());
}

bool Window::fullscreen() const {
    return impl_->fullscreen;
}

void Window::SetVsync(bool on) {
    if (!impl_->context) return;
    impl_->vsync = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 ? on : false;
}

bool Window::vsync() const {
    return impl_->vsync;
}

int Window::drawableWidth() const {
    int w = impl_->options.screenWidth, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = impl_->options.screenHeight;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

ScreenRect Window::Letterbox() const {
    const float dw = static_cast<float>(drawableWidth());
    const float dh = static_cast<float>(drawableHeight());
    const float sw = static_cast<float>(impl_->options.screenWidth);
    const float sh = static_cast<float>(impl_->options.screenHeight);
    const float scale = std::min(dw / sw, dh / sh);
    const float lw = sw * scale;
    const float lh = sh * scale;
    return {(dw - lw) / 2, (dh - lh) / 2, lw, lh};
}

Vec2 Window::WindowToScreen(float windowX, float windowY) const {
    int ww = impl_->options.screenWidth, wh = impl_->options.screenHeight;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &ww, &wh);
    return NormalizedToScreen(windowX / static_cast<float>(std::max(ww, 1)),
                              windowY / static_cast<float>(std::max(wh, 1)));
}

Vec2 Window::NormalizedToScreen(float nx, float ny) const {
    const ScreenRect box = Letterbox();
    // A minimised window shows nothing: no point of it is on the screen.
    if (box.width <= 0 || box.height <= 0) return {-1, -1};
    const float px = nx * static_cast<float>(drawableWidth());
    const float py = (1 - ny) * static_cast<float>(drawableHeight());
    return {(px - box.x) / box.width * static_cast<float>(impl_->options.screenWidth),
            (py - box.y) / box.height * static_cast<float>(impl_->options.screenHeight)};
}

void Window::MakeCurrent() {
    if (impl_->context && SDL_GL_GetCurrentContext() != impl_->context)
        SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

void Window::Swap() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

}  // namespace platform
