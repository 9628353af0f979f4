#pragma once

#include <vector>

#include "data/level_manager.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace zarvo {

class PlayerController;

/// The traffic spawner: every 0.9 to 1.2 wave intervals it sends a vehicle into a random lane
/// three half-views ahead of the camera, unless another vehicle, or an item in that lane, holds
/// the spot, or the rider is slower than its riding speed.
class deployVehicles : public platform::Cloneable<deployVehicles, platform::Behaviour> {
public:
    static constexpr float kShortestWave = 0.9f;  // of respawnTime
    static constexpr float kLongestWave = 1.2f;   // of respawnTime
    static constexpr float kEasierWaveSeconds = 1;
    static constexpr float kFreeSpotRadius = 5;  // world units around the new vehicle's spot

    std::vector<platform::Template*> vehiclePrefabs;
    /// Mean seconds between waves before the difficulty adjustment.
    float respawnTime = 2;
    int maxLanes = 3;
    platform::Vec2 screenBounds;
    std::vector<Vehicle> vehicles;
    PlayerController* zarvo = nullptr;
    float lastSize = 0;
    int difficulty = 0;

    void Start() override;

    /// Sends one vehicle, if its spot is free.
    void spawnVehicles();

    ZARVO_DESCRIBE(deployVehicles, vehiclePrefabs, respawnTime, maxLanes, screenBounds, vehicles, zarvo,
                   lastSize, difficulty)

private:
    platform::Routine vehicleWave();
};

}  // namespace zarvo
