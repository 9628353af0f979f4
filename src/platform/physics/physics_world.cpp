#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/lifecycle.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/world_internal.h"

#ifndef __EMSCRIPTEN__
// Box2D times each part of every step for a profile the game never reads. On the desktop every
// one of those clock reads costs about as much as a quiet road's whole step, so the timer is a
// still one here. The library calls its timer through the program's symbols, and these win.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
#endif

namespace platform {

struct PhysicsWorldInternals {
    static b2Fixture*& Fixture(Collider2D& c) {
        return reinterpret_cast<b2Fixture*&>(PhysicsWorld::FixtureSlot(c));
    }
    static b2Body*& Body(Rigidbody2D& rb) { return reinterpret_cast<b2Body*&>(PhysicsWorld::BodySlot(rb)); }
    static Vec2& Pending(Rigidbody2D& rb) { return PhysicsWorld::PendingVelocity(rb); }
};

void*& PhysicsWorld::FixtureSlot(Collider2D& c) {
    return c.fixture_;
}
void*& PhysicsWorld::BodySlot(Rigidbody2D& rb) {
    return rb.body_;
}
Vec2& PhysicsWorld::PendingVelocity(Rigidbody2D& rb) {
    return rb.pendingVelocity_;
}

namespace {

using Slots = PhysicsWorldInternals;

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDensity = 1.0f;                // kg per square metre
constexpr float kMinHalfExtent = 0.005f;        // world units; Box2D cannot hold a flat shape
constexpr std::size_t kSpareObjectBodies = 64;  // stale object entries kept before a sweep

bool Live(const Object& o) {
    return o.activeInHierarchy() && !o.destroyed();
}
bool Live(const Collider2D& c) {
    return c.enabled() && Live(c.object());
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

b2BodyType ToBox2D(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

// What a fixture was made from, in its body's space. Geometry and material changes are applied
// in place; a change of body or of the trigger flag makes a new fixture, so that things already
// touching report a fresh enter (a rider whose collider turns solid over the ground lands).
// What kind of shape a collider is never changes, so it is asked once per collider.
enum class ShapeKind { Unknown, Circle, Box, Other };

struct ShapeKey {
    bool circle = false;
    float halfX = 0;  // the radius for a circle
    float halfY = 0;
    float offsetX = 0;
    float offsetY = 0;
    float friction = 0;
    float restitution = 0;
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderState {
    b2Fixture* fixture = nullptr;
    b2Body* body = nullptr;
    bool ownsBody = false;  // a collider without a rigid body sits on a static body of its own
    bool sensor = false;
    ShapeKey key;
    ShapeKind kind = ShapeKind::Unknown;
    Vec2 writtenPos;  // the transform as last pushed into the own body
    float writtenDeg = 0;
    std::uint64_t seen = 0;
};

struct BodyState {
    b2Body* body = nullptr;
    Vec2 writtenPos;  // the transform as last pushed in or written back
    float writtenDeg = 0;
    std::uint64_t seen = 0;
};

struct ContactEvent {
    Collider2D* a;
    Collider2D* b;
    bool trigger;
};

class ContactCollector : public b2ContactListener {
public:
    std::vector<ContactEvent>* events = nullptr;
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        events->push_back({ColliderOf(fa), ColliderOf(fb), fa->IsSensor() || fb->IsSensor()});
    }
};

class FixtureQuery : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;  // reused from query to query: cleared, not freed
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

struct World {
    std::unique_ptr<b2World> box2d;
    ContactCollector collector;
    std::unordered_map<Collider2D*, ColliderState> colliders;
    std::unordered_map<Rigidbody2D*, BodyState> bodies;
    // Scene order, valid from a sync to the end of its step.
    std::vector<std::pair<Rigidbody2D*, BodyState*>> liveBodies;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> dispatching;
    bool inDispatch = false;
    // Pairs of a kinematic body's trigger and a collider it overlaps, sorted; the last step's and
    // this step's, swapped each step so that neither is made anew.
    std::vector<std::pair<const Collider2D*, const Collider2D*>> kinematicTouching;
    std::vector<std::pair<const Collider2D*, const Collider2D*>> touchingNow;
    FixtureQuery kinematicQuery;
    // Every collider and body in existence, in the order they were made, each beside its state
    // (kept in the maps above from its making to its end); the sync walks these rather than the
    // whole scene and looks nothing up.
    std::vector<Collider2D*> allColliders;
    std::vector<ColliderState*> allColliderStates;
    std::vector<Rigidbody2D*> allBodies;
    std::vector<BodyState*> allBodyStates;
    // Live objects with a body, and their bodies: an entry counts only if made by the sync of
    // its generation (kept from step to step rather than cleared, so a step allocates nothing).
    struct ObjectBody {
        b2Body* body = nullptr;
        std::uint64_t generation = 0;
    };
    std::unordered_map<const Object*, ObjectBody> objectBodies;
    std::uint64_t generation = 0;

    b2World& Box2D() {
        if (!box2d) {
            box2d = std::make_unique<b2World>(b2Vec2(0, PhysicsWorld::kGravityY));
            collector.events = &events;
            box2d->SetContactListener(&collector);
            // Sleeping bodies stop reporting contacts; a parked rider must still meet traffic.
            box2d->SetAllowSleeping(false);
        }
        return *box2d;
    }
};

// Never freed: components destroyed during static destruction still find it.
World& TheWorld() {
    static World* world = new World;
    return *world;
}

std::size_t ComponentIndex(const Component& c) {
    const auto& comps = c.object().components();
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &c) return i;
    return comps.size();
}

template <class C>
bool CreationOrder(const C* p, const C* q) {
    if (p->object().id() != q->object().id()) return p->object().id() < q->object().id();
    return ComponentIndex(*p) < ComponentIndex(*q);
}

ShapeKind KindOf(const Collider2D& c) {
    if (dynamic_cast<const CircleCollider2D*>(&c)) return ShapeKind::Circle;
    if (dynamic_cast<const BoxCollider2D*>(&c)) return ShapeKind::Box;
    return ShapeKind::Other;
}

ShapeKey MakeKey(const Collider2D& c, ShapeKind kind) {
    Vec3 scale = c.transform().lossyScale();
    float sx = std::abs(scale.x);
    float sy = std::abs(scale.y);
    ShapeKey key;
    key.offsetX = c.offset.x * scale.x;
    key.offsetY = c.offset.y * scale.y;
    if (kind == ShapeKind::Circle) {
        const auto* circle = static_cast<const CircleCollider2D*>(&c);
        key.circle = true;
        key.halfX = std::max(circle->radius * std::max(sx, sy), kMinHalfExtent);
    } else if (kind == ShapeKind::Box) {
        const auto* box = static_cast<const BoxCollider2D*>(&c);
        key.halfX = std::max(std::abs(box->size.x) * sx * 0.5f, kMinHalfExtent);
        key.halfY = std::max(std::abs(box->size.y) * sy * 0.5f, kMinHalfExtent);
    }
    PhysicsMaterial2D none;
    const PhysicsMaterial2D& m = c.sharedMaterial ? *c.sharedMaterial : none;
    key.friction = m.friction;
    key.restitution = m.bounciness;
    return key;
}

void ReleaseFixture(Collider2D& c, ColliderState& st) {
    World& w = TheWorld();
    if (st.fixture) {
        if (st.ownsBody)
            w.Box2D().DestroyBody(st.body);
        else
            st.body->DestroyFixture(st.fixture);
    }
    st.fixture = nullptr;
    st.body = nullptr;
    st.ownsBody = false;
    Slots::Fixture(c) = nullptr;
}

void ReleaseBody(Rigidbody2D& rb, BodyState& st) {
    World& w = TheWorld();
    if (st.body) {
        // Colliders on this body lose their fixtures with it; the next sync rebuilds them.
        for (auto& [c, cs] : w.colliders)
            if (cs.body == st.body && !cs.ownsBody) {
                cs.fixture = nullptr;
                cs.body = nullptr;
                Slots::Fixture(*c) = nullptr;
            }
        b2Vec2 v = st.body->GetLinearVelocity();
        Slots::Pending(rb) = {v.x, v.y};
        w.Box2D().DestroyBody(st.body);
    }
    st.body = nullptr;
    Slots::Body(rb) = nullptr;
    std::erase_if(w.liveBodies, [&](const auto& live) { return live.first == &rb; });
}

void FillShape(const ShapeKey& key, b2Shape*& shape, b2PolygonShape& box, b2CircleShape& circle) {
    if (key.circle) {
        circle.m_radius = key.halfX;
        circle.m_p.Set(key.offsetX, key.offsetY);
        shape = &circle;
    } else {
        box.SetAsBox(key.halfX, key.halfY, b2Vec2(key.offsetX, key.offsetY), 0);
        shape = &box;
    }
}

void RefreshContacts(b2Body* body, b2Fixture* fixture) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* contact = e->contact;
        if (contact->GetFixtureA() == fixture || contact->GetFixtureB() == fixture) {
            contact->ResetFriction();
            contact->ResetRestitution();
        }
    }
}

b2Body* EnsureBody(World& w, Rigidbody2D& rb, BodyState& st) {
    st.seen = w.generation;
    w.liveBodies.emplace_back(&rb, &st);
    const Transform& t = rb.transform();
    Vec3 p = t.position();
    float deg = t.rotation();
    if (!st.body) {
        b2BodyDef def;
        def.type = ToBox2D(rb.bodyType);
        def.position.Set(p.x, p.y);
        def.angle = deg * kDegToRad;
        def.gravityScale = rb.gravityScale;
        def.fixedRotation = rb.freezeRotation;
        Vec2 v = Slots::Pending(rb);
        def.linearVelocity.Set(v.x, v.y);
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
        st.body = w.Box2D().CreateBody(&def);
        Slots::Body(rb) = st.body;
    } else {
        b2Body* body = st.body;
        if (body->GetType() != ToBox2D(rb.bodyType)) body->SetType(ToBox2D(rb.bodyType));
        if (body->GetGravityScale() != rb.gravityScale) body->SetGravityScale(rb.gravityScale);
        if (body->IsFixedRotation() != rb.freezeRotation) body->SetFixedRotation(rb.freezeRotation);
        if (p.xy() != st.writtenPos || deg != st.writtenDeg)
            body->SetTransform(b2Vec2(p.x, p.y), deg * kDegToRad);
    }
    st.writtenPos = p.xy();
    st.writtenDeg = deg;
    return st.body;
}

void EnsureFixture(World& w, Collider2D& c, ColliderState& st, b2Body* rbBody) {
    st.seen = w.generation;
    if (st.kind == ShapeKind::Unknown) st.kind = KindOf(c);
    ShapeKey key = MakeKey(c, st.kind);
    bool sensor = c.isTrigger;
    if (st.fixture) {
        bool wrongBody = rbBody ? st.body != rbBody : !st.ownsBody;
        if (wrongBody || st.sensor != sensor || st.key.circle != key.circle) ReleaseFixture(c, st);
    }
    const Transform& t = c.transform();
    Vec3 p = t.position();
    float deg = t.rotation();
    if (!st.fixture) {
        b2Body* body = rbBody;
        st.ownsBody = !rbBody;
        if (!body) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(p.x, p.y);
            def.angle = deg * kDegToRad;
            body = w.Box2D().CreateBody(&def);
            st.writtenPos = p.xy();
            st.writtenDeg = deg;
        }
        b2PolygonShape box;
        b2CircleShape circle;
        b2Shape* shape = nullptr;
        FillShape(key, shape, box, circle);
        b2FixtureDef fd;
        fd.shape = shape;
        fd.isSensor = sensor;
        fd.friction = key.friction;
        fd.restitution = key.restitution;
        fd.density = kDensity;
        fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        st.fixture = body->CreateFixture(&fd);
        st.body = body;
        st.sensor = sensor;
        st.key = key;
        Slots::Fixture(c) = st.fixture;
        return;
    }
    if (!(key == st.key)) {
        b2Shape* shape = st.fixture->GetShape();
        if (key.circle) {
            auto* circle = static_cast<b2CircleShape*>(shape);
            circle->m_radius = key.halfX;
            circle->m_p.Set(key.offsetX, key.offsetY);
        } else {
            static_cast<b2PolygonShape*>(shape)->SetAsBox(key.halfX, key.halfY,
                                                          b2Vec2(key.offsetX, key.offsetY), 0);
        }
        if (key.friction != st.key.friction || key.restitution != st.key.restitution) {
            st.fixture->SetFriction(key.friction);
            st.fixture->SetRestitution(key.restitution);
            RefreshContacts(st.body, st.fixture);
        }
        st.body->ResetMassData();
        // Moving the body onto itself refreshes the fixture's bounds in the broad phase.
        st.body->SetTransform(st.body->GetPosition(), st.body->GetAngle());
        st.key = key;
    }
    if (st.ownsBody && (p.xy() != st.writtenPos || deg != st.writtenDeg)) {
        st.body->SetTransform(b2Vec2(p.x, p.y), deg * kDegToRad);
        st.writtenPos = p.xy();
        st.writtenDeg = deg;
    }
}

