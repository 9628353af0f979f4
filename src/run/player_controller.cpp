#include "run/player_controller.h"

#include <memory>

#include "anim/rider_vector_anim.h"
#include "anim/vector_anim.h"
#include "data/settings_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/gestures.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tween/tween.h"
#include "run/camera_controller.h"

namespace zarvo {

using platform::Vec3;

namespace {
constexpr float kLaneChangeSeconds = 0.5f;
constexpr float kStartRampUpSeconds = 0.5f;
constexpr float kJumpTiltDegrees = 30;
constexpr float kJumpTiltSeconds = 0.5f;
constexpr float kJumpLevelOutSeconds = 0.3f;
constexpr float kLevel8JumpGravity = 10;
constexpr float kJumpGravityPerSpeed = 1.0f / 5.0f;
constexpr float kLandingBounciness = 0.3f;

CameraController* CameraFollower() {
    platform::Camera* cam = platform::Camera::main();
    return cam ? cam->object().GetComponent<CameraController>() : nullptr;
}
}  // namespace

void PlayerController::Start() {
    platform::Time::SetTimeScale(1);
    platform::AudioListener::SetPause(false);

    difficulty = Read(keys::difficulty, 0);
    if (difficulty == 1) {
        playerSpeed -= diff;
        turboSpeed -= diff;
        dravikSpeed -= diff;
        level8Speed -= diff;
    }

    CameraController* params = CameraFollower();
    road_ = params;
    worldLength = params->worldLength;
    rb2d = object().GetComponent<platform::Rigidbody2D>();
    groundCollider = ground->GetComponent<platform::Collider2D>();
    playerCollider = object().GetComponent<platform::BoxCollider2D>();
    ground->transform().SetPosition(transform().position());

    canvas = platform::Find("Canvas");
    SetSortingOrder(depth[laneIndex]);

    level = params->level;
    anim = object().GetComponent<VectorAnim>();
    livesLost = 0;
    hit = false;

    auto sources = object().GetComponents<platform::AudioSource>();
    bikeSnd = sources.size() > 0 ? sources[0] : nullptr;
    playerSnd = sources.size() > 1 ? sources[1] : nullptr;
    playerCollider->SetTrigger(true);

    transform().SetLocalScale({lanesScale[0], lanesScale[0], 0});

    Write(keys::score, 0);
    Write(keys::level, level);
    Write(keys::livesLost, 0);
    Write(keys::minScore, params->minScore);

    platform::Camera* cam = platform::Camera::main();
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    screenBounds = cam->ScreenToWorldPoint({w, h, 0}).xy();
    worldBounds = cam->ScreenToWorldPoint({w, h, cam->transform().position().z});

    if (platform::Object* finish = platform::Find("finishline")) {
        Vec3 p = finish->transform().position();
        finish->transform().SetPosition({1 + FinishX(), p.y, 0});
    }

    if (!playerCollider->sharedMaterial)
        playerCollider->sharedMaterial = std::make_shared<platform::PhysicsMaterial2D>();
    playerCollider->sharedMaterial->bounciness = kLandingBounciness;

    speed = 0;

    if (road_->racesRival) {
        if (platform::Object* rival = platform::Find("dravik"))
            dravik = rival->GetComponent<RiderVectorAnim>();
    }
}

void PlayerController::StartGame() {
    started = true;
    SubscribeGestures();
    changeSpeed(static_cast<float>(road_->ridesOnTurbo ? level8Speed : playerSpeed), kStartRampUpSeconds);
    anim->SetTrigger("Start", "");
    if (playerSnd) playerSnd->Play();
    turbo = road_->ridesOnTurbo;
    if (auto* music = platform::Camera::main()->object().GetComponent<platform::AudioSource>()) music->Play();

    if (road_->racesRival && dravik) {
        dravik->SetTrigger("Start", "");
        dravik->changeSpeed(static_cast<float>(dravikSpeed), kStartRampUpSeconds);
    }
}

void PlayerController::changeSpeed(float toSpeed, float time) {
    // Speed tweens belong to no object so that cancelling the rider's lane tweens leaves them
    // running; the guard keeps a tween that outlives the rider (a scene change) from touching it.
    std::weak_ptr<bool> alive = guard_.Watch();
    platform::Tween::Value(nullptr, speed, toSpeed, time).SetOnUpdate([this, alive](float v) {
        if (alive.expired()) return;
        speed = v;
        if (rb2d) rb2d->SetVelocity({speed, rb2d->velocity().y});
    });
}

void PlayerController::playAnimation(const std::string& action) {
    const std::string name = (turbo && action != "Jump") ? "Turbo" : action;
    anim->SetTrigger(animPrefix + name + psgRnd, "");
}

void PlayerController::FixedUpdate() {
    rb2d->SetVelocity({speed, jumping ? rb2d->velocity().y : 0});
    Vec3 p = transform().position();
    ground->transform().SetPosition({p.x, ground->transform().position().y, 0});
    if (p.x >= FinishX()) ended = true;
}

void PlayerController::HandleSwipe(const platform::Finger& finger) {
    if (!finger.isActive) return;
    // A sideways swipe with a little drift is a flat one: it changes no lane.
    const float dy = finger.swipeAxisDelta().y;
    if (dy > 0 && laneIndex < kLanes - 1) laneIndex += 1;
    if (dy < 0 && laneIndex > 0) laneIndex -= 1;

    platform::Tween::Cancel(object());
    const float s = lanesScale[laneIndex];
    platform::Tween::Scale(object(), {s, s, 0}, kLaneChangeSeconds);
    tweenId = platform::Tween::MoveY(object(), lanesPos[laneIndex], kLaneChangeSeconds)
                  .SetEase(platform::Ease::EaseOutSine)
                  .id();
    ground->transform().SetPosition({transform().position().x, lanesPos[laneIndex], 0});
    SetSortingOrder(depth[laneIndex]);
}

void PlayerController::HandleTap(const platform::Finger&) {}

void PlayerController::SubscribeGestures() {
    platform::Gestures::OnSwipe(this, [this](const platform::Finger& f) { HandleSwipe(f); });
    platform::Gestures::OnTap(this, [this](const platform::Finger& f) { HandleTap(f); });
}

void PlayerController::UnsubscribeGestures() {
    platform::Gestures::RemoveSwipe(this);
    platform::Gestures::RemoveTap(this);
}

void PlayerController::OnTriggerEnter2D(platform::Collider2D& other) {
    if (!hit && other.object().name.find("ramp") != std::string::npos) Jump();
}

void PlayerController::Jump() {
    hit = true;
    jumping = true;
    if (platform::Tween::IsTweening(object())) {
        // Finish the lane change now: no sliding into the new lane while airborne.
        platform::Tween::Cancel(tweenId);
        PlaceInLane();
    }
    UnsubscribeGestures();
    playAnimation("Jump");
    rb2d->SetGravityScale(road_->ridesOnTurbo ? kLevel8JumpGravity : speed * kJumpGravityPerSpeed);
    groundCollider->SetEnabled(true);
    platform::Tween::RotateZ(object(), kJumpTiltDegrees, kJumpTiltSeconds).SetOnComplete([this] {
        playerCollider->SetTrigger(false);
        hit = false;
    });
    platform::Tween::RotateZ(object(), 0, kJumpLevelOutSeconds).SetDelay(kJumpTiltSeconds);
    platform::Vec2 v = rb2d->velocity();
    rb2d->SetVelocity({v.x, v.y + speed});
}

void PlayerController::OnCollisionEnter2D(platform::Collision2D& collision) {
    if (jumping && collision.gameObject().name == "ground") {
        groundCount += 1;
        if (groundCount >= 1) playAnimation("Move");
    }
    if (groundCount >= 2) disablePhysics();
}

void PlayerController::disablePhysics() {
    rb2d->SetGravityScale(0);
    hit = false;
    jumping = false;
    groundCollider->SetEnabled(false);
    SubscribeGestures();
    playerCollider->SetTrigger(true);
    PlaceInLane();
    groundCount = 0;
}

void PlayerController::OnDisable() {
    UnsubscribeGestures();
    platform::Tween::Cancel(object());
}

void PlayerController::SetSortingOrder(int order) {
    if (auto* r = object().GetComponent<platform::SpriteRenderer>()) r->sortingOrder = order;
}

void PlayerController::PlaceInLane() {
    transform().SetPosition({transform().position().x, lanesPos[laneIndex], 0});
    SetSortingOrder(depth[laneIndex]);
}

}  // namespace zarvo
