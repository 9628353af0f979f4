#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_test_util.h"

using namespace platform;
using phystest::ContactLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

class PhysicsContacts : public phystest::PhysicsTest {};

enum class Kind { None, Dynamic, Kinematic, Static };
enum class Expect { Nothing, Trigger, Collision };

const char* Name(Kind k) {
    switch (k) {
        case Kind::None:
            return "no body";
        case Kind::Dynamic:
            return "dynamic";
        case Kind::Kinematic:
            return "kinematic";
        case Kind::Static:
            return "static";
    }
    return "";
}

// Inputs: a mover that passes through (or runs into) a resting collider, with every pairing of
// body kind and trigger flag that the road uses. Expected: one enter on each side of the kind the
// engine promises (triggers when either side is a trigger and the pair can meet, collisions for
// two solids when one of them is dynamic, or a kinematic body meets a dynamic one), never a repeat.
TEST_F(PhysicsContacts, EntersOnceOnBothSidesByBodyKindAndTriggerFlag) {
    struct Case {
        Kind mover;
        bool moverTrigger;
        Kind rest;
        bool restTrigger;
        Expect expect;
    };
    const Case cases[] = {
        // Trigger with trigger.
        {Kind::Dynamic, true, Kind::None, true, Expect::Trigger},
        {Kind::Dynamic, true, Kind::Dynamic, true, Expect::Trigger},
        {Kind::Kinematic, true, Kind::None, true, Expect::Trigger},
        {Kind::Kinematic, true, Kind::Kinematic, true, Expect::Trigger},
        {Kind::None, true, Kind::None, true, Expect::Nothing},
        // Trigger with solid, either way round.
        {Kind::Dynamic, true, Kind::None, false, Expect::Trigger},
        {Kind::Dynamic, false, Kind::None, true, Expect::Trigger},
        {Kind::Dynamic, false, Kind::Static, true, Expect::Trigger},
        {Kind::Kinematic, false, Kind::None, true, Expect::Trigger},
        {Kind::Kinematic, true, Kind::Static, false, Expect::Trigger},
        {Kind::None, false, Kind::Dynamic, true, Expect::Trigger},
        {Kind::None, true, Kind::None, false, Expect::Nothing},
        // Solid with solid.
        {Kind::Dynamic, false, Kind::None, false, Expect::Collision},
        {Kind::Dynamic, false, Kind::Dynamic, false, Expect::Collision},
        {Kind::Kinematic, false, Kind::Dynamic, false, Expect::Collision},
        {Kind::Kinematic, false, Kind::None, false, Expect::Nothing},
        {Kind::Kinematic, false, Kind::Kinematic, false, Expect::Nothing},
        {Kind::None, false, Kind::Static, false, Expect::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.mover)) + (c.moverTrigger ? " trigger" : " solid") + " into " +
                     Name(c.rest) + (c.restTrigger ? " trigger" : " solid"));
        SetUp();
        Object& mover = Box("mover", -3, 0, {1, 1}, c.moverTrigger);
        Object& rest = Circle("rest", 0, 0, 0.5f, c.restTrigger);
        Rigidbody2D* moverBody =
            c.mover == Kind::None ? nullptr : &Body(mover, static_cast<BodyType>(int(c.mover) - 1));
        if (c.rest != Kind::None) Body(rest, static_cast<BodyType>(int(c.rest) - 1));
        constexpr float kSpeed = 5;  // world units per second: 0.1 per step
        if (moverBody) moverBody->SetVelocity({kSpeed, 0});
        for (int i = 0; i < 120; ++i) {
            // A mover without a body is carried by its transform, as traffic is.
            if (!moverBody || c.mover == Kind::Static) {
                Vec3 p = mover.transform().position();
                mover.transform().SetPosition({p.x + kSpeed * Time::fixedDeltaTime, p.y, p.z});
            }
            Step();
        }
        switch (c.expect) {
            case Expect::Nothing:
                EXPECT_THAT(TakeContacts(), IsEmpty());
                break;
            case Expect::Trigger:
                EXPECT_THAT(TakeContacts(), ElementsAre("mover:Trigger:rest", "rest:Trigger:mover"));
                break;
            case Expect::Collision:
                EXPECT_THAT(TakeContacts(), ElementsAre("mover:Collision:rest", "rest:Collision:mover"));
                break;
        }
        TearDown();
    }
}

// Collision2D names the other side's collider, body and object, and this side's collider.
TEST_F(PhysicsContacts, CollisionRecordDescribesTheOtherSide) {
    Object& faller = Box("faller", 0, 2);
    Rigidbody2D& fallerBody = Body(faller, BodyType::Dynamic, 1);
    Object& ground = Box("ground", 0, 0, {10, 1});
    struct Seen {
        Collider2D* collider;
        Collider2D* otherCollider;
        Rigidbody2D* rigidbody;
        Object* object;
    };
    std::vector<Seen> seen;
    auto record = [&](Collision2D& c) {
        seen.push_back({c.collider, c.otherCollider, c.rigidbody, &c.gameObject()});
    };
    faller.GetComponent<ContactLog>()->onCollision = record;
    ground.GetComponent<ContactLog>()->onCollision = record;
    Step(60);
    ASSERT_EQ(seen.size(), 2u);
    auto* fallerBox = faller.GetComponent<BoxCollider2D>();
    auto* groundBox = ground.GetComponent<BoxCollider2D>();
    // The faller hears about the ground, which has no body...
    EXPECT_EQ(seen[0].collider, groundBox);
    EXPECT_EQ(seen[0].otherCollider, fallerBox);
    EXPECT_EQ(seen[0].rigidbody, nullptr);
    EXPECT_EQ(seen[0].object, &ground);
    // ...and the ground about the faller and its body.
    EXPECT_EQ(seen[1].collider, fallerBox);
    EXPECT_EQ(seen[1].otherCollider, groundBox);
    EXPECT_EQ(seen[1].rigidbody, &fallerBody);
    EXPECT_EQ(seen[1].object, &faller);
}

