#pragma once

#include <span>
#include <string>
#include <vector>

#include "anim/state_table.h"
#include "platform/core/behaviour.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"

namespace zarvo {

/// The images "Sprites/<stem>_<first>" to "Sprites/<stem>_<last>" in number order; a missing
/// image is an empty entry (nullptr), which shows nothing.
std::vector<const platform::Sprite*> LoadImages(const std::string& stem, int first, int last);

/// The image at index i, or nullptr when i lies outside the set.
const platform::Sprite* ImageAt(const std::vector<const platform::Sprite*>& set, int i);

/// The frame mechanism the riders, the traffic and the displays share: a range of numbered
/// images shown one per interval by a timed self-call, repeating or coming to rest, and a
/// follow-on state entered when a non-repeating range has run out. Nothing runs per frame.
class FrameAnimator : public platform::Behaviour {
public:
    float FPS = 12;
    std::string animName;
    int firstFrame = 0;
    int lastFrame = 0;
    std::string nextState;
    bool loop = false;
    float speed = 1;
    bool awake = false;
    std::string spritePath;
    std::vector<const platform::Sprite*> frames;
    std::vector<const platform::Sprite*> totalFrames;
    platform::SpriteRenderer* outputRenderer = nullptr;
    float secondsToWait = 0;
    int currentFrame = 0;
    bool stopped = false;

    /// Enters a named state; nState becomes the follow-on of states that name none.
    virtual void SetTrigger(const std::string& state, const std::string& nState) = 0;
    /// One frame step: run by Play and by its own timed self-call after secondsToWait
    /// seconds of scaled time. Every step first cancels the steps still pending.
    virtual void Animate();

protected:
    FrameAnimator() = default;
    FrameAnimator(const FrameAnimator&) = default;

    /// totalFrames from spritePath, firstFrame and lastFrame.
    void LoadFrames();
    /// secondsToWait from FPS: one interval, or 0 (no timed calls) when FPS is not above 0.
    void FixInterval();
    /// Starts showing frames: two or more images run a step at once, one is shown and held.
    void StartFrames(bool reset);
    /// frames from the positions first..last of totalFrames (a position below 1 stands for 1),
    /// then StartFrames(reset).
    void PlayPositions(int first, int last, bool reset);
    /// The row of table named state, or nullptr when there is none or when its range reaches
    /// past the loaded images (a fault of the scene's settings, logged once).
    const AnimState* PlayableState(std::span<const AnimState> table, const std::string& state) const;
    void Show(int index);
    /// Called when the range has run out, before the follow-on is entered.
    virtual void RangeRanOut() {}
};

}  // namespace zarvo
