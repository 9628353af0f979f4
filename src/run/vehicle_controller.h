#pragma once

#include <string>
#include <vector>

#include "anim/other_vector_anim.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/rigidbody2d.h"
#include "run/player_controller.h"

namespace zarvo {

/// A vehicle of the traffic (and the truck of a road block): drives right along its lane at the
/// road's traffic speed, reacts once when the rider runs into it in its lane, and removes itself
/// once it has fallen far enough behind the view (a road block's truck takes its whole block with
/// it).
class VehicleController : public platform::Cloneable<VehicleController, platform::Behaviour> {
public:
    static constexpr float kBehindWidths = 3.5f;  // sprite widths behind the camera before it goes
    static constexpr float kSoundDelay = 0.1f;    // seconds between the contact and its sound
    static constexpr float kSoundVolume = 0.5f;

    std::string type;
    /// World units per second to the right; the road's traffic speed replaces it at start.
    float speed = 7;
    std::vector<float> lanesPos{-1.0f, 2.0f, 3.0f};
    std::vector<float> lanesScale{1.0f, 0.9f, 0.8f};
    std::vector<int> depth{7, 6, 5};
    int laneIndex = 0;
    bool hit = false;
    /// Crash sounds; one is picked at random per contact.
    std::vector<platform::AudioClip*> sfx;
    platform::Rigidbody2D* rb2d = nullptr;
    platform::SpriteRenderer* renderer = nullptr;
    platform::AudioSource* vehicleSnd = nullptr;
    OtherVectorAnim* anim = nullptr;
    int level = 0;
    PlayerController* zarvo = nullptr;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    ZARVO_DESCRIBE(VehicleController, type, speed, lanesPos, lanesScale, depth, laneIndex, hit, sfx, rb2d,
                   renderer, vehicleSnd, anim, level, zarvo)

private:
    platform::Routine playSnd(platform::AudioClip* clip);

    bool inRoadBlock_ = false;  // a road block's controller is on this object or above it
};

}  // namespace zarvo
