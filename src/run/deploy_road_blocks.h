#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace zarvo {

class PlayerController;

/// The road-block spawner: while the rider goes fast (a turbo, the last road) it puts a road
/// block, a truck named "ramptruck" with its loading ramp down, at the right edge of the view in
/// one of the near lanes at a fixed interval. The rider rides up the ramp and jumps.
class deployRoadBlocks : public platform::Cloneable<deployRoadBlocks, platform::Behaviour> {
public:
    static constexpr float kFastSpeed = 35;  // world units per second; slower riders meet none

    platform::Template* roadBlockPrefab = nullptr;
    /// Seconds between waves, whatever the difficulty.
    float respawnTime = 2;
    int maxLanes = 2;
    platform::Vec2 screenBounds;
    PlayerController* zarvo = nullptr;

    void Start() override;

    /// Puts one road block at the right edge of the view.
    void spawnVehicles();

    ZARVO_DESCRIBE(deployRoadBlocks, roadBlockPrefab, respawnTime, maxLanes, screenBounds, zarvo)

private:
    platform::Routine vehicleWave();
};

}  // namespace zarvo
