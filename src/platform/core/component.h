#pragma once

#include <memory>

namespace platform {

class Object;
class Transform;
class FieldWriter;
class Collider2D;
struct Collision2D;
class Behaviour;

/// Something attached to an object. Every component can copy itself for Instantiate.
class Component {
public:
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    /// Whether the component belongs to an object yet (a fresh clone does not).
    bool attached() const { return object_ != nullptr; }
    Transform& transform() const;

    /// A renderer, collider or behaviour that is disabled is skipped by the engine.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    /// A copy of this component's fields, not yet attached to an object.
    virtual std::unique_ptr<Component> clone() const = 0;
    /// Writes the public fields for the scenario runner's dump.
    virtual void Describe(FieldWriter&) const {}
    /// The type name shown in dumps.
    virtual const char* TypeName() const = 0;

protected:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    /// Engine hooks for the enabled flag; behaviours turn them into OnEnable/OnDisable.
    virtual void EnabledChanged() {}

private:
    friend class Object;
    friend class Lifecycle;
    friend class FieldWriter;
    Object* object_ = nullptr;
    // This component as a behaviour (nullptr when it is none), found once when it is attached.
    Behaviour* behaviour_ = nullptr;
    bool enabled_ = true;
    bool destroyed_ = false;
};

/// Gives a component type its clone() and its dump name.
/// class Foo : public Cloneable<Foo, Behaviour> { ... };
template <class Derived, class Base>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform
