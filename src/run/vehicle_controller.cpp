#include "run/vehicle_controller.h"

#include "anim/other_vector_anim.h"
#include "data/level_parameters.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "run/player_controller.h"
#include "run/road_block_controller.h"

namespace zarvo {

void VehicleController::Start() {
    rb2d = object().GetComponent<platform::Rigidbody2D>();
    renderer = object().GetComponent<platform::SpriteRenderer>();
    anim = object().GetComponent<OtherVectorAnim>();
    vehicleSnd = object().GetComponent<platform::AudioSource>();
    hit = false;

    const LevelParameters* road = FindLevelParameters();
    level = road->level;
    speed = road->trafficSpeed;

    zarvo = platform::Find("zarvo")->GetComponent<PlayerController>();

    inRoadBlock_ = false;
    for (platform::Transform* t = &transform(); t && !inRoadBlock_; t = t->parent())
        inRoadBlock_ = t->object().GetComponent<RoadBlockController>() != nullptr;
}

void VehicleController::FixedUpdate() {
    rb2d->SetVelocity({speed, 0});
    const float cameraX = platform::Camera::main()->transform().position().x;
    if (transform().position().x >= cameraX - kBehindWidths * renderer->size().x) return;
    // A road block's truck takes its whole block with it, so no empty group is left on the road.
    platform::Destroy(inRoadBlock_ ? RoadBlockOf(transform()) : object());
}

void VehicleController::OnTriggerEnter2D(platform::Collider2D& other) {
    const int pick = platform::Random::Range(0, static_cast<int>(sfx.size()));
    if (hit || other.object().name != "zarvo" || laneIndex != zarvo->laneIndex) return;
    // A rider already crashed or airborne passes through; one who crashed into this very vehicle
    // in this contact (the rider may hear of the contact first) is this vehicle's crash.
    if ((zarvo->hit || zarvo->jumping) && !zarvo->CrashedInto(*this)) return;
    // The traffic police's van stops dead where the rider hit it.
    if (object().name.find("lastma") != std::string::npos) speed = 0;
    anim->SetTrigger("Hit", "");
    if (!sfx.empty()) StartCoroutine(playSnd(sfx[pick]));
    hit = true;
}

platform::Routine VehicleController::playSnd(platform::AudioClip* clip) {
    co_await platform::WaitForSeconds{kSoundDelay};
    vehicleSnd->PlayOneShot(clip, kSoundVolume);
}

}  // namespace zarvo
