#include "platform/tween/tween.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// Frame times summed in floats can fall a hair short of a tween's length; closer than this
// counts as finished so a tween never runs one frame late.
constexpr float kFinishSlack = 1e-5f;  // seconds

enum class Target { Value, MoveX, MoveY, MoveLocalX, AnchoredX, AnchoredY, Scale, Alpha, RotateZ };

struct Running {
    std::uint64_t id = 0;
    Object* owner = nullptr;
    std::uint64_t ownerId = 0;  // tells the owner apart from a later object at the same address
    Target target = Target::Value;
    Vec3 from;
    Vec3 to;
    float seconds = 0;
    float delayLeft = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    bool started = false;
    bool dead = false;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
};

struct Registry {
    std::vector<std::unique_ptr<Running>> tweens;
    std::unordered_map<std::uint64_t, Running*> byId;
    std::uint64_t nextId = 1;
    int advancing = 0;  // > 0 while Advance runs callbacks; the sweep waits until it returns
    bool hooked = false;
};

Registry& R() {
    static Registry registry;
    return registry;
}

void Sweep() {
    Registry& r = R();
    if (r.advancing > 0) return;
    auto dead = std::remove_if(r.tweens.begin(), r.tweens.end(), [&](const std::unique_ptr<Running>& t) {
        if (!t->dead) return false;
        r.byId.erase(t->id);
        return true;
    });
    r.tweens.erase(dead, r.tweens.end());
}

void Kill(Running& t) {
    t.dead = true;
    t.onUpdate = nullptr;
    t.onComplete = nullptr;
}

bool OwnedBy(const Running& t, const Object& obj) {
    return !t.dead && t.owner == &obj && t.ownerId == obj.id();
}

// A tween whose owner has been destroyed ends without touching it.
bool OwnerGone(const Running& t) {
    return t.owner && !(Object::IsAlive(t.owner) && t.owner->id() == t.ownerId);
}

void CancelOwnedBy(const Object& obj) {
    for (auto& t : R().tweens)
        if (OwnedBy(*t, obj)) Kill(*t);
    Sweep();
}

Running& Make(Object* owner, Target target, Vec3 to, float seconds) {
    Registry& r = R();
    if (!r.hooked) {
        // A popup or rider that is destroyed takes its tweens with it at once.
        Lifecycle::OnObjectDestroyed([](Object& obj) { CancelOwnedBy(obj); });
        // Tweens without an owner (a rider's speed) call into the scene's behaviours, so none
        // may outlive it: a restart from the pause menu would otherwise write into freed riders.
        Lifecycle::OnSceneUnloaded([](Scene&) { Tween::CancelAll(); });
        r.hooked = true;
    }
    auto t = std::make_unique<Running>();
    t->id = r.nextId++;
    t->owner = owner;
    t->ownerId = owner ? owner->id() : 0;
    t->target = target;
    t->to = to;
    t->seconds = std::max(seconds, 0.0f);
    Running& ref = *t;
    r.byId[ref.id] = &ref;
    r.tweens.push_back(std::move(t));
    return ref;
}

Running* Lookup(std::uint64_t id) {
    auto it = R().byId.find(id);
    return it == R().byId.end() || it->second->dead ? nullptr : it->second;
}

RectTransform* RectOf(Object& obj, const char* what) {
    auto* rect = obj.GetComponent<RectTransform>();
    if (!rect)
        Log::ErrorOnce(std::string("Tween: ") + what + " needs a RectTransform on \"" + obj.name + "\"");
    return rect;
}

// Reads the tweened property of the owner as it stands now. A value tween (a rider's speed)
// may have no owner at all, so it never touches one.
Vec3 Read(Running& t) {
    if (t.target == Target::Value || !t.owner) return t.from;
    Object& obj = *t.owner;
    Transform& tr = obj.transform();
    switch (t.target) {
        case Target::Value:
            return t.from;
        case Target::MoveX:
            return {tr.position().x, 0, 0};
        case Target::MoveY:
            return {tr.position().y, 0, 0};
        case Target::MoveLocalX:
            return {tr.localPosition().x, 0, 0};
        case Target::AnchoredX:
            if (auto* rect = RectOf(obj, "MoveAnchoredX")) return {rect->anchoredPosition.x, 0, 0};
            return {};
        case Target::AnchoredY:
            if (auto* rect = RectOf(obj, "MoveAnchoredY")) return {rect->anchoredPosition.y, 0, 0};
            return {};
        case Target::Scale:
            return tr.localScale();
        case Target::Alpha:
            if (auto* sr = obj.GetComponent<SpriteRenderer>()) return {sr->color.a, 0, 0};
            if (auto* group = obj.GetComponent<CanvasGroup>()) return {group->alpha, 0, 0};
            if (auto* label = obj.GetComponent<Label>()) return {label->color.a, 0, 0};
            Log::ErrorOnce("Tween: Alpha needs a SpriteRenderer, CanvasGroup or Label on \"" + obj.name +
                           "\"");
            return {};
        case Target::RotateZ:
            return {tr.rotation(), 0, 0};
    }
    return {};
}