// Live: in a scene, active in the hierarchy and not destroyed (templates never are).
bool InPlay(const Object& o) {
    return o.scene() && Live(o);
}

void SyncAll(World& w) {
    w.Box2D();
    ++w.generation;
    w.liveBodies.clear();
    // Entries of objects gone are dropped now and then.
    if (w.objectBodies.size() > 2 * w.allBodies.size() + kSpareObjectBodies) w.objectBodies.clear();
    for (std::size_t i = 0; i < w.allBodies.size(); ++i) {
        Rigidbody2D* rb = w.allBodies[i];
        Object& o = rb->object();
        if (!InPlay(o)) continue;
        World::ObjectBody& entry = w.objectBodies[&o];
        if (entry.generation == w.generation) continue;
        entry = {EnsureBody(w, *rb, *w.allBodyStates[i]), w.generation};
    }
    for (std::size_t i = 0; i < w.allColliders.size(); ++i) {
        Collider2D* c = w.allColliders[i];
        Object& o = c->object();
        if (!c->enabled() || !InPlay(o)) continue;
        auto it = w.objectBodies.find(&o);
        b2Body* body =
            it == w.objectBodies.end() || it->second.generation != w.generation ? nullptr : it->second.body;
        EnsureFixture(w, *c, *w.allColliderStates[i], body);
    }
    // What left play lets go of its Box2D part, in creation order, so that a run repeats exactly.
    std::vector<Collider2D*> goneColliders;
    for (std::size_t i = 0; i < w.allColliders.size(); ++i) {
        const ColliderState& st = *w.allColliderStates[i];
        if (st.seen != w.generation && st.fixture) goneColliders.push_back(w.allColliders[i]);
    }
    if (!goneColliders.empty()) {
        std::sort(goneColliders.begin(), goneColliders.end(), CreationOrder<Collider2D>);
        for (Collider2D* c : goneColliders) ReleaseFixture(*c, w.colliders[c]);
    }
    std::vector<Rigidbody2D*> goneBodies;
    for (std::size_t i = 0; i < w.allBodies.size(); ++i) {
        const BodyState& st = *w.allBodyStates[i];
        if (st.seen != w.generation && st.body) goneBodies.push_back(w.allBodies[i]);
    }
    if (!goneBodies.empty()) {
        std::sort(goneBodies.begin(), goneBodies.end(), CreationOrder<Rigidbody2D>);
        for (Rigidbody2D* rb : goneBodies) ReleaseBody(*rb, w.bodies[rb]);
    }
}

