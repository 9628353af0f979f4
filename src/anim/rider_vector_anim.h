#pragma once

#include <string>

#include "anim/frame_animator.h"
#include "data/rider_state.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/physics/rigidbody2d.h"

namespace zarvo {

/// Dravik, the rival rider of level 7: his frame animator, his ride to the right through his
/// rigid body's velocity, and the end of the player's run when he reaches the line first.
/// The player controller starts him: SetTrigger("Start", "") and then changeSpeed(dravikSpeed, 0.5).
class RiderVectorAnim : public platform::Cloneable<RiderVectorAnim, FrameAnimator> {
public:
    RiderVectorAnim();

    int startFrame = 0;
    int endFrame = 0;
    /// The level's length in units of worldBounds.x, from the level parameters.
    int worldLength = 0;
    /// World position of the screen's top-right corner, taken when the object is created.
    platform::Vec2 worldBounds;
    /// The player's rider, whose run the rival ends.
    RiderState* player = nullptr;
    /// Where every speed change starts; nothing changes it.
    int moveSpeed = 0;
    platform::Rigidbody2D* rb2d = nullptr;

    /// Takes the view's bounds and the player, stops the body and loads the images.
    void Awake() override;
    /// Takes worldLength from the level parameters.
    void Start() override;
    /// At or past the finish line: stops, and ends the player's run with every life lost.
    void FixedUpdate() override;

    void SetTrigger(const std::string& state, const std::string& nState) override;
    void Play(bool reset);
    /// Tweens the horizontal velocity from moveSpeed to toSpeed (world units per second) over
    /// time seconds of scaled time; reaching 0 enters "End". Earlier changes keep running.
    void changeSpeed(float toSpeed, float time);

    ZARVO_DESCRIBE(RiderVectorAnim, FPS, animName, firstFrame, lastFrame, startFrame, endFrame, worldLength,
                   worldBounds, nextState, loop, speed, awake, spritePath, frames, totalFrames,
                   outputRenderer, secondsToWait, currentFrame, stopped, player, moveSpeed, rb2d)
};

}  // namespace zarvo
