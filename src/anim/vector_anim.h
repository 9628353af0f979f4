#pragma once

#include <span>
#include <string>

#include "anim/frame_animator.h"
#include "anim/state_table.h"
#include "platform/core/describe.h"

namespace zarvo {

/// The player rider's frame animator: nineteen named states of its image set, entered by
/// the player controller on the events of the run.
class VectorAnim : public platform::Cloneable<VectorAnim, FrameAnimator> {
public:
    VectorAnim();

    int startFrame = 0;
    int endFrame = 0;
    /// The level being played; on level 8 the start and the recovery after a crash lead to turbo.
    int level = 0;
    /// The state entered when the object starts.
    std::string trigger = "Start";

    /// Loads the image set and, if awake, plays the range the scene set.
    void Awake() override;
    /// Takes the level number and enters trigger.
    void Start() override;

    /// The rider's states, for whoever shows part of the set (the title's rider rides along).
    static std::span<const AnimState> States();

    /// Enters a state of the table; a name not in it only replaces the follow-on.
    void SetTrigger(const std::string& state, const std::string& nState) override;
    /// Rebuilds frames from startFrame..endFrame and starts showing them.
    void Play(bool reset);

    ZARVO_DESCRIBE(VectorAnim, FPS, animName, firstFrame, lastFrame, startFrame, endFrame, nextState, level,
                   loop, speed, awake, trigger, spritePath, frames, totalFrames, outputRenderer,
                   secondsToWait, currentFrame, stopped)
};

}  // namespace zarvo