// Box2D makes no contact unless a body is dynamic; a kinematic body's triggers must still meet
// colliders without a body (and other kinematic bodies), so those overlaps are found here.
void FindKinematicTriggers(World& w) {
    auto& touching = w.touchingNow;
    touching.clear();
    FixtureQuery& query = w.kinematicQuery;
    for (const auto& [rb, state] : w.liveBodies) {
        b2Body* body = state->body;
        if (!body || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            query.found.clear();
            w.Box2D().QueryAABB(&query, f->GetAABB(0));
            for (b2Fixture* g : query.found) {
                b2Body* other = g->GetBody();
                if (other == body || other->GetType() == b2_dynamicBody) continue;
                if (!f->IsSensor() && !g->IsSensor()) continue;
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                                   other->GetTransform()))
                    continue;
                Collider2D* a = ColliderOf(f);
                Collider2D* b = ColliderOf(g);
                // Held by value: minmax answers with references to its arguments.
                const std::pair<const Collider2D*, const Collider2D*> key =
                    std::minmax<const Collider2D*>(a, b);
                const auto at = std::lower_bound(touching.begin(), touching.end(), key);
                if (at != touching.end() && *at == key) continue;
                touching.insert(at, key);
                if (!std::binary_search(w.kinematicTouching.begin(), w.kinematicTouching.end(), key))
                    w.events.push_back({a, b, true});
            }
        }
    }
    std::swap(w.kinematicTouching, touching);
}

