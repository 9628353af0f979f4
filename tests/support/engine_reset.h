#pragma once

namespace testsupport {

/// The logical screen of a fresh engine, pixels.
inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

/// Puts every engine module back as a fresh process has it: no scene and no registered scenes,
/// clocks at zero, the random generator seeded with 1, an empty physics world, no tweens, no
/// fingers, gestures or presses, the null sound with no clips, empty resource caches (the asset
/// folder set to the built one), an empty in-memory settings store, no services' answers, the
/// 1920 x 1080 screen, and a quiet log with nothing recent.
void ResetEngine();

}  // namespace testsupport
