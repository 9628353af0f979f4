/*
 * Waits a fixed interval, checks the rider's speed and, if it is high enough, places a road block
 * at the right edge of the view. Start finds the rider and measures the view before it launches
 * the coroutine, which depends on both.
 */
#include "run/deploy_road_blocks.h"

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "run/player_controller.h"
#include "run/vehicle_controller.h"

namespace zarvo {

void deployRoadBlocks::Start() {
    zarvo = platform::Find("zarvo")->GetComponent<PlayerController>();
    screenBounds = platform::Camera::main()
                       ->ScreenToWorldPoint({static_cast<float>(platform::Screen::width()),
                                             static_cast<float>(platform::Screen::height()), 0})
                       .xy();
    StartCoroutine(vehicleWave());
}

// The wait comes before the speed check, so nothing appears in the first interval. The end of the
// run is only noticed between rounds.
platform::Routine deployRoadBlocks::vehicleWave() {
    while (!zarvo->ended) {
        co_await platform::WaitForSeconds{respawnTime};
        if (zarvo->speed >= kFastSpeed) spawnVehicles();
    }
}

void deployRoadBlocks::spawnVehicles() {
    platform::Object& block = platform::Instantiate(*roadBlockPrefab);
    platform::Transform* truckAt = block.transform().Find("ramptruck");
    platform::Object& truck = truckAt->object();
    auto* vehicle = truck.GetComponent<VehicleController>();
    const int lane = platform::Random::Range(0, maxLanes);
    vehicle->laneIndex = lane;

    const float groupY = block.transform().position().y;
    // The whole group moves first, because the truck's x is read back below and must already
    // include this shift. The group keeps its own height; only the truck goes to the lane's.
    block.transform().SetPosition(
        {screenBounds.x + platform::Camera::main()->transform().position().x, groupY, 0});
    const float s = vehicle->lanesScale[static_cast<size_t>(lane)];
    truck.transform().SetPosition(
        {truck.transform().position().x, vehicle->lanesPos[static_cast<size_t>(lane)], 0});
    truck.transform().SetLocalScale({s, s, 0});
    truck.GetComponent<platform::SpriteRenderer>()->sortingOrder = vehicle->depth[static_cast<size_t>(lane)];
}

}  // namespace zarvo
