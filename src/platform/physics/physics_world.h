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
///   Lifecycle::RunFixedUpdates(); PhysicsWorld::Step(dt); PhysicsWorld::DispatchContacts();
/// Drawing between steps is the renderer's business (gfx/motion_smoothing.h).
class PhysicsWorld {
public:
    /// World gravity, metres per second squared on y.
    static constexpr float kGravityY = -9.81f;
    /// Box2D solver iterations per step.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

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
