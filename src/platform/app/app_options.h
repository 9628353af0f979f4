#pragma once

namespace platform {

/// Process-wide choices made on the command line that game code may read.
class AppOptions {
public:
    /// --autoplay: a built-in player rides the level runs (soak tests, benchmarks, demos).
    static bool autoplay();
    static void SetAutoplay(bool on);
    /// Whether the run draws nothing (--no-render): the clock is fixed and no window exists.
    static bool noRender();
    static void SetNoRender(bool on);
};

}  // namespace platform
