#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

class Scene;

/// A named scene object: a transform, a tag, an active flag and the components it owns.
/// Objects are owned by their scene (or by a template); address stays stable until destroyed.
class Object {
public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    /// Active itself and all its parents.
    bool activeInHierarchy() const;
    /// Deactivating calls OnDisable on enabled behaviours below and stops their routines;
    /// activating calls Awake (first time) and OnEnable.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    /// Adds a component. In a running scene its Awake/OnEnable run at once (if active);
    /// while a scene or template is being built they run when the build completes.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// First component of type T (or derived, or implementing T); nullptr when none. Answers
    /// are remembered until the object's components change, so asking every frame is cheap.
    template <class T>
    T* GetComponent() const {
        const void* key = &typeid(T);
        for (const auto& [type, found] : componentCache_)
            if (type == key) return static_cast<T*>(found);
        T* result = nullptr;
        for (auto& c : components_)
            if ((result = dynamic_cast<T*>(c.get()))) break;
        componentCache_.push_back({key, result});
        return result;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        // Most objects hold none of a kind asked for every frame: the remembered answer says so.
        if (!GetComponent<T>()) return out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth-first search of this object and its descendants (active ones unless includeInactive).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (includeInactive || child->object().activeSelf())
                if (auto* t = child->object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Removes and frees a component now (OnDisable/OnDestroy first).
    void RemoveComponent(Component& c);

    /// The scene that owns the object; nullptr for template objects.
    Scene* scene() const { return scene_; }
    /// Creation order within the process; earlier objects have smaller ids.
    std::uint64_t id() const { return id_; }
    bool destroyed() const { return destroyed_; }
    /// Whether o points at an object that exists and is not destroyed (dangling pointers read false).
    static bool IsAlive(const Object* o);

private:
    friend class Scene;
    friend class Template;
    friend class Lifecycle;
    void Attach(std::unique_ptr<Component> c);

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's answers by type (the T* as void*); cleared whenever components_ changes.
    mutable std::vector<std::pair<const void*, void*>> componentCache_;
    Scene* scene_ = nullptr;
    std::uint64_t id_;
    bool active_ = true;
    bool destroyed_ = false;
    bool live_ = false;            // in a built scene: its behaviours run
    bool destroyPending_ = false;  // Destroy requested for the end of the frame
};

// Asked by every frame pass of every behaviour, sound and collider: inline.
inline bool Object::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->object().active_) return false;
    }
    return true;
}

/// Finds an active object of the active scene by name, or by a path "a/b"; nullptr when absent.
Object* Find(const std::string& nameOrPath);
/// Destroys an object and its children at the end of the frame (after this frame's rendering).
void Destroy(Object& obj);
/// Destroys at once: OnDisable/OnDestroy run now and the object is freed before return.
void DestroyImmediate(Object& obj);

}  // namespace platform
