/*
 * Animates the rival from a table of named states and moves him through his body's velocity.
 * SetTrigger turns a state name into a range of image positions, which Play hands to the inherited
 * frame steps. FixedUpdate compares his position with the finish line, using the bounds from Awake
 * and the length from Start. Past the line it calls changeSpeed, whose completed tween to zero
 * enters "End", and writes the loss into the player's state.
 */
#include "anim/rider_vector_anim.h"

#include <algorithm>
#include <array>

#include "anim/state_table.h"
#include "data/level_parameters.h"
#include "data/rider_state.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tween/tween.h"

namespace zarvo {

namespace {

constexpr std::array<AnimState, 7> kStates{{
    {"Start", 26, 37, false, "Move"},
    {"Move", 1, 25, true, nullptr},
    {"Turbo", 85, 88, false, "Turbo Move"},
    {"Turbo Move", 88, 119, true, nullptr},
    {"Turbo End", 120, 122, false, "Move"},
    {"PsgJoin0", 123, 141, false, "PsgMove0"},
    {"End", 78, 84, false, nullptr},
}};

/// Seconds over which the rival comes to a stop at the line.
constexpr float kStopSeconds = 0.5f;
/// Lives lost when the rival wins: all of them.
constexpr int kAllLives = 5;

}  // namespace

RiderVectorAnim::RiderVectorAnim() {
    loop = false;
    awake = false;
}

void RiderVectorAnim::Awake() {
    if (platform::Camera* camera = platform::Camera::main()) {
        platform::Vec3 corner =
            camera->ScreenToWorldPoint({static_cast<float>(platform::Screen::width()),
                                        static_cast<float>(platform::Screen::height()), 0});
        worldBounds = corner.xy();
    }
    player = FindRiderState();
    // Scaled in place and ahead of FixInterval, which derives the wait from it: FPS 12 at speed 2
    // becomes 24, one image every 1/24 second.
    FPS = FPS * speed;
    outputRenderer = object().GetComponent<platform::SpriteRenderer>();
    rb2d = object().GetComponent<platform::Rigidbody2D>();
    if (rb2d) rb2d->SetVelocity({0, 0});
    LoadFrames();
    currentFrame = 0;
    FixInterval();
    if (awake) Play(true);
}

void RiderVectorAnim::Start() {
    if (LevelParameters* params = FindLevelParameters()) worldLength = params->worldLength;
}

void RiderVectorAnim::FixedUpdate() {
    // Without level parameters there is no finish line to race to.
    if (worldLength <= 0) return;
    // With worldBounds.x at 9 and worldLength 20, the line lies at x = 180.
    if (transform().position().x < worldBounds.x * static_cast<float>(worldLength)) return;
    changeSpeed(0, kStopSeconds);
    if (player) {
        player->livesLost = kAllLives;
        player->ended = true;
    }
}

void RiderVectorAnim::SetTrigger(const std::string& state, const std::string& nState) {
    // Set before the lookup, so a state that cannot be played still replaces the follow-on of the
    // range now running.
    nextState = nState;
    const AnimState* row = PlayableState(kStates, state);
    if (!row) return;
    startFrame = row->startFrame;
    endFrame = row->endFrame;
    loop = row->loop;
    if (row->next) nextState = row->next;
    Play(true);
}

void RiderVectorAnim::Play(bool reset) {
    PlayPositions(startFrame, endFrame, reset);
}

void RiderVectorAnim::changeSpeed(float toSpeed, float time) {
    platform::Tween::Value(&object(), static_cast<float>(moveSpeed), toSpeed, time)
        .SetOnUpdate([this](float v) {
            // The body may have been removed since the change began.
            rb2d = object().GetComponent<platform::Rigidbody2D>();
            // Only the horizontal part is driven; the body keeps its current vertical velocity.
            if (rb2d) rb2d->SetVelocity({v, rb2d->velocity().y});
        })
        .SetOnComplete([this, toSpeed] {
            // Tests the target rather than the current speed, so a change to any other speed
            // leaves the state alone.
            if (toSpeed == 0) SetTrigger("End", "");
        });
}

}  // namespace zarvo
