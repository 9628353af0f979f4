#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace platform {

class Rigidbody2D;

/// Restitution shared by every collider that holds the same material.
struct PhysicsMaterial2D {
    float bounciness = 0;
    float friction = 0.4f;
};

/// A 2D collider. Without a rigid body on its object it sits on a static body.
/// Triggers are sensors: they report OnTriggerEnter2D and do not push.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger = false;
    /// Offset from the object's position, world units at scale 1.
    Vec2 offset;
    /// Shared between colliders that were given the same material; nullptr means none.
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial;

    /// Changing these after the body exists rebuilds the fixture.
    void SetTrigger(bool trigger);
    /// The body of this collider's object, if it has one.
    Rigidbody2D* attachedRigidbody() const;

protected:
    Collider2D();
    Collider2D(const Collider2D& other);

private:
    friend class PhysicsWorld;
    void EnabledChanged() override;
    void* fixture_ = nullptr;  // owned by the physics world
};

class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
public:
    /// Full size in world units at scale 1 (the object's scale multiplies it).
    Vec2 size{1, 1};
    ZARVO_DESCRIBE(BoxCollider2D, isTrigger, offset, size)
};

class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;
    ZARVO_DESCRIBE(CircleCollider2D, isTrigger, offset, radius)
};

/// A solid contact, given to both sides' OnCollisionEnter2D after the step. Valid only
/// during the call.
struct Collision2D {
    Collider2D* collider;        // the other side's collider
    Collider2D* otherCollider;   // this side's collider
    Rigidbody2D* rigidbody;      // the other side's body, may be nullptr
    Object& gameObject() const;  // the other side's object
};

class Physics2D {
public:
    /// Every enabled collider whose shape touches the circle (world units).
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 centre, float radius);
    static Vec2 gravity();
};

}  // namespace platform
