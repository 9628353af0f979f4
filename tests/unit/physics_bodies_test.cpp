#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "physics_test_util.h"

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class PhysicsBodies : public phystest::PhysicsTest {};

// Inputs: a box dropped 2 units onto a ground without a body, with and without bounciness.
// Expected: with 0.3 it leaves the ground again after the first landing; with 0 it stays down.
TEST_F(PhysicsBodies, BouncinessThrowsTheBodyUpAgain) {
    struct Case {
        float bounciness;
        bool leavesGround;
    };
    for (Case c : {Case{0.3f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.bounciness);
        SetUp();
        Box("ground", 0, 0, {10, 1});
        Object& rider = Box("rider", 0, 3);
        Body(rider, BodyType::Dynamic, 1);
        auto material = std::make_shared<PhysicsMaterial2D>();
        material->bounciness = c.bounciness;
        rider.GetComponent<BoxCollider2D>()->sharedMaterial = material;
        bool landed = false;
        float lowest = 100;
        float highestAfterLanding = -100;
        rider.GetComponent<phystest::ContactLog>()->onCollision = [&](Collision2D&) { landed = true; };
        for (int i = 0; i < 100; ++i) {
            Step();
            float y = rider.transform().position().y;
            if (landed) {
                lowest = std::min(lowest, y);
                highestAfterLanding = std::max(highestAfterLanding, y);
            }
        }
        ASSERT_TRUE(landed);
        // Resting height is 1 (half the ground plus half the box).
        EXPECT_NEAR(rider.transform().position().y, 1.0f, 0.05f);
        constexpr float kRise = 0.05f;  // world units above the resting height
        EXPECT_EQ(highestAfterLanding > 1.0f + kRise, c.leavesGround) << "highest " << highestAfterLanding;
        TearDown();
    }
}

// The overlap query is exact: a shape whose bounds reach the circle but whose outline does not is
// left out; disabled colliders and inactive objects are left out; triggers and colliders made this
// frame (before any step) are in. Centre (0, 0), radius 2 throughout.
TEST_F(PhysicsBodies, OverlapCircleFindsExactlyTheCollidersWithinItsRadius) {
    Box("box inside", 1, 0);                          // near edge at x 0.5
    Box("box edge crossing", 2.4f, 0);                // near edge at x 1.9
    Box("box just outside", 2.6f, 0);                 // near edge at x 2.1
    Circle("circle crossing", 0, 2.4f, 0.5f);         // 0.1 inside
    Circle("circle diagonal out", 1.6f, 1.6f, 0.2f);  // bounds overlap; 0.06 short of touching
    Box("box corner in", 1.9f, 1.9f);                 // corner 1.98 from the centre
    Box("box corner out", 2.0f, 2.0f);                // corner 2.12 from the centre
    Box("trigger inside", -1, -1, {0.5f, 0.5f}, true);
    Box("disabled", 0, -1).GetComponent<Collider2D>()->SetEnabled(false);
    Circle("inactive", -1, 0, 0.5f).SetActive(false);
    // Long boxes turned a quarter: one turns its long side towards the centre, one away.
    Box("rotated in", 0, -2.5f, {2, 0.8f}).transform().SetRotation(90);  // near edge 1.5 away
    Box("rotated out", 0, 2.5f, {0.8f, 2}).transform().SetRotation(90);  // near edge 2.1 away

    auto names = [] {
        std::vector<std::string> out;
        for (Collider2D* c : Physics2D::OverlapCircleAll({0, 0}, 2)) out.push_back(c->object().name);
        return out;
    };
    EXPECT_THAT(names(), ElementsAre("box inside", "box edge crossing", "circle crossing", "box corner in",
                                     "trigger inside", "rotated in"));

    // After a step, moved colliders are found where they now are.
    Step();
    Find("box inside")->transform().SetPosition({5, 5, 0});
    Find("circle diagonal out")->transform().SetPosition({0.5f, 0.5f, 0});
    EXPECT_THAT(names(), ElementsAre("box edge crossing", "circle crossing", "circle diagonal out",
                                     "box corner in", "trigger inside", "rotated in"));
    EXPECT_THAT(Physics2D::OverlapCircleAll({50, 50}, 1), IsEmpty());
}

// Collider sizes follow the object's scale: a lane's larger rider reaches farther.
TEST_F(PhysicsBodies, ColliderSizeAndOffsetFollowTheObjectScale) {
    Object& rider = Box("rider", 0, 0);
    rider.GetComponent<BoxCollider2D>()->offset = {0.5f, 0};
    Circle("coin", 1.9f, 0, 0.1f);
    auto hits = [] { return Physics2D::OverlapCircleAll({1.9f, 0}, 0.1f).size(); };
    EXPECT_EQ(hits(), 1u);  // the coin only: the box reaches x 1
    rider.transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(hits(), 2u);  // offset 1, half width 1: the box reaches x 2
    rider.transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(hits(), 1u);
}

// Transforms go into Box2D before a step and come back after it: x and y move, z stays, the
// rotation follows unless frozen, and a transform moved by game code between steps is honoured.
TEST_F(PhysicsBodies, TransformsAreSyncedBothWaysAroundTheStep) {
    Object& o = Box("rider", 0, 0);
    o.transform().SetPosition({0, 0, 3});
    Rigidbody2D& rb = Body(o, BodyType::Dynamic, 0);
    rb.SetVelocity({10, 0});
    Step(5);
    Vec3 p = o.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, 3);
    EXPECT_NEAR(rb.velocity().x, 10, 1e-4f);

    o.transform().SetPosition({-4, 2, 3});
    Step();
    p = o.transform().position();
    EXPECT_NEAR(p.x, -3.8f, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);

    // Gravity scale and body type changes take effect at the next step.
    rb.SetGravityScale(1);
    Step(10);
    EXPECT_LT(rb.velocity().y, -1.5f);
    rb.bodyType = BodyType::Kinematic;
    rb.SetVelocity({0, 0});
    float y = o.transform().position().y;
    Step(10);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
}

