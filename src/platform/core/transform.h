#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Object;

/// Position, rotation (degrees about z, counter-clockwise) and scale of an object,
/// relative to its parent. World values compose the parents' translation, rotation and scale.
/// Children are kept in order; the transform does not own them (the scene or template does).
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *owner_; }

    /// World position (world units).
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 local) { localPosition_ = local; }

    /// World rotation about z in degrees.
    float rotation() const;
    void SetRotation(float degrees);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }

    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    /// Product of the scales up the parent chain.
    Vec3 lossyScale() const;

    /// Maps a point in this transform's local space to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    /// Re-parents, keeping the world position when worldPositionStays (as the engine's default).
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    /// The i-th child in order; nullptr when out of range.
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Finds a descendant by a "/"-separated path of names ("a/b"); nullptr when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Path of names from the root, "root/child/grandchild".
    std::string Path() const;

private:
    friend class Object;
    void DetachFromParent();

    Object* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace platform