// A collider whose trigger flag turns off while it overlaps something reports a fresh enter:
// the rider's collider turns solid in the air and must still land on the ground.
TEST_F(PhysicsContacts, TurningSolidWhileOverlappingReportsACollision) {
    Object& rider = Box("rider", 0, 0.8f, {1, 1}, true);
    Body(rider, BodyType::Dynamic, 1);
    Box("ground", 0, 0, {10, 1});
    Step();
    EXPECT_THAT(TakeContacts(), ElementsAre("rider:Trigger:ground", "ground:Trigger:rider"));
    rider.GetComponent<BoxCollider2D>()->SetTrigger(false);
    Step(5);
    EXPECT_THAT(TakeContacts(), ElementsAre("rider:Collision:ground", "ground:Collision:rider"));
}

// Inputs: what a callback does to itself or the other side. Expected: no crash, no call to a
// dead collider's behaviours, and the rest of the contacts still delivered.
TEST_F(PhysicsContacts, DestroyingOrDisablingInsideACallbackIsSafe) {
    struct Case {
        const char* what;
        std::function<void(Collider2D& self, Collider2D& other)> act;
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        {"destroy the other at once",
         [](Collider2D&, Collider2D& o) { DestroyImmediate(o.object()); },
         {"rider:Trigger:coin", "rider:Trigger:bus", "bus:Trigger:rider"}},
        {"disable the other's collider",
         [](Collider2D&, Collider2D& o) { o.SetEnabled(false); },
         {"rider:Trigger:coin", "rider:Trigger:bus", "bus:Trigger:rider"}},
        {"deactivate the other",
         [](Collider2D&, Collider2D& o) { o.object().SetActive(false); },
         {"rider:Trigger:coin", "rider:Trigger:bus", "bus:Trigger:rider"}},
        // Deferred: the coin lives to the end of the frame and hears its side.
        {"destroy the other later",
         [](Collider2D&, Collider2D& o) { Destroy(o.object()); },
         {"rider:Trigger:coin", "coin:Trigger:rider", "rider:Trigger:bus", "bus:Trigger:rider"}},
        // The rider goes on its first contact: the bus never meets it.
        {"destroy itself at once",
         [](Collider2D& self, Collider2D&) { DestroyImmediate(self.object()); },
         {"rider:Trigger:coin"}},
        {"disable its own collider",
         [](Collider2D& self, Collider2D&) { self.SetEnabled(false); },
         {"rider:Trigger:coin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The rider starts on the coin and reaches the bus some steps later.
        Object& rider = Box("rider", 0, 0, {1, 1}, true);
        Body(rider, BodyType::Dynamic).SetVelocity({-5, 0});
        Circle("coin", 0.3f, 0, 0.3f, true);
        Box("bus", -1.0f, 0, {0.5f, 0.5f}, true);
        Collider2D* self = rider.GetComponent<Collider2D>();
        rider.GetComponent<ContactLog>()->onTrigger = [&, act = c.act](Collider2D& other) {
            if (other.object().name == "coin") act(*self, other);
        };
        Step(20);
        EXPECT_EQ(TakeContacts(), c.expect);
        TearDown();
    }
}

// A collider on an object made inactive stops touching; active again, it enters again.
TEST_F(PhysicsContacts, DeactivatedObjectsLeaveTheWorldAndComeBack) {
    Object& rider = Box("rider", 0, 0, {1, 1}, true);
    Body(rider, BodyType::Dynamic);
    Object& coin = Circle("coin", 0, 0, 0.3f, true);
    Step();
    EXPECT_EQ(PhysicsWorld::BodyCount(), 2);
    EXPECT_EQ(TakeContacts().size(), 2u);
    coin.SetActive(false);
    Step();
    EXPECT_EQ(PhysicsWorld::BodyCount(), 1);
    coin.SetActive(true);
    Step();
    EXPECT_THAT(TakeContacts(), ElementsAre("rider:Trigger:coin", "coin:Trigger:rider"));
    Destroy(coin);
    Step();
    Step();
    EXPECT_EQ(PhysicsWorld::BodyCount(), 1);
    EXPECT_THAT(TakeContacts(), IsEmpty());
}

// A rider parked for a while (the countdown) still meets the traffic that drives into it: bodies
// at rest must not fall asleep to contacts.
TEST_F(PhysicsContacts, ABodyAtRestStillMeetsWhatComesToIt) {
    Object& rider = Box("rider", 0, 0, {1, 1}, true);
    Body(rider, BodyType::Dynamic);
    Object& bus = Box("bus", 5, 0, {2, 1}, true);
    Step(150);  // three seconds at rest
    for (int i = 0; i < 60 && TakeContacts().empty(); ++i) {
        Vec3 p = bus.transform().position();
        bus.transform().SetPosition({p.x - 0.1f, p.y, p.z});
        Step();
    }
    EXPECT_LT(bus.transform().position().x, 2.0f) << "the bus met the rider on its way in";
    EXPECT_GT(bus.transform().position().x, 1.3f) << "and no later than when their edges touched";
}

}  // namespace
