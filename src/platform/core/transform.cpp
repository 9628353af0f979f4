/*
 * Computes world placement from local values by walking the parent chain on each call; no world
 * value is cached, so changing a parent moves its descendants without further work. Local points
 * are scaled, then rotated, then moved, and the inverse undoes this in reverse. SetParent keeps
 * parent_ and children_ in step, refuses cycles and scene mixes, and reports the move to the
 * lifecycle core. Names and child order drive Find, Path and the index methods.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/core_internal.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

Vec3 Rotate(Vec3 p, float degrees) {
    if (degrees == 0) return p;
    const float r = degrees * kDegreesToRadians;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// A zero scale has no inverse; the point collapses onto the origin of that axis.
float SafeDivide(float a, float b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    // With scale 2, rotation 90 and position (5, 0), the local point (1, 0) becomes (2, 0), then
    // (0, 2), then (5, 2) in the parent's space.
    Vec3 p{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    p = Rotate(p, localRotation_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The parents are undone first, from the root down, so that p is in the parent's space before
    // this transform's own steps are reversed.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_, -localRotation_);
    return {SafeDivide(p.x, localScale_.x), SafeDivide(p.y, localScale_.y), SafeDivide(p.z, localScale_.z)};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
    localRotation_ = parent_ ? degrees - parent_->rotation() : degrees;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Walking up from the new parent finds this transform if it is that parent or one of its
    // ancestors; linking then would close a loop, and the recursive world methods would not end.
    for (const Transform* t = parent; t; t = t->parent_) {
        if (t == this) {
            Log::Error("SetParent: " + Path() + " cannot go under its own descendant");
            return;
        }
    }
    if (parent && parent->owner_->scene() != owner_->scene()) {
        Log::Error("SetParent: " + owner_->name + " and " + parent->owner_->name +
                   " live in different scenes");
        return;
    }
    // These are read before detaching, since all four depend on the old parent chain.
    const bool wasActive = owner_->activeInHierarchy();
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Taken from the new parent: world scale 6 under a parent of scale 3 gives local 2, and a
        // zero parent scale gives 0.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                       SafeDivide(worldScale.z, ps.z)};
    }
    Lifecycle::Core::Reparented(*owner_, wasActive);
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

// Takes the first child with each name and does not back up, so "a/b" fails if the first a has no
// b, even when a second a has one. Empty parts are skipped, and a path with no names gives
// nullptr, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* child : at->children_) {
            if (child->owner_->name == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Root objects keep creation order; their index counts earlier roots of the same scene.
        const Scene* scene = owner_->scene();
        if (!scene) return 0;
        int index = 0;
        for (const Object* o : scene->RootObjects()) {
            if (o == owner_) return index;
            ++index;
        }
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Root objects stay in creation order (that order also drives Update), so only children move.
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The range is that of the list without this child: among 3 siblings the largest index is 2,
    // which puts it last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount() - 1);
}

std::string Transform::Path() const {
    return parent_ ? parent_->Path() + "/" + owner_->name : owner_->name;
}

}  // namespace platform
