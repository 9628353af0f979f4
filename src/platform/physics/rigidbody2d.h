#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace platform {

enum class BodyType { Dynamic, Kinematic, Static };

/// A 2D rigid body (Box2D) on its object. Its position is synced from the transform before
/// each physics step and back after it; drawing interpolates between the last two steps.
class Rigidbody2D : public Cloneable<Rigidbody2D, Component> {
public:
    Rigidbody2D();
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    BodyType bodyType = BodyType::Dynamic;
    /// Multiplies world gravity (-9.81 m/s^2 on y).
    float gravityScale = 1;
    bool freezeRotation = true;

    /// World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float GetGravityScale() const { return gravityScale; }
    void SetGravityScale(float s);

    ZARVO_DESCRIBE(Rigidbody2D, gravityScale)

private:
    friend class PhysicsWorld;
    void* body_ = nullptr;   // the Box2D body, owned by the physics world
    Vec2 pendingVelocity_;
};

}  // namespace platform
