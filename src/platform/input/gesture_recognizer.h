#pragma once

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/gestures.h"

namespace platform {

/// A swipe: the finger travels at least this far from where it went down (density-independent
/// pixels)...
inline constexpr float kSwipeMinDistanceDp = 40.0f;
/// ...within this long of going down (seconds); a slower drag is no swipe.
inline constexpr float kSwipeMaxSeconds = 0.5f;
/// A tap: the finger travels at most this far (density-independent pixels)...
inline constexpr float kTapMaxMovementDp = 20.0f;
/// ...and is lifted within this long of going down (seconds).
inline constexpr float kTapMaxPressSeconds = 0.3f;
/// A press this soon after a tap was lifted (seconds) counts as the next quick tap...
inline constexpr float kMultiTapIntervalSeconds = 0.3f;
/// ...when it lands at most this far from that tap (density-independent pixels).
inline constexpr float kMultiTapMaxDistanceDp = 60.0f;

/// What the recogniser saw: a swipe or a tap, with the finger as it stood then.
struct GestureEvent {
    enum class Kind { Swipe, Tap };
    Kind kind;
    Finger finger;
};

/// Turns finger tracks into swipes and taps. Pure: fed with finger ids, screen pixels and
/// seconds, it knows nothing of SDL or the screen.
///   Swipe: raised once per press, on the move that first reaches kSwipeMinDistanceDp within
///     kSwipeMaxSeconds (the finger is active), or on the release if only that reaches it (not
///     active). The scaled delta is the travel from the press in dp (pixels / dpiScale).
///   Tap: a press lifted within kTapMaxPressSeconds having moved at most kTapMaxMovementDp.
///     A first tap is raised on its release (count 1, not active). A press that lands within
///     kMultiTapIntervalSeconds and kMultiTapMaxDistanceDp of the last tap continues the count
///     and is raised at once as it goes down (count 2, 3, ...; active), so that a double tap
///     acts while the finger is still on the glass. A press that is no tap ends the count.
class GestureRecognizer {
public:
    /// dpiScale: screen pixels per density-independent pixel.
    explicit GestureRecognizer(float dpiScale = 1) : dpiScale_(dpiScale) {}
    void SetDpiScale(float dpiScale) { dpiScale_ = dpiScale; }

    void Down(int id, Vec2 screen, float seconds);
    void Move(int id, Vec2 screen, float seconds);
    void Up(int id, Vec2 screen, float seconds);
    /// Forgets every finger and the tap count without raising anything (focus lost).
    void Cancel();

    /// Events since the last call, oldest first.
    std::vector<GestureEvent> TakeEvents();
    /// Fingers down now, in the order they went down.
    std::vector<Finger> fingers() const;

private:
    struct Press {
        Finger finger;
        float downSeconds = 0;
        float maxTravelPx = 0;
        bool swiped = false;
        bool tooSlowForSwipe = false;
        bool counted = false;  // raised as a successive tap when it went down
    };
    struct LastTap {
        Vec2 position;
        float upSeconds;
        int count;
    };
    Press* Find(int id);
    void Track(Press& p, Vec2 screen, float seconds, bool active);

    float dpiScale_;
    std::vector<Press> presses_;
    std::optional<LastTap> lastTap_;
    std::vector<GestureEvent> events_;
};

}  // namespace platform
