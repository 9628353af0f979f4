#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"

namespace zarvo {

class PlayerController;

/// The built-in player of --autoplay: it looks a little way up the road, swipes away from
/// traffic, potholes and sewers towards passengers and boosts, and turbos on a held boost.
/// It plays through the same gestures a person would make.
class AutoPilot : public platform::Cloneable<AutoPilot, platform::Behaviour> {
public:
    static constexpr float kLookAhead = 18;          // world units ahead of the rider
    static constexpr float kDecisionSeconds = 0.2f;  // between two looks at the road

    PlayerController* rider = nullptr;
    float nextLook = 0;

    void Start() override;
    void Update() override;

    ZARVO_DESCRIBE(AutoPilot, nextLook)

private:
    int BestLane() const;
    void SwipeTowards(int lane);
};

}  // namespace zarvo