void WriteBack(World& w) {
    for (const auto& [rb, state] : w.liveBodies) {
        BodyState& st = *state;
        if (!st.body || st.body->GetType() == b2_staticBody) continue;
        Transform& t = rb->transform();
        b2Vec2 bp = st.body->GetPosition();
        t.SetPosition({bp.x, bp.y, t.position().z});
        if (!rb->freezeRotation) t.SetRotation(st.body->GetAngle() * kRadToDeg);
        st.writtenPos = t.position().xy();
        st.writtenDeg = t.rotation();
    }
}

void NullEvents(std::vector<ContactEvent>& events, const Collider2D* c) {
    for (ContactEvent& e : events) {
        if (e.a == c) e.a = nullptr;
        if (e.b == c) e.b = nullptr;
    }
}

// Gives one side of a contact to the behaviours of its object, re-checking after every call
// that both colliders still live (a callback may disable or destroy either).
void Deliver(World& w, std::size_t index, bool selfIsA) {
    for (std::size_t k = 0;; ++k) {
        const ContactEvent& e = w.dispatching[index];
        Collider2D* self = selfIsA ? e.a : e.b;
        Collider2D* other = selfIsA ? e.b : e.a;
        if (!self || !other || !Live(*self) || !Live(*other)) return;
        const auto& comps = self->object().components();
        if (k >= comps.size()) return;
        auto* behaviour = dynamic_cast<Behaviour*>(comps[k].get());
        if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
        if (e.trigger) {
            behaviour->OnTriggerEnter2D(*other);
        } else {
            Collision2D collision{other, self, other->attachedRigidbody()};
            behaviour->OnCollisionEnter2D(collision);
        }
    }
}

}  // namespace

