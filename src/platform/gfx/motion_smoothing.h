#pragma once

#include "platform/core/math.h"

namespace platform {

class Object;
class Scene;

/// Draws what the physics steps move (bodies, and the camera and road that follow in
/// FixedUpdate) between the last two steps, so scrolling stays smooth when the display's rate
/// is not a multiple of the 50 Hz step. Game logic keeps seeing the stepped positions: only
/// drawing adds the offset. Nothing needs to register: after each step every object's world
/// position is remembered, and an object is drawn blended only while it still stands where the
/// last step left it (a move made in Update, or a jump longer than maxStepDistance, shows as is).
/// Only what the steps themselves moved is blended: a move made between steps is not.
class MotionSmoothing {
public:
    /// Main loop, before the first fixed step of a frame: what moved since the last step (in
    /// Update, a tween) counts as standing there already, so the next step does not blend it.
    static void BeginSteps(const Scene& scene);
    /// Main loop, after each fixed step (FixedUpdates, the Box2D step and the sync back to
    /// transforms): remembers where every object of scene stands.
    static void RecordStep(const Scene& scene);
    /// Main loop, before drawing: how far into the next step the clock is, accumulator divided
    /// by Time::fixedDeltaTime (clamped to 0..1).
    static void SetBlend(float fraction);
    /// Where obj is drawn, in world units: its position blended between the last two steps.
    static Vec3 DrawPosition(const Object& obj);
    /// DrawPosition(obj) minus obj's world position; zero when obj is not being blended.
    static Vec3 DrawOffset(const Object& obj);
    /// Off draws everything where it stands (tests and screenshots of a stopped clock).
    static void SetEnabled(bool on);
    /// Forgets every remembered position (a scene load).
    static void Reset();

    /// A move longer than this in one step is a jump (a road layer wrapping around), not motion.
    static constexpr float maxStepDistance = 2.0f;  // world units per step
};

}  // namespace platform
