/*
 * Drives the player rider's images from a table of named states. Awake loads the set, then Start
 * takes the level number and enters the first state. SetTrigger copies the state's range, loop
 * flag and follow-on into the members, and Play rebuilds frames from that range for the inherited
 * Animate to step through.
 */
#include "anim/vector_anim.h"

#include <algorithm>
#include <array>

#include "data/level_parameters.h"
#include "data/settings_keys.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/gfx/sprite_renderer.h"

namespace zarvo {

namespace {

constexpr int kTurboLevel = 8;

constexpr std::array<AnimState, 19> kStates{{
    {"Move", 1, 25, true, nullptr},
    {"Hit Pothole", 26, 45, false, "Move"},
    {"Hit", 46, 65, false, "Start", "Turbo"},
    {"Start", 66, 77, false, "Move", "Turbo"},
    {"End", 78, 84, false, nullptr},
    {"Turbo", 85, 88, false, "Turbo Move"},
    {"Turbo Move", 88, 119, true, nullptr},
    {"Turbo End", 120, 122, false, "Move"},
    {"PsgJoin0", 123, 141, false, "PsgMove0"},
    {"PsgMove0", 142, 158, true, nullptr},
    {"PsgTurbo0", 170, 185, true, nullptr},
    {"PsgTurbo End0", 186, 196, false, "PsgMove0"},
    {"PsgJoin1", 197, 216, false, "PsgMove1"},
    {"PsgMove1", 217, 233, true, nullptr},
    {"PsgTurbo1", 241, 263, true, nullptr},
    {"PsgTurbo End1", 264, 271, false, "PsgMove1"},
    {"Jump", 272, 273, false, nullptr},
    {"PsgJump0", 274, 275, false, nullptr},
    {"PsgJump1", 276, 277, false, nullptr},
}};

}  // namespace

std::span<const AnimState> VectorAnim::States() {
    return kStates;
}

VectorAnim::VectorAnim() {
    loop = false;
    awake = false;
}

void VectorAnim::Awake() {
    // Multiplies FPS in place, so it must run once per object; FixInterval below relies on the
    // scaled value.
    FPS = FPS * speed;
    outputRenderer = object().GetComponent<platform::SpriteRenderer>();
    LoadFrames();
    currentFrame = 0;
    FixInterval();
    if (awake) Play(true);
}

void VectorAnim::Start() {
    // The level has to be known before SetTrigger below, which chooses the follow-on by it.
    // Without level parameters the stored setting is used.
    if (LevelParameters* params = FindLevelParameters())
        level = params->level;
    else
        level = Read(keys::level);
    SetTrigger(trigger, "");
}

void VectorAnim::SetTrigger(const std::string& state, const std::string& nState) {
    nextState = nState;
    const AnimState* row = PlayableState(kStates, state);
    if (!row) return;
    startFrame = row->startFrame;
    endFrame = row->endFrame;
    loop = row->loop;
    // For "Hit", level 8 gives "Turbo" and level 3 gives "Start". "Move" has neither follow-on, so
    // the caller's nState stays.
    const char* next = level == kTurboLevel && row->nextOnLevel8 ? row->nextOnLevel8 : row->next;
    if (next) nextState = next;
    Play(true);
}

void VectorAnim::Play(bool reset) {
    PlayPositions(startFrame, endFrame, reset);
}

}  // namespace zarvo
