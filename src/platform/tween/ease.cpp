/*
 * Turns a tween's elapsed fraction into the factor Step blends its start and end values with.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/tween/tween.h"

namespace platform {

namespace {
constexpr float kBackOvershoot = 1.70158f;  // how far back curves swing past their ends
}

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseOutSine:
            return std::sin(t * std::numbers::pi_v<float> / 2);
        case Ease::EaseOutBack: {
            const float u = t - 1;
            // At t = 0.5, u is -0.5 and the result about 1.088, beyond the end value; t = 1 gives
            // exactly 1.
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
        case Ease::EaseInBack:
            // At t = 0.5 this is about -0.088, so the value first backs away from its target.
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    }
    return t;
}

}  // namespace platform
