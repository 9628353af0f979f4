#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/ui/label.h"

namespace zarvo {

/// The frame-rate label of a level: a smoothed frames-per-second figure such as "60FPS". It is
/// hidden until the player asks for it with F3, and F3 hides it again; the choice holds for the
/// rest of the session, from level to level.
class FPSDisplay : public platform::Cloneable<FPSDisplay, platform::Behaviour> {
public:
    /// How far the smoothed frame time moves towards each new one.
    static constexpr float kSmoothing = 0.1f;

    /// Smoothed real frame time, seconds.
    float deltaTime = 0;
    platform::Label* fpsText = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The label's text for a smoothed frame time: the ceiling of 1 / deltaTime and "FPS".
    static std::string Text(float deltaTime);
    /// Whether the labels show (session-wide; F3 flips it).
    static bool shown();
    static void SetShown(bool on);

    ZARVO_DESCRIBE(FPSDisplay, deltaTime, fpsText)
};

}  // namespace zarvo