namespace physics_internal {

void AddCollider(Collider2D& c) {
    World& w = TheWorld();
    w.allColliders.push_back(&c);
    w.allColliderStates.push_back(&w.colliders[&c]);
}
void AddBody(Rigidbody2D& rb) {
    World& w = TheWorld();
    w.allBodies.push_back(&rb);
    w.allBodyStates.push_back(&w.bodies[&rb]);
}

void ForgetCollider(Collider2D& c) {
    World& w = TheWorld();
    if (auto at = std::find(w.allColliders.begin(), w.allColliders.end(), &c); at != w.allColliders.end()) {
        w.allColliderStates.erase(w.allColliderStates.begin() + (at - w.allColliders.begin()));
        w.allColliders.erase(at);
    }
    if (auto it = w.colliders.find(&c); it != w.colliders.end()) {
        ReleaseFixture(c, it->second);
        w.colliders.erase(it);
    }
    NullEvents(w.events, &c);
    NullEvents(w.dispatching, &c);
    std::erase_if(w.kinematicTouching, [&](const auto& key) { return key.first == &c || key.second == &c; });
}

void ForgetBody(Rigidbody2D& rb) {
    World& w = TheWorld();
    if (auto at = std::find(w.allBodies.begin(), w.allBodies.end(), &rb); at != w.allBodies.end()) {
        w.allBodyStates.erase(w.allBodyStates.begin() + (at - w.allBodies.begin()));
        w.allBodies.erase(at);
    }
    if (auto it = w.bodies.find(&rb); it != w.bodies.end()) {
        ReleaseBody(rb, it->second);
        w.bodies.erase(it);
    }
}

void DropFixture(Collider2D& c) {
    World& w = TheWorld();
    if (auto it = w.colliders.find(&c); it != w.colliders.end()) ReleaseFixture(c, it->second);
}

}  // namespace physics_internal

