#pragma once

#include <array>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"

namespace zarvo {

class PlayerController;

/// The built-in player of --autoplay, riding as a good player would: it watches the road ahead,
/// leaves a lane with traffic coming up, steers for passengers and boosts and around potholes and
/// sewers, double-taps for a turbo as soon as it holds a boost, and rides into road blocks at
/// speed. It plays through the same swipes and taps a person makes.
class AutoPilot : public platform::Cloneable<AutoPilot, platform::Behaviour> {
public:
    static constexpr float kDecisionSeconds = 0.1f;  // between two looks at the road
    /// Seconds of riding ahead within which traffic in a lane makes the rider leave it.
    static constexpr float kTrafficHorizon = 1.3f;
    /// Seconds ahead within which an item is worth steering for (or around).
    static constexpr float kItemHorizon = 1.2f;
    /// A vehicle this close in time is too near to swerve in front of.
    static constexpr float kCutInSeconds = 0.7f;
    /// A vehicle this close in time ahead in the rider's own lane must be left behind now.
    static constexpr float kLeaveSeconds = 0.45f;

    PlayerController* rider = nullptr;
    float nextLook = 0;
    /// The lane the player last chose, and what each lane looked worth then.
    int wantedLane = 0;
    std::array<float, 3> laneWorth{};

    void Start() override;
    void Update() override;

    ZARVO_DESCRIBE(AutoPilot, nextLook, wantedLane, laneWorth)

private:
    void JudgeLanes();
    bool TurboIsSafe() const;
    float JumpSeconds() const;
    void Swipe(int towardsLane);
    void DoubleTap();
};

}  // namespace zarvo
