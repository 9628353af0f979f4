#pragma once

#include <cstring>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace platform {

struct Finger;

/// A component with game logic. The engine calls the virtual entry points at fixed
/// moments of the frame (see the frame order in the design notes):
///   Awake once when first active; OnEnable/OnDisable on each enable change;
///   Start before the first Update; FixedUpdate every 0.02 s of scaled time;
///   contact callbacks after each physics step; OnDestroy before the object is freed.
class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    /// A press on this object's collider, and its release over the same object.
    virtual void OnMouseDown() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Calls method after delay seconds of scaled time. Ends with the object.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        ScheduleCall(KeyOf(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1);
    }
    /// Calls method after delay, then every period seconds of scaled time.
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float period) {
        ScheduleCall(KeyOf(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, period);
    }
    /// Cancels every pending call of one method of this behaviour.
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelCalls(KeyOf(method));
    }
    /// Cancels every pending timed call of this behaviour.
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return HasCalls(KeyOf(method));
    }

    /// Runs a routine until its first wait; it resumes on scaled time (WaitForSeconds)
    /// or after rendering (WaitForEndOfFrame). It stops when the object is deactivated
    /// or destroyed, or when the scene unloads.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    /// Whether the behaviour is enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Ends this behaviour's timed calls and routines.
    ~Behaviour() override;

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}

private:
    friend class Lifecycle;
    void EnabledChanged() override;
    template <class M>
    static std::string KeyOf(M method) {
        std::string key(sizeof(method), '\0');
        std::memcpy(key.data(), &method, sizeof(method));
        return key;
    }
    void ScheduleCall(std::string key, std::function<void()> call, float delay, float period);
    void CancelCalls(const std::string& key);
    bool HasCalls(const std::string& key) const;

    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // OnEnable delivered without a matching OnDisable
};

}  // namespace platform
