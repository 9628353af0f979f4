#pragma once

#include <string>
#include <vector>

#include "anim/other_vector_anim.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/ui/label.h"
#include "run/player_controller.h"

namespace platform {
class Object;
}  // namespace platform

namespace zarvo {

/// An item on the road (a waiting passenger, a boost token, a pothole, a sewer): scores once
/// when the rider rides through it in its lane, hands passengers and boosts over to the rider,
/// and removes itself once it is well behind the view.
class ItemController : public platform::Cloneable<ItemController, platform::Behaviour> {
public:
    static constexpr float kBehindCameraSizes = 6;  // orthographic sizes behind the camera
    static constexpr float kPopupSpeed = 1.5f;      // of the passenger pop-up's animation

    std::string type;
    /// Money on contact; may be negative (a pothole costs).
    int points = 0;
    /// Colour of the floating points text and of a passenger's fare, as "#RRGGBB".
    std::string pointsColor;
    std::vector<float> lanesPos{-1.0f, 2.0f, 3.0f};
    std::vector<float> lanesScale{1.0f, 0.9f, 0.8f};
    std::vector<int> depth{6, 5, 4};
    int laneIndex = 0;
    bool hit = false;
    platform::Object* psg_icon = nullptr;
    platform::Object* psg_up = nullptr;
    OtherVectorAnim* upAnim = nullptr;
    platform::Label* gamePoints = nullptr;
    platform::AudioSource* itemSnd = nullptr;
    PlayerController* zarvo = nullptr;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    ZARVO_DESCRIBE(ItemController, type, points, pointsColor, lanesPos, lanesScale, depth, laneIndex, hit,
                   psg_icon, psg_up, upAnim, gamePoints, itemSnd, zarvo)
};

}  // namespace zarvo