void PhysicsWorld::Step(float seconds) {
    World& w = TheWorld();
    SyncAll(w);
    if (seconds > 0) w.Box2D().Step(seconds, kVelocityIterations, kPositionIterations);
    FindKinematicTriggers(w);
    WriteBack(w);
}

void PhysicsWorld::DispatchContacts() {
    World& w = TheWorld();
    if (w.inDispatch) return;
    w.inDispatch = true;
    // Objects destroyed at once by a callback stay in memory until the dispatch ends.
    Lifecycle::DispatchScope scope;
    w.dispatching = std::move(w.events);
    w.events.clear();
    for (std::size_t i = 0; i < w.dispatching.size(); ++i) {
        Deliver(w, i, true);
        Deliver(w, i, false);
    }
    w.dispatching.clear();
    w.inDispatch = false;
}

void PhysicsWorld::Sync() {
    SyncAll(TheWorld());
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 point) {
    World& w = TheWorld();
    SyncAll(w);
    FixtureQuery query;
    b2AABB box;
    box.lowerBound.Set(point.x - kMinHalfExtent, point.y - kMinHalfExtent);
    box.upperBound.Set(point.x + kMinHalfExtent, point.y + kMinHalfExtent);
    w.Box2D().QueryAABB(&query, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : query.found) {
        Collider2D* c = ColliderOf(f);
        if (Live(*c) && f->TestPoint(b2Vec2(point.x, point.y))) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Collider2D* p, const Collider2D* q) {
        float zp = p->transform().position().z;
        float zq = q->transform().position().z;
        if (zp != zq) return zp < zq;
        return CreationOrder(q, p);
    });
    return out;
}

int PhysicsWorld::BodyCount() {
    World& w = TheWorld();
    return w.box2d ? w.box2d->GetBodyCount() : 0;
}

void PhysicsWorld::Reset() {
    World& w = TheWorld();
    for (auto& [c, st] : w.colliders) Slots::Fixture(*c) = nullptr;
    for (auto& [rb, st] : w.bodies) Slots::Body(*rb) = nullptr;
    w.colliders.clear();
    w.bodies.clear();
    // Colliders and bodies that outlive the reset start again from fresh states.
    for (std::size_t i = 0; i < w.allColliders.size(); ++i)
        w.allColliderStates[i] = &w.colliders[w.allColliders[i]];
    for (std::size_t i = 0; i < w.allBodies.size(); ++i) w.allBodyStates[i] = &w.bodies[w.allBodies[i]];
    w.liveBodies.clear();
    w.events.clear();
    w.dispatching.clear();
    w.kinematicTouching.clear();
    w.objectBodies.clear();
    w.box2d.reset();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 centre, float radius) {
    World& w = TheWorld();
    SyncAll(w);
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform at(b2Vec2(centre.x, centre.y), b2Rot(0));
    b2AABB box;
    box.lowerBound.Set(centre.x - circle.m_radius, centre.y - circle.m_radius);
    box.upperBound.Set(centre.x + circle.m_radius, centre.y + circle.m_radius);
    FixtureQuery query;
    w.Box2D().QueryAABB(&query, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : query.found) {
        Collider2D* c = ColliderOf(f);
        // The box query finds candidates by bounds only; the shape test makes it exact.
        if (Live(*c) && b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform()))
            out.push_back(c);
    }
    std::sort(out.begin(), out.end(), CreationOrder<Collider2D>);
    return out;
}

Vec2 Physics2D::gravity() {
    return {0, PhysicsWorld::kGravityY};
}

Object& Collision2D::gameObject() const {
    return collider->object();
}

}  // namespace platform