// Writes one tweened component, leaving the others to whoever else moves the object.
void Write(Running& t, Vec3 v) {
    if (t.target == Target::Value || !t.owner) return;
    Object& obj = *t.owner;
    Transform& tr = obj.transform();
    switch (t.target) {
        case Target::Value:
            break;
        case Target::MoveX: {
            Vec3 p = tr.position();
            tr.SetPosition({v.x, p.y, p.z});
            break;
        }
        case Target::MoveY: {
            Vec3 p = tr.position();
            tr.SetPosition({p.x, v.x, p.z});
            break;
        }
        case Target::MoveLocalX: {
            Vec3 p = tr.localPosition();
            tr.SetLocalPosition({v.x, p.y, p.z});
            break;
        }
        case Target::AnchoredX:
            if (auto* rect = obj.GetComponent<RectTransform>()) rect->anchoredPosition.x = v.x;
            break;
        case Target::AnchoredY:
            if (auto* rect = obj.GetComponent<RectTransform>()) rect->anchoredPosition.y = v.x;
            break;
        case Target::Scale:
            tr.SetLocalScale(v);
            break;
        case Target::Alpha:
            if (auto* sr = obj.GetComponent<SpriteRenderer>())
                sr->color.a = v.x;
            else if (auto* group = obj.GetComponent<CanvasGroup>())
                group->alpha = v.x;
            else if (auto* label = obj.GetComponent<Label>())
                label->color.a = v.x;
            break;
        case Target::RotateZ:
            tr.SetRotation(v.x);
            break;
    }
}

// One frame of one tween; may run callbacks that cancel or start tweens.
void Step(Running& t, float dt) {
    if (t.delayLeft > 0) {
        t.delayLeft -= dt;
        if (t.delayLeft > 0) return;
        dt = -t.delayLeft;
        t.delayLeft = 0;
    }
    if (!t.started) {
        t.started = true;
        t.from = Read(t);
    }
    t.elapsed += dt;
    const bool finished = t.elapsed >= t.seconds - kFinishSlack;
    Vec3 v = t.to;
    if (!finished) {
        const float k = Evaluate(t.ease, t.elapsed / t.seconds);
        v = t.from + (t.to - t.from) * k;
    }
    Write(t, v);
    if (t.onUpdate) {
        // Held outside the tween while it runs: the callback may cancel this very tween.
        auto onUpdate = std::move(t.onUpdate);
        onUpdate(v.x);
        if (!t.dead && !t.onUpdate) t.onUpdate = std::move(onUpdate);
    }
    if (!t.dead && OwnerGone(t)) Kill(t);
    if (!finished || t.dead) return;
    auto onComplete = std::move(t.onComplete);
    Kill(t);
    if (onComplete) onComplete();
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Running* t = Lookup(id_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Running* t = Lookup(id_)) t->delayLeft = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (Running* t = Lookup(id_)) t->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::SetOnUpdate(std::function<void(float)> onUpdate) {
    if (Running* t = Lookup(id_)) t->onUpdate = std::move(onUpdate);
    return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
    if (Running* t = Lookup(id_)) t->onComplete = std::move(onComplete);
    return *this;
}

TweenHandle Tween::Value(Object* owner, float from, float to, float seconds) {
    Running& t = Make(owner, Target::Value, {to, 0, 0}, seconds);
    t.from = {from, 0, 0};
    return TweenHandle(t.id);
}

TweenHandle Tween::MoveX(Object& obj, float to, float seconds) {
    return TweenHandle(Make(&obj, Target::MoveX, {to, 0, 0}, seconds).id);
}

TweenHandle Tween::MoveY(Object& obj, float to, float seconds) {
    return TweenHandle(Make(&obj, Target::MoveY, {to, 0, 0}, seconds).id);
}

TweenHandle Tween::MoveLocalX(Object& obj, float to, float seconds) {
    return TweenHandle(Make(&obj, Target::MoveLocalX, {to, 0, 0}, seconds).id);
}

TweenHandle Tween::MoveAnchoredX(Object& obj, float to, float seconds) {
    return TweenHandle(Make(&obj, Target::AnchoredX, {to, 0, 0}, seconds).id);
}

TweenHandle Tween::MoveAnchoredY(Object& obj, float to, float seconds) {
    return TweenHandle(Make(&obj, Target::AnchoredY, {to, 0, 0}, seconds).id);
}

TweenHandle Tween::Scale(Object& obj, Vec3 to, float seconds) {
    return TweenHandle(Make(&obj, Target::Scale, to, seconds).id);
}

TweenHandle Tween::Alpha(Object& obj, float to, float seconds) {
    return TweenHandle(Make(&obj, Target::Alpha, {to, 0, 0}, seconds).id);
}

TweenHandle Tween::RotateZ(Object& obj, float toDegrees, float seconds) {
    return TweenHandle(Make(&obj, Target::RotateZ, {toDegrees, 0, 0}, seconds).id);
}

void Tween::Cancel(Object& obj) {
    CancelOwnedBy(obj);
}

void Tween::Cancel(std::uint64_t id) {
    if (Running* t = Lookup(id)) Kill(*t);
    Sweep();
}

void Tween::CancelAll() {
    for (auto& t : R().tweens) Kill(*t);
    Sweep();
}

bool Tween::IsTweening(const Object& obj) {
    for (auto& t : R().tweens)
        if (OwnedBy(*t, obj)) return true;
    return false;
}

int Tween::Count() {
    int n = 0;
    for (auto& t : R().tweens)
        if (!t->dead && !OwnerGone(*t)) ++n;
    return n;
}

void Tween::Advance(float scaledSeconds, float unscaledSeconds) {
    Registry& r = R();
    // Objects a callback destroys stay in memory until the pass is over.
    Lifecycle::DispatchScope scope;
    ++r.advancing;
    // Tweens started by a callback during this pass wait for the next frame.
    const std::size_t count = r.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running* t = r.tweens[i].get();
        if (t->dead) continue;
        if (OwnerGone(*t)) {
            Kill(*t);
            continue;
        }
        Step(*t, t->ignoreTimeScale ? unscaledSeconds : scaledSeconds);
    }
    --r.advancing;
    Sweep();
}

}  // namespace platform
