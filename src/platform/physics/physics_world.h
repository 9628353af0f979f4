#pragma once

#include <vector>

#include "platform/core/math.h"

namespace platform {

class Collider2D;
class Object;
class Rigidbody2D;
class Transform;

/// The Box2D world behind the active scene's rigid bodies and colliders (one per process).
/// Bodies and fixtures are made lazily for colliders and bodies of live objects (active in the
/// hierarchy, not destroyed) and removed when their object is destroyed, deactivated or the
/// component disabled. The main loop calls, for every fixed step:
///   PhysicsWorld::BeginStep(); Lifecycle::RunFixedUpdates(); PhysicsWorld::Step(dt);
///   PhysicsWorld::DispatchContacts();
class PhysicsWorld {
public:
    /// World gravity, metres per second squared on y.
    static constexpr float kGravityY = -9.81f;
    /// Box2D solver iterations per step.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    /// A step that moves an object farther than this (world units) is a jump cut, drawn at once.
    static constexpr float kMaxInterpolatedDistance = 5.0f;

    /// Optional, before the step's FixedUpdates: remembers where tracked objects stood so the
    /// motion the step makes (FixedUpdate and Box2D) can be drawn smoothly.
    static void BeginStep();
    /// Syncs transforms into Box2D, advances it by seconds (scaled time), writes positions
    /// (x, y; z kept) and rotations back, and collects the contacts that began.
    static void Step(float seconds);
    /// Delivers the contacts of the last Step: OnTriggerEnter2D to the behaviours of both objects
    /// when either side is a trigger, OnCollisionEnter2D otherwise. Disabling or destroying
    /// colliders or objects inside a callback is safe: contacts of dead colliders are skipped.
    static void DispatchContacts();
    /// Makes missing bodies and fixtures and pushes moved transforms into Box2D (Step and the
    /// queries call it; game code need not).
    static void Sync();

    /// Every enabled collider of a live object whose shape contains the point (world units),
    /// nearest the camera (smallest z) first.
    static std::vector<Collider2D*> OverlapPoint(Vec2 point);

    /// Where to draw t between the last two steps: alpha is the fixed-step accumulator over the
    /// step length (0..1). Returns false when neither t's object nor a parent is tracked (draw
    /// t.position() as it is). Motion made outside the steps (tweens in Update) is shown at once.
    static bool InterpolatedPosition(const Transform& t, float alpha, Vec3& out);
    /// Tracks an object without a body for InterpolatedPosition (the main camera, which follows
    /// the rider in the physics step). Objects with bodies or colliders are tracked already.
    static void TrackInterpolation(const Object& o);

    /// Box2D bodies that exist now (tests and benchmarks).
    static int BodyCount();
    /// Tests only: frees the Box2D world and forgets every body, fixture and contact.
    static void Reset();

private:
    // The world's handles inside the components (they name PhysicsWorld their friend).
    friend struct PhysicsWorldInternals;
    static void*& FixtureSlot(Collider2D& c);
    static void*& BodySlot(Rigidbody2D& rb);
    static Vec2& PendingVelocity(Rigidbody2D& rb);
};

}  // namespace platform
