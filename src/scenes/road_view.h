#pragma once

namespace zarvo::road_view {

// The road as the title and the levels both show it: a view 16 world units high, so the three
// lanes (-2.0, 1.6, 4.2) sit in the middle with the roadside below them, the display fits
// along the top, and a jump from the near lane (about 7.6 units up) stays in sight.
inline constexpr float kCameraSize = 8.0f;
inline constexpr float kCameraZ = -10;

// Backdrop layers: the street stays put under the traffic, the skyline rides along at a quarter
// of the camera's pace behind it, the sky almost sticks to the screen.
inline constexpr float kSkyZ = 500;
inline constexpr float kSkylineZ = 40;
inline constexpr float kStreetZ = 0;
inline constexpr float kSkylineY = 5.35f;  // the back of the far pavement, where the buildings stand
inline constexpr int kSkyOrder = -30;
inline constexpr int kSkylineOrder = -20;
inline constexpr int kStreetOrder = -10;

inline constexpr int kRiderFrames = 277;  // the rider's numbered images

}  // namespace zarvo::road_view
