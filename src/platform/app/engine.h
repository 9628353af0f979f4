#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/input/gestures.h"
#include "platform/services/services.h"

namespace platform {

class Renderer;

/// How the engine draws: not at all, into a desktop window, or offscreen (no window, GL on EGL).
enum class RendererKind { Null, GlWindow, GlHeadless };

struct EngineOptions {
    RendererKind renderer = RendererKind::Null;
    /// The logical screen, pixels.
    int screenWidth = 1920;
    int screenHeight = 1080;
    /// Target frames per second; headless runs step 1 / frameRate seconds a frame.
    int frameRate = 60;
    std::uint64_t seed = 1;
    /// Holds settings.db and <logName>.log; empty keeps the store in memory and logs to stderr only.
    std::string dataDir;
    std::string logName = "engine";
    /// The window's title.
    std::string title;
    /// The window's first size in window points; 0 picks a size that fits the display.
    int windowWidth = 0;
    int windowHeight = 0;
    /// Names the services give their files and folders.
    ServiceIdentity services;
    /// The asset folder; empty leaves the resource loader's folder as it is.
    std::string assetsDir;
    bool vsync = true;
    /// With the null renderer: whether it still collects each frame's draw list (false for a run
    /// that draws nothing and looks at no frame, such as --no-render).
    bool collectDrawList = true;
    /// Opens the sound device (falling back to silence when none opens); false is the null sound.
    bool sound = false;
    /// Whether each frame reads the clock to record where its time went (lastFrameTimes); a run
    /// that draws nothing has no frames to time.
    bool timeFrames = true;
    /// A scene Init builds (as a load of it would) before the window and GL come up, so that its
    /// atlas pages are read while they do; empty builds none.
    std::string firstScene;
};

/// The main loop's engine: owns the renderer, drives physics, sound and input, and runs one
/// frame at a time in the design's order. One Engine at a time per process.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Sets up the clock, seed, store, log file, assets, screen, the first scene, renderer, sound
    /// and input. Returns false (with a logged error) when the chosen renderer cannot start.
    bool Init(const EngineOptions& options);
    /// Runs one frame of realSeconds of real time: events, Start, fixed steps with physics
    /// and contacts, Update, timed calls and routines, tweens, render, end-of-frame routines,
    /// destroys and a requested scene load.
    void Frame(float realSeconds);
    /// Where the last Frame's time went, milliseconds of real time: the game's logic (events to
    /// tweens and sound), drawing (collecting and submitting the frame), showing it (present,
    /// including the GPU's catch-up and any wait for the frame rate), and the frame's end.
    /// All zero unless the options ask for timeFrames.
    struct FrameTimes {
        double logicMs = 0;
        double drawMs = 0;
        double presentMs = 0;
        double finishMs = 0;
    };
    const FrameTimes& lastFrameTimes() const { return frameTimes_; }
    /// Saves and closes the store, closes sound and the window. Safe to repeat.
    void Shutdown();

    const EngineOptions& options() const { return options_; }
    /// Real seconds of one frame at the target frame rate.
    float frameSeconds() const;

    /// Queued input, handled in the next frame's event step.
    /// A press and release at a screen pixel (from the bottom-left), as a touch.
    void Click(Vec2 screenPixel);
    /// A key press by name through the desktop mapping ("up", "w", "space", "escape", ...);
    /// false for a key that does nothing.
    bool PressKey(const std::string& name);
    /// A swipe with an active finger, its scaled delta in density-independent pixels, or
    /// kMadeSwipeDp in a direction (Gestures::Swipe).
    void Swipe(Vec2 scaledDelta);
    void Swipe(SwipeDirection direction);
    /// A tap whose count of quick successive taps is tapCount; its finger is active for a count
    /// above 1 (as the recogniser raises a later quick tap on the press, a first one on release).
    void Tap(int tapCount);
    /// The window loses (false) or regains (true) focus, as when the app goes to the background
    /// and back: the same path as the window's own focus events (sound pauses, the store saves,
    /// Input's focus event is raised once per change).
    void SetFocus(bool focused);

    /// The renderer made by Init (null, window or offscreen); valid until Shutdown.
    Renderer& renderer();

    /// Writes the last drawn frame as PNG. False (and a logged error) with the null renderer.
    bool Screenshot(const std::string& path);

    /// The window was closed, RequestQuit was called, or the process was asked to stop.
    bool quitRequested() const;
    void RequestQuit() { quit_ = true; }
    /// Async-signal-safe: asks every engine to stop after its frame (SIGINT, SIGTERM).
    static void InterruptFromSignal();

private:
    void HandleEvents();
    /// The player left the game (focus lost, background) or came back: sound pauses, the store saves.
    void Suspend(bool away);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    EngineOptions options_;
    bool quit_ = false;
    FrameTimes frameTimes_;
    bool initialised_ = false;
};

}  // namespace platform
