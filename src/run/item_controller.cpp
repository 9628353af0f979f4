/*
 * Handles one item from its creation until it drops behind the camera. Start gathers the scene
 * objects, the trigger settles the score and passes the effect on to the rider, and FixedUpdate
 * cleans up. The running score lives in the settings store, not in the item, so each contact reads
 * it, changes it and writes it back.
 */
#include "run/item_controller.h"

#include <algorithm>

#include "anim/other_vector_anim.h"
#include "data/settings_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/collider2d.h"
#include "platform/ui/label.h"
#include "run/player_controller.h"
#include "run/points_animate.h"

namespace zarvo {

namespace {
void ShowSprite(platform::Object& obj, bool on) {
    obj.GetComponent<platform::SpriteRenderer>()->SetEnabled(on);
}
}  // namespace

void ItemController::Start() {
    hit = false;
    zarvo = platform::Find("zarvo")->GetComponent<PlayerController>();
    psg_icon = platform::Find("psg_icon");
    psg_up = platform::Find("psg_up");
    platform::Object* points = platform::Find("points");

    // A new item hides the passenger pop-up.
    ShowSprite(*psg_up, false);
    upAnim = psg_up->GetComponent<OtherVectorAnim>();
    upAnim->speed = kPopupSpeed;

    itemSnd = object().GetComponent<platform::AudioSource>();
    gamePoints = points->GetComponent<platform::Label>();
}

void ItemController::FixedUpdate() {
    auto* icon = psg_icon->GetComponent<platform::SpriteRenderer>();
    // Any live item clears the icon and its first child once the rider carries nobody.
    if (!zarvo->picked && icon->enabled()) {
        icon->SetEnabled(false);
        ShowSprite(psg_icon->transform().GetChild(0)->object(), false);
    }
    platform::Camera* cam = platform::Camera::main();
    // With an orthographic size of 5, the item goes when it is more than 30 units behind the
    // camera.
    if (transform().position().x < cam->transform().position().x - kBehindCameraSizes * cam->orthographicSize)
        platform::Destroy(object());
}

void ItemController::OnTriggerEnter2D(platform::Collider2D& other) {
    // Only the rider's first contact counts, on the ground and in the item's own lane; jumping
    // over an item leaves it available.
    if (hit || other.object().name != "zarvo" || zarvo->jumping || laneIndex != zarvo->laneIndex) return;

    // The total stops at zero: 100 with -250 points gives 0, though the floating text still shows
    // -250.
    const int score = std::max(0, Read(keys::score, 0) + points);
    gamePoints->text = "N" + std::to_string(score);
    Write(keys::score, score);

    PointsAnimate::showPoints(static_cast<float>(points), zarvo->object(), pointsColor);

    // A rider who already has a passenger still gets the points, but no second pickup.
    if (type == "psg" && !zarvo->picked) zarvo->pickup(pointsColor, *psg_up, *upAnim);
    if (type == "boost") zarvo->boostPickup();
    if (type == "pothole") zarvo->playAnimation("Hit Pothole");

    if (itemSnd) itemSnd->Play();
    // Blocks a second score while the object lives on. Only its sprite is hidden below, so the
    // sound can play on.
    hit = true;
    // A pothole stays in the road; whatever was taken disappears.
    if (type != "pothole") object().GetComponent<platform::SpriteRenderer>()->SetEnabled(false);
}

}  // namespace zarvo
