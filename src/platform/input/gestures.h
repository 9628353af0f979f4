#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/math.h"

namespace platform {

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

/// Swipe and tap events to subscribers. Subscribing or unsubscribing during a dispatch is
/// safe: the change applies from the next event.
class Gestures {
public:
    using Handler = std::function<void(const Finger&)>;
    using Token = std::uint64_t;

    /// Handlers are keyed by owner (usually the behaviour's this) so that the owner can unsubscribe.
    static void OnSwipe(const void* owner, Handler h);
    static void OnTap(const void* owner, Handler h);
    static void RemoveSwipe(const void* owner);
    static void RemoveTap(const void* owner);

    /// Raise events (the input system, the scenario runner and tests).
    static void RaiseSwipe(const Finger& f);
    static void RaiseTap(const Finger& f);
    static void Reset();
};

}  // namespace platform
