/*
 * Destroys a whole road block, from its topmost object down, once its truck is out of sight and
 * far enough behind the rider. Start stores the distance and the rider that FixedUpdate then reads
 * on each step, so it has to run first.
 */
#include "run/road_block_controller.h"

#include "platform/core/object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "run/player_controller.h"

namespace zarvo {

// An object without a parent is its own road block.
platform::Object& RoadBlockOf(platform::Transform& truck) {
    platform::Transform* block = &truck;
    while (block->parent()) block = block->parent();
    return block->object();
}

void RoadBlockController::Start() {
    worldBounds = platform::Camera::main()
                      ->ScreenToWorldPoint({static_cast<float>(platform::Screen::width()),
                                            static_cast<float>(platform::Screen::height()), 0})
                      .xy();
    zarvo = platform::Find("zarvo")->GetComponent<PlayerController>();
}

void RoadBlockController::FixedUpdate() {
    if (object().GetComponent<platform::SpriteRenderer>()->isVisible()) return;
    if (transform().position().x >= zarvo->transform().position().x - worldBounds.x) return;
    platform::Destroy(RoadBlockOf(transform()));
}

}  // namespace zarvo