// Inputs: a box dropped half over the ground's edge. Expected: it tips and its transform turns,
// unless its rotation is frozen; a rotation set by game code reaches Box2D either way.
TEST_F(PhysicsBodies, RotationFollowsTheBodyUnlessFrozen) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        SetUp();
        Box("ground", 0, 0, {2, 1});
        Object& box = Box("crate", 1.2f, 1.5f);
        Body(box, BodyType::Dynamic, 1).freezeRotation = frozen;
        Step(60);
        if (frozen)
            EXPECT_FLOAT_EQ(box.transform().rotation(), 0);
        else
            EXPECT_GT(std::abs(box.transform().rotation()), 10);
        TearDown();
    }
    SetUp();
    Object& bar = Box("bar", 0, 0, {4, 0.2f});
    Body(bar, BodyType::Kinematic);
    bar.transform().SetRotation(90);
    Step();
    EXPECT_FLOAT_EQ(bar.transform().rotation(), 90);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 1.8f}, 0.05f).size(), 1u);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({1.8f, 0}, 0.05f).empty());
}

// Bodies exist only for live objects: none for an inactive object or a template, one once it is
// active, none after it is destroyed; a collider without a body has a static body of its own.
TEST_F(PhysicsBodies, BodiesAreMadeForLiveObjectsOnly) {
    Template prefab("coin");
    prefab.root().AddComponent<CircleCollider2D>();
    Object& rider = Box("rider", 0, 0);
    Body(rider, BodyType::Dynamic);
    Object& parked = Box("parked", 3, 0);
    parked.SetActive(false);
    Step();
    EXPECT_EQ(PhysicsWorld::BodyCount(), 1);
    parked.SetActive(true);
    Object& copy = Instantiate(prefab);
    Step();
    EXPECT_EQ(PhysicsWorld::BodyCount(), 3);
    // A second collider on the rider shares its body.
    rider.AddComponent<CircleCollider2D>();
    Step();
    EXPECT_EQ(PhysicsWorld::BodyCount(), 3);
    DestroyImmediate(copy);
    EXPECT_EQ(PhysicsWorld::BodyCount(), 2);
    rider.RemoveComponent(*rider.GetComponent<Rigidbody2D>());
    Step();
    // Its colliders now sit on a static body of their own each.
    EXPECT_EQ(PhysicsWorld::BodyCount(), 3);
    Destroy(rider);
    Step();
    EXPECT_EQ(PhysicsWorld::BodyCount(), 1);
}

}  // namespace
