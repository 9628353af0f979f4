#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace zarvo {

class PlayerController;

/// The road block a truck belongs to: the topmost object above it.
platform::Object& RoadBlockOf(platform::Transform& truck);

/// On the truck of a road block: removes the whole road block once the truck is off screen and
/// further behind the rider than `worldBounds`.x (the view's right edge, in world units, when the
/// block came on the road).
class RoadBlockController : public platform::Cloneable<RoadBlockController, platform::Behaviour> {
public:
    platform::Vec2 worldBounds;
    PlayerController* zarvo = nullptr;

    void Start() override;
    void FixedUpdate() override;

    ZARVO_DESCRIBE(RoadBlockController, worldBounds, zarvo)
};

}  // namespace zarvo
