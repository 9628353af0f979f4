#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace zarvo {

class PlayerController;

/// On the truck of a road block: removes the road block once the truck is off screen and more
/// than half a view behind the rider.
class RoadBlockController : public platform::Cloneable<RoadBlockController, platform::Behaviour> {
public:
    platform::Vec2 worldBounds;
    PlayerController* zarvo = nullptr;

    void Start() override;
    void FixedUpdate() override;

    ZARVO_DESCRIBE(RoadBlockController, worldBounds, zarvo)
};

}  // namespace zarvo
