#pragma once

namespace platform {

/// The game clock. Scaled time stops when timeScale is 0 (pause); unscaled time does not.
class Time {
public:
    /// Multiplier on frame time for physics, timed calls, routines and ordinary tweens.
    static float timeScale();
    static void SetTimeScale(float scale);
    /// Seconds of scaled time this frame (capped at maximumDeltaTime before scaling).
    static float deltaTime();
    /// Seconds of real time this frame.
    static float unscaledDeltaTime();
    /// Scaled seconds since the game started, and real seconds.
    static float time();
    static float unscaledTime();
    /// The fixed physics step, 0.02 s of scaled time.
    static constexpr float fixedDeltaTime = 0.02f;
    /// The longest frame counted, in real seconds.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames drawn since start.
    static long frameCount();
    /// Frame-rate cap of the main loop (frames per second; -1 for none).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// Main loop only: advances the clock by one frame of real seconds and adds the
    /// frame's scaled time to the fixed-step accumulator.
    static void BeginFrame(float realSeconds);
    /// Main loop only: takes one fixed step (0.02 s) from the accumulator if it holds one.
    /// While steps are being taken deltaTime() reads fixedDeltaTime.
    static bool TakeFixedStep();
    /// Tests only: back to the start state.
    static void Reset();
};

}  // namespace platform
