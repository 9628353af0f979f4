/*
 * Keeps velocity usable with or without a Box2D body: pendingVelocity_ holds it until a sync makes
 * the body, and again after the body is released.
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "platform/physics/world_internal.h"

namespace platform {

Rigidbody2D::Rigidbody2D() {
    physics_internal::AddBody(*this);
}

// Reads velocity() because the other's pendingVelocity_ goes stale while its body is simulated.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Cloneable(other),
      bodyType(other.bodyType),
      gravityScale(other.gravityScale),
      freezeRotation(other.freezeRotation),
      pendingVelocity_(other.velocity()) {
    physics_internal::AddBody(*this);
}

Rigidbody2D::~Rigidbody2D() {
    physics_internal::ForgetBody(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = static_cast<const b2Body*>(body_)->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    pendingVelocity_ = v;
    if (body_) static_cast<b2Body*>(body_)->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale = s;
    // A direct write to gravityScale would reach the body only at the next sync.
    if (body_) static_cast<b2Body*>(body_)->SetGravityScale(s);
}

}  // namespace platform
