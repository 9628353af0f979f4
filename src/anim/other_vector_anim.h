#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "anim/frame_animator.h"
#include "data/rider_state.h"
#include "platform/core/describe.h"

namespace zarvo {

/// The frame animator of traffic and of the short displays: a moving range, a hit range that
/// returns to the moving range, and a callback when a non-repeating range has run out.
class OtherVectorAnim : public platform::Cloneable<OtherVectorAnim, FrameAnimator> {
public:
    using Callback = std::function<void()>;

    OtherVectorAnim();

    float defaultFPS = 12;
    /// The moving range: positions Move[0] to Move[1].
    std::array<int, 2> Move{0, 0};
    /// The hit range: positions Hit[0] + 1 to Hit[1].
    std::array<int, 2> Hit{0, 0};
    std::vector<const platform::Sprite*> moveFrames;
    std::vector<const platform::Sprite*> hitFrames;
    /// Runs inside the frame step when a non-repeating range has run out, once per play.
    Callback OnComplete;
    /// The player's rider, when the scene has one; kept, not otherwise used.
    RiderState* zarvo = nullptr;

    /// Loads the images, builds both ranges and, if awake, plays.
    void Awake() override;
    /// "Hit": the hit range once, then the moving range; "Move": the moving range repeated;
    /// any other name: the moving range once.
    void SetTrigger(const std::string& state, const std::string& nState) override;
    /// Takes the current speed and starts showing frames; reset restarts at its first image.
    void Play(bool reset);

    ZARVO_DESCRIBE(OtherVectorAnim, defaultFPS, FPS, animName, firstFrame, lastFrame, Move, Hit, nextState,
                   loop, speed, awake, spritePath, frames, moveFrames, hitFrames, totalFrames, outputRenderer,
                   secondsToWait, currentFrame, stopped, OnComplete, zarvo)

protected:
    void RangeRanOut() override;
};

}  // namespace zarvo
