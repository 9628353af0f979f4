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
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    TweenHandle& SetOnUpdate(std::function<void(float)> onUpdate);
    TweenHandle& SetOnComplete(std::function<void()> onComplete);
    /// Unique id of this tween (never 0).
    std::uint64_t id() const { return id_; }

private:
    friend class Tween;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_;
};

/// The tween library. Tweens advance once a frame after timed calls, on scaled time unless
/// they ignore the time scale. Tweens attached to an object end with it. Cancelling (any
/// form) inside a tween's callback is safe; a cancelled tween calls nothing further.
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
    /// Rotation about z, in degrees.
    static TweenHandle RotateZ(Object& obj, float toDegrees, float seconds);

    static void Cancel(Object& obj);
    static void Cancel(std::uint64_t id);
    static void CancelAll();
    static bool IsTweening(const Object& obj);
    /// Number of live tweens (benchmarks and dumps).
    static int Count();

    /// Main loop only: advance every tween by this frame's scaled and unscaled time.
    static void Advance(float scaledSeconds, float unscaledSeconds);
};

}  // namespace platform
