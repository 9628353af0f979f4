#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/gfx/renderer.h"

union SDL_Event;

namespace platform {

/// The SDL window (or offscreen surface) with its OpenGL ES context, owned by a GL renderer.
/// The logical screen is letterboxed into the drawable area, centred, keeping its aspect.
/// An offscreen window is hidden, as large as the logical screen, and ignores fullscreen keys.
class Window {
public:
    Window(const WindowOptions& options, bool offscreen);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Whether the window and its GL context opened; when false, why is logged.
    bool ok() const;
    bool offscreen() const;

    /// Handles window events: size changes, F11 and Alt+Enter (fullscreen on and off).
    /// Returns true when the event was a fullscreen key, which the caller should not pass on.
    bool HandleEvent(const SDL_Event& event);
    void SetFullscreen(bool on);
    bool fullscreen() const;
    /// Turns waiting for the display's refresh on or off.
    void SetVsync(bool on);
    bool vsync() const;

    /// The drawable size in pixels (larger than the window on high-DPI displays).
    int drawableWidth() const;
    int drawableHeight() const;
    /// Where the logical screen lands in the drawable, pixels from the bottom-left.
    ScreenRect Letterbox() const;
    /// A mouse position in window points (from the top-left) to logical screen pixels
    /// (from the bottom-left); points on the black bars fall outside 0..width, 0..height.
    Vec2 WindowToScreen(float windowX, float windowY) const;
    /// A touch position (0..1 of the window, from the top-left) to logical screen pixels.
    Vec2 NormalizedToScreen(float nx, float ny) const;
    /// The SDL window id, to match window events; 0 when not open.
    unsigned id() const;

    /// Swaps the drawn frame to the display.
    void Swap();
    /// Makes this window's GL context the current one (a no-op when it already is).
    void MakeCurrent();

    const WindowOptions& options() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
