#pragma once

#include <functional>

#include "platform/core/math.h"

namespace platform {

/// Where a swipe points, judged by its angle: a swipe is mostly vertical (Up, Down) when its
/// vertical travel is at least its sideways travel, else mostly horizontal (Left, Right).
/// None only for no travel at all.
enum class SwipeDirection { None, Up, Down, Left, Right };

/// The direction of a travel (any units; x right, y up).
SwipeDirection DirectionOf(Vec2 travel);
/// The unit vector of a direction (x right, y up); zero for None.
Vec2 UnitOf(SwipeDirection direction);

/// How far a swipe made without a finger on the glass (a key, a gamepad, a script, the
/// autopilot) travels: a firm swipe, well past the recogniser's threshold (dp).
inline constexpr float kMadeSwipeDp = 200.0f;

/// A finger as the gesture recogniser sees it.
struct Finger {
    int id = 0;
    /// Still touching the screen.
    bool isActive = false;
    /// Screen pixels, from the bottom-left.
    Vec2 position;
    Vec2 startPosition;
    /// For swipes: the movement divided by the screen's density scale (dp).
    Vec2 swipeScaledDelta;
    /// For taps: the count of quick successive taps (1, 2, 3, ...).
    int tapCount = 0;
};

/// Swipe and tap events to subscribers, and the one place where swipe and tap fingers are
/// made: the recogniser, keys, the gamepad, scripts and the autopilot all build them here.
class Gestures {
public:
    using Handler = std::function<void(const Finger&)>;

    /// Handlers are keyed by owner (usually the behaviour's this); see HandlerList for what is
    /// safe during a dispatch and for owners the engine destroys.
    static void OnSwipe(const void* owner, Handler h);
    static void OnTap(const void* owner, Handler h);
    static void RemoveSwipe(const void* owner);
    static void RemoveTap(const void* owner);
    /// Whether anyone listens to swipes now (the keyboard's arrows steer then).
    static bool HasSwipeHandlers();

    /// A swipe finger: it went down at start (screen pixels) and is now at end; its scaled
    /// delta is the travel divided by dpiScale (screen pixels per dp).
    static Finger MakeSwipe(int id, Vec2 start, Vec2 end, float dpiScale, bool active);
    /// A tap finger at a screen point with its count of quick successive taps.
    static Finger MakeTap(int id, Vec2 at, int tapCount, bool active);

    /// Raises a swipe made without a finger on the glass: an active finger from the screen
    /// centre, scaledDelta dp long (any direction), or kMadeSwipeDp in a direction.
    static void Swipe(Vec2 scaledDelta);
    static void Swipe(SwipeDirection direction);
    /// The scaled delta of a swipe made in a direction: kMadeSwipeDp along it.
    static Vec2 MadeSwipeDelta(SwipeDirection direction);
    /// Raises a tap made without a finger on the glass, at the screen centre. As the recogniser
    /// raises them, a first tap comes on release (finger lifted) and a later quick tap on the
    /// press (finger active).
    static void Tap(int tapCount);

    /// Raise events to the subscribers as they are (the input system and tests).
    static void RaiseSwipe(const Finger& f);
    static void RaiseTap(const Finger& f);
    static void Reset();
};

}  // namespace platform
