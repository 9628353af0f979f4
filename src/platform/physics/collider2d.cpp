/*
 * Enters colliders in the physics world's list when constructed and removes them when destroyed.
 * Fixtures come later, from a sync that finds the object in play.
 */
#include "platform/physics/collider2d.h"

#include "platform/core/object.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/world_internal.h"

namespace platform {

Collider2D::Collider2D() {
    physics_internal::AddCollider(*this);
}

// fixture_ is left out, so the copy starts with null and never shares a fixture.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      isTrigger(other.isTrigger),
      offset(other.offset),
      sharedMaterial(other.sharedMaterial) {
    physics_internal::AddCollider(*this);
}

Collider2D::~Collider2D() {
    physics_internal::ForgetCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    // The next sync sees the change and makes a new fixture.
    isTrigger = trigger;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return object().GetComponent<Rigidbody2D>();
}

void Collider2D::EnabledChanged() {
    // Enabling needs no work here, since the next sync makes the fixture.
    if (!enabled()) physics_internal::DropFixture(*this);
}

}  // namespace platform
