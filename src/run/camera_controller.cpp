/*
 * Follows the rider along x only: Start places the rider and records the offset that FixedUpdate
 * then keeps.
 */
#include "run/camera_controller.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "run/player_controller.h"

namespace zarvo {

void CameraController::Start() {
    playerController = player->GetComponent<PlayerController>();
    platform::Time::SetTargetFrameRate(kTargetFrameRate);

    platform::Camera* cam = object().GetComponent<platform::Camera>();
    const float a = cam->ScreenToWorldPoint({static_cast<float>(platform::Screen::width()),
                                             static_cast<float>(platform::Screen::height()), 0})
                        .x;
    const int lane = playerController->laneIndex;
    // With the camera at x 0, -a is the view's left edge.
    player->transform().SetPosition({-a, playerController->lanesPos[lane], 0});
    // Measured after the rider is moved, or the camera would chase the old distance.
    offset = transform().position() - player->transform().position();
}

void CameraController::FixedUpdate() {
    const platform::Vec3 cam = transform().position();
    const float target = player->transform().position().x + offset.x;
    // With smoothSpeed 0.3, a gap of 10 shrinks to 7, then 4.9.
    const float x = cam.x + (target - cam.x) * std::clamp(smoothSpeed, 0.0f, 1.0f);
    transform().SetPosition({x, 0, cam.z});
}

}  // namespace zarvo
