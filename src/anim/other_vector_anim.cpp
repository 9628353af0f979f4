/*
 * Cuts the loaded image set into a moving and a hit range, and lets the inherited Animate step
 * through whichever one frames holds. Awake has to build both before SetTrigger is used, since
 * SetTrigger just copies them. When a range shown once runs out, RangeRanOut runs OnComplete
 * before the follow-on starts.
 */
#include "anim/other_vector_anim.h"

#include <algorithm>

#include "data/rider_state.h"
#include "platform/core/object.h"
#include "platform/gfx/sprite_renderer.h"

namespace zarvo {

OtherVectorAnim::OtherVectorAnim() {
    loop = true;
    awake = true;
}

void OtherVectorAnim::Awake() {
    FPS = defaultFPS * speed;
    zarvo = FindRiderState();
    outputRenderer = object().GetComponent<platform::SpriteRenderer>();
    LoadFrames();
    moveFrames.clear();
    for (int k = Move[0] - 1; k <= Move[1] - 1; ++k)
        moveFrames.push_back(ImageAt(totalFrames, std::max(k, 0)));
    hitFrames.clear();
    // Hit {25, 30} takes indices 25 to 29, while the same pair in Move would take 24 to 29.
    for (int k = Hit[0]; k <= Hit[1] - 1; ++k) hitFrames.push_back(ImageAt(totalFrames, std::max(k, 0)));
    frames = moveFrames.empty() ? totalFrames : moveFrames;
    currentFrame = 0;
    FixInterval();
    if (awake) Play(true);
}

void OtherVectorAnim::Play(bool reset) {
    // A speed set since the last play applies from now on.
    FPS = defaultFPS * speed;
    FixInterval();
    StartFrames(reset);
}

void OtherVectorAnim::SetTrigger(const std::string& state, const std::string& nState) {
    nextState = nState;
    if (state == "Hit") {
        frames = hitFrames;
        loop = false;
        nextState = "Move";
    } else {
        frames = moveFrames;
        // Must be true for a "Move" entered as a follow-on: after SetTrigger returns, Animate sets
        // stopped if loop is false.
        loop = state == "Move";
    }
    Play(true);
}

void OtherVectorAnim::RangeRanOut() {
    if (!loop && OnComplete) OnComplete();
}

}  // namespace zarvo
