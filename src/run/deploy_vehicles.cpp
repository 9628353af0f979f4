/*
 * Sends traffic in from beyond the right edge at random intervals, as long as the rider keeps up
 * its riding speed. Start settles the interval, the view size and the level's vehicle table, then
 * launches the coroutine that calls spawnVehicles. Each spawn leaves its width in lastSize, which
 * moves the next one further out.
 */
#include "run/deploy_vehicles.h"

#include "data/level_parameters.h"
#include "data/settings_keys.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/collider2d.h"
#include "run/item_controller.h"
#include "run/player_controller.h"
#include "run/vehicle_controller.h"

namespace zarvo {

namespace {
PlayerController* FindRider() {
    return platform::Find("zarvo")->GetComponent<PlayerController>();
}
}  // namespace

void deployVehicles::Start() {
    difficulty = Read(keys::difficulty, 0);
    // With the default of 2 seconds the interval becomes 3, so waits run from 2.7 to 3.6 seconds
    // instead of 1.8 to 2.4.
    if (difficulty == 1) respawnTime += kEasierWaveSeconds;

    zarvo = FindRider();
    screenBounds = platform::Camera::main()
                       ->ScreenToWorldPoint({static_cast<float>(platform::Screen::width()),
                                             static_cast<float>(platform::Screen::height()), 0})
                       .xy();

    const LevelParameters* road = FindLevelParameters();
    const LevelManager& definitions = LevelManager::Load();
    // A road without definitions gets no traffic at all.
    if (road->level < 1 || road->level > static_cast<int>(definitions.levels.size())) return;
    vehicles = definitions.GetLevel(road->level).vehicles;
    StartCoroutine(vehicleWave());
}

// A new wait is drawn for each round. A round in which the rider is too slow is skipped, not made
// up later.
platform::Routine deployVehicles::vehicleWave() {
    while (!zarvo->ended) {
        co_await platform::WaitForSeconds{
            platform::Random::Range(kShortestWave * respawnTime, kLongestWave * respawnTime)};
        if (zarvo->speed >= static_cast<float>(zarvo->playerSpeed)) spawnVehicles();
    }
}

void deployVehicles::spawnVehicles() {
    zarvo = FindRider();
    if (vehiclePrefabs.empty()) return;
    // Every template is equally likely, whether or not the level's table lists its type; an
    // unlisted one keeps its own lane tables.
    platform::Template* prefab = vehiclePrefabs[static_cast<size_t>(
        platform::Random::Range(0, static_cast<int>(vehiclePrefabs.size())))];
    auto* kind = prefab->root().GetComponent<VehicleController>();
    for (const Vehicle& v : vehicles) {
        if (v.type != kind->type) continue;
        // Tables too short for the road's lanes would put traffic nowhere: the template's stay.
        if (!CoversLanes(v, maxLanes)) {
            platform::Log::ErrorOnce(ShortLanesMessage(v, maxLanes));
            continue;
        }
        // These go into the template, so the height read below and the copy made from it use the
        // same tables.
        kind->lanesPos = v.lanesPos;
        kind->lanesScale = v.lanesScale;
    }
    const int lane = platform::Random::Range(0, maxLanes);
    const float b = screenBounds.x;
    // Three half-views plus twice the last vehicle's width ahead of the camera: with b 10, the
    // camera at 50 and a last width of 4, x is 88. For the first vehicle lastSize is 0.
    const float x = (b + b) + platform::Camera::main()->transform().position().x + b + (lastSize + lastSize);
    const float y = kind->lanesPos[static_cast<size_t>(lane)];

    // A vehicle within the radius blocks the spot whatever its lane, an item only in the chosen
    // lane. A blocked wave is dropped without trying another lane.
    for (platform::Collider2D* c : platform::Physics2D::OverlapCircleAll({x, y}, kFreeSpotRadius)) {
        platform::Object& near = c->object();
        if (near.CompareTag("vehicle")) return;
        if (near.CompareTag("items")) {
            auto* item = near.GetComponent<ItemController>();
            if (item && item->laneIndex == lane) return;
        }
    }

    platform::Object& made = platform::Instantiate(*prefab);
    auto* vehicle = made.GetComponent<VehicleController>();
    vehicle->laneIndex = lane;
    const float s = vehicle->lanesScale[static_cast<size_t>(lane)];
    made.transform().SetPosition({x, y, 0});
    made.transform().SetLocalScale({s, s, 0});
    made.transform().SetRotation(0);
    auto* renderer = made.GetComponent<platform::SpriteRenderer>();
    renderer->sortingOrder = vehicle->depth[static_cast<size_t>(lane)];
    lastSize = renderer->size().x;
}

}  // namespace zarvo
