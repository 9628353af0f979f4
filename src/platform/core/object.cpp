/*
 * Enters each object in a shared live set on construction and takes it out on destruction, so a
 * pointer can be checked without reading through it. Activation and destruction are passed on to
 * Lifecycle::Core. Find asks the active scene.
 */
#include "platform/core/object.h"

#include "platform/core/core_internal.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {

Object::Object(std::string name_) : name(std::move(name_)), transform_(*this), id_(State().nextObjectId++) {
    State().liveObjects.insert(this);
}

Object::~Object() {
    // Components go first, while the object they point at is still whole.
    for (const auto& c : components_) State().liveComponents.erase(c.get());
    components_.clear();
    componentCache_.clear();
    ++State().structureGeneration;
    State().liveObjects.erase(this);
    transform_.DetachFromParent();
    // Children are not freed here; they become roots, so none keeps a pointer to this transform.
    for (Transform* child : transform_.children_) child->parent_ = nullptr;
    transform_.children_.clear();
}

// The set lookup comes before the read of destroyed_, so a dangling pointer is not dereferenced.
bool Object::IsAlive(const Object* o) {
    return o && State().liveObjects.count(o) != 0 && !o->destroyed_;
}

void Object::SetActive(bool active) {
    Lifecycle::Core::SetActive(*this, active);
}

void Object::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    Lifecycle::Core::Attached(ref, *this);
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(&ref);
        b && Lifecycle::Core::IsLive(*this) && activeInHierarchy()) {
        // The scope keeps this object in memory should a callback destroy it at once.
        Lifecycle::DispatchScope scope;
        Lifecycle::Core::Activate(*b);
    }
}

void Object::RemoveComponent(Component& c) {
    if (c.object_ != this) return;
    Lifecycle::Core::DestroyComponent(c);
}

Transform& Component::transform() const {
    return object_->transform();
}

void Component::SetEnabled(bool on) {
    // Setting the same value again does not call EnabledChanged.
    if (enabled_ == on) return;
    enabled_ = on;
    EnabledChanged();
}

Object* Find(const std::string& nameOrPath) {
    return SceneManager::ActiveScene().Find(nameOrPath);
}

void Destroy(Object& obj) {
    Lifecycle::Core::RequestDestroy(obj);
}

void DestroyImmediate(Object& obj) {
    Lifecycle::Core::DestroyObject(obj);
}

}  // namespace platform
