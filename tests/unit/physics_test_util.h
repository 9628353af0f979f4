#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "support/engine_fixture.h"

namespace phystest {

/// Contacts as "self:Trigger:other" or "self:Collision:other", in delivery order.
inline std::vector<std::string>& Contacts() {
    static std::vector<std::string> contacts;
    return contacts;
}

/// Writes down each contact its object hears; hooks let a test act inside the callback.
class ContactLog : public platform::Cloneable<ContactLog, platform::Behaviour> {
public:
    std::function<void(platform::Collider2D&)> onTrigger;
    std::function<void(platform::Collision2D&)> onCollision;

    void OnTriggerEnter2D(platform::Collider2D& other) override {
        Contacts().push_back(object().name + ":Trigger:" + other.object().name);
        if (auto hook = onTrigger) hook(other);
    }
    void OnCollisionEnter2D(platform::Collision2D& c) override {
        Contacts().push_back(object().name + ":Collision:" + c.gameObject().name);
        if (auto hook = onCollision) hook(c);
    }
    ZARVO_TYPE_NAME(ContactLog)
};

/// An empty running scene on a reset, started engine (null renderer).
class PhysicsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        LoadScene([](platform::Scene&) {});
        Contacts().clear();
    }
    void TearDown() override {
        for (platform::Object* o : scene().Objects())
            for (ContactLog* log : o->GetComponents<ContactLog>()) {
                log->onTrigger = nullptr;
                log->onCollision = nullptr;
            }
        EngineTest::TearDown();
        Contacts().clear();
    }

    /// Whole frames of one fixed step each, as the main loop runs them.
    void Step(int n = 1) { Frames(n, platform::Time::fixedDeltaTime); }
    static std::vector<std::string> TakeContacts() {
        std::vector<std::string> out = std::move(Contacts());
        Contacts().clear();
        return out;
    }

    /// An object at (x, y) with a box collider of the given size and a contact log.
    static platform::Object& Box(const std::string& name, float x, float y, platform::Vec2 size = {1, 1},
                                 bool trigger = false) {
        platform::Object& o = scene().CreateObject(name);
        o.transform().SetPosition({x, y, 0});
        auto& box = o.AddComponent<platform::BoxCollider2D>();
        box.size = size;
        box.isTrigger = trigger;
        o.AddComponent<ContactLog>();
        return o;
    }
    static platform::Object& Circle(const std::string& name, float x, float y, float radius,
                                    bool trigger = false) {
        platform::Object& o = scene().CreateObject(name);
        o.transform().SetPosition({x, y, 0});
        auto& circle = o.AddComponent<platform::CircleCollider2D>();
        circle.radius = radius;
        circle.isTrigger = trigger;
        o.AddComponent<ContactLog>();
        return o;
    }
    static platform::Rigidbody2D& Body(platform::Object& o, platform::BodyType type, float gravityScale = 0) {
        auto& rb = o.AddComponent<platform::Rigidbody2D>();
        rb.bodyType = type;
        rb.gravityScale = gravityScale;
        return rb;
    }
};

}  // namespace phystest
