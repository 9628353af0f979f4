#pragma once

namespace platform {

class Collider2D;
class Rigidbody2D;

// Hooks from the components into the world, so that it never holds a dangling pointer.
namespace physics_internal {
/// A collider or body has been made (not yet on an object).
void AddCollider(Collider2D& c);
void AddBody(Rigidbody2D& rb);
/// The collider is going away: drop its fixture and every pending contact that names it.
void ForgetCollider(Collider2D& c);
/// The body is going away: drop it, and the fixtures of the colliders that sat on it.
void ForgetBody(Rigidbody2D& rb);
/// Drops the fixture only; the next sync makes it again if the collider is still live.
void DropFixture(Collider2D& c);
}  // namespace physics_internal

}  // namespace platform
