#pragma once

#include "data/level_parameters.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "run/player_controller.h"

namespace platform {
class Object;
}

namespace zarvo {

/// On the main camera of a level: carries the level's parameters, puts the rider at the left
/// edge of the view when the level starts and then keeps level with it, smoothly, each physics step.
class CameraController : public platform::Cloneable<CameraController, platform::Behaviour>,
                         public LevelParameters {
public:
    static constexpr int kTargetFrameRate = 300;  // frames per second asked of the engine

    platform::Object* player = nullptr;
    PlayerController* playerController = nullptr;
    /// Fraction of the remaining gap closed per physics step, clamped to 0..1.
    float smoothSpeed = 0.3f;
    platform::Vec3 offset;

    void Start() override;
    void FixedUpdate() override;

    ZARVO_DESCRIBE(CameraController, player, playerController, level, minScore, worldLength, racesRival,
                   ridesOnTurbo, sewersBite, completionBonus, trafficSpeed, smoothSpeed, offset)
};

}  // namespace zarvo
