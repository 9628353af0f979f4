#include "anim/frame_animator.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/resources.h"

namespace zarvo {

std::vector<const platform::Sprite*> LoadImages(const std::string& stem, int first, int last) {
    return platform::Resources::LoadSpriteSet("Sprites/" + stem + "_", first, last);
}

const platform::Sprite* ImageAt(const std::vector<const platform::Sprite*>& set, int i) {
    return i >= 0 && i < static_cast<int>(set.size()) ? set[static_cast<std::size_t>(i)] : nullptr;
}

void FrameAnimator::LoadFrames() {
    totalFrames = LoadImages(spritePath, firstFrame, lastFrame);
}

void FrameAnimator::FixInterval() {
    secondsToWait = FPS > 0 ? 1 / FPS : 0;
}

void FrameAnimator::StartFrames(bool reset) {
    if (reset) currentFrame = 0;
    stopped = false;
    if (outputRenderer) outputRenderer->SetEnabled(true);
    if (frames.size() >= 2) {
        Animate();
        return;
    }
    // A single image or an empty range is held: the chain of the range before must not go on.
    CancelInvoke(&FrameAnimator::Animate);
    if (frames.size() == 1) Show(0);
}

void FrameAnimator::PlayPositions(int first, int last, bool reset) {
    frames.clear();
    for (int p = first; p <= last; ++p) frames.push_back(ImageAt(totalFrames, std::max(p, 1) - 1));
    StartFrames(reset);
}

const AnimState* FrameAnimator::PlayableState(std::span<const AnimState> table,
                                              const std::string& state) const {
    const AnimState* row = FindState(table, state);
    if (row && row->endFrame > static_cast<int>(totalFrames.size())) {
        // The scene's image set is too short for this state: leave the running state alone.
        platform::Log::ErrorOnce(std::string(TypeName()) + " on \"" + object().name + "\": state \"" + state +
                                 "\" needs image position " + std::to_string(row->endFrame) +
                                 ", the set has " + std::to_string(totalFrames.size()));
        return nullptr;
    }
    return row;
}

void FrameAnimator::Show(int index) {
    if (outputRenderer) outputRenderer->sprite = ImageAt(frames, index);
}

void FrameAnimator::Animate() {
    CancelInvoke(&FrameAnimator::Animate);
    const int count = static_cast<int>(frames.size());
    if (currentFrame >= count) {
        RangeRanOut();
        if (!nextState.empty()) {
            // The follow-on starts inside this step; its own nested step shows its first image.
            // A copy: SetTrigger clears nextState before it reads the name.
            const std::string follow = nextState;
            SetTrigger(follow, "");
        } else {
            currentFrame = loop ? 0 : count - 1;
        }
        if (!loop) stopped = true;
    }
    // A follow-on the table does not know, or an empty range: the last image shown stays.
    if (currentFrame < 0 || currentFrame >= static_cast<int>(frames.size())) return;
    Show(currentFrame);
    if (!stopped) {
        currentFrame += 1;
        if (secondsToWait > 0) Invoke(&FrameAnimator::Animate, secondsToWait);
    }
}

}  // namespace zarvo
