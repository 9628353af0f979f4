#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/math.h"

namespace platform {

class Object;

enum class Ease { Linear, EaseOutSine, EaseOutBack, EaseInBack };

/// Ease curve value for t in [0, 1] (back curves overshoot with 1.70158).
float Evaluate(Ease ease, float t);

/// A running tween, configured fluently right after it is made:
///   Tween::Value(nullptr, 0, 30, 0.5f).SetOnUpdate([&](float v) { speed = v; });
/// The reference is valid only in the statement that made it; keep id() to refer to it later.
class TweenHandle {
public:
    /// The curve (Linear unless set).
    TweenHandle& SetEase(Ease ease);
    /// Seconds to wait before starting, on the tween's own clock (scaled unless ignoring).
    TweenHandle& SetDelay(float seconds);
    /// Runs on unscaled (real) time, so it moves while the time scale is 0.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    /// Called every frame the tween moves, after the property is written, with the tweened
    /// value (the x component for Scale). The last call carries the exact end value.
    TweenHandle& SetOnUpdate(std::function<void(float)> onUpdate);
    /// Called once after the last on-update; never for a cancelled tween.
    TweenHandle& SetOnComplete(std::function<void()> onComplete);
    /// Unique id of this tween (never 0).
    std::uint64_t id() const { return id_; }

private:
    friend class Tween;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_;
};

/// The tween library. Tweens advance once a frame after timed calls, on scaled time unless
/// they ignore the time scale. Tweens attached to an object end with it; every tween, owned
/// or not, ends when its scene unloads (tweens made while the next scene is built stay). Cancelling (any
/// form) inside a tween's callback is safe; a cancelled tween calls nothing further.
/// A property tween reads its start value when it starts (after its delay), and writes only
/// its own component each frame (a MoveY leaves x to the rider's physics). A tween made in a
/// callback first moves on the next frame; a tween of 0 seconds ends at its first advance.
class Tween {
public:
    /// A value from -> to over seconds, reported through on-update; owner may be nullptr.
    static TweenHandle Value(Object* owner, float from, float to, float seconds);
    /// World x or y, local x; the rect transform's anchored x or y (user-interface objects).
    static TweenHandle MoveX(Object& obj, float to, float seconds);
    static TweenHandle MoveY(Object& obj, float to, float seconds);
    static TweenHandle MoveLocalX(Object& obj, float to, float seconds);
    static TweenHandle MoveAnchoredX(Object& obj, float to, float seconds);
    static TweenHandle MoveAnchoredY(Object& obj, float to, float seconds);
    static TweenHandle Scale(Object& obj, Vec3 to, float seconds);
    /// Alpha of the object's sprite renderer colour, or its canvas group, or its label.
    static TweenHandle Alpha(Object& obj, float to, float seconds);
    /// World rotation about z, in degrees (counter-clockwise), straight from the current angle.
    static TweenHandle RotateZ(Object& obj, float toDegrees, float seconds);

    /// Ends the tweens of one object (value tweens made with it as owner included).
    static void Cancel(Object& obj);
    /// Ends one tween; an unknown or finished id does nothing.
    static void Cancel(std::uint64_t id);
    /// Ends every tween, owned or not.
    static void CancelAll();
    /// Whether the object owns a tween that has not ended (a delayed one counts).
    static bool IsTweening(const Object& obj);
    /// Number of live tweens (benchmarks and dumps).
    static int Count();

    /// Main loop only: advance every tween by this frame's scaled and unscaled time.
    static void Advance(float scaledSeconds, float unscaledSeconds);
};

}  // namespace platform
