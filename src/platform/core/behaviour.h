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
    // Reached only by behaviours that have no per-frame work: they are passed over from then on.
    virtual void Update() { noUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    /// A press on this object's collider, and its release over the same object.
    virtual void OnMouseDown() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Which method a timed call runs: the bytes of its member pointer.
    struct CallKey {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const CallKey&) const = default;
    };
    /// Runs the method named by a key on a behaviour of the key's class.
    using CallThunk = void (*)(Behaviour&, const CallKey&);

    /// Calls method after delay seconds of scaled time. Ends with the object.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        ScheduleCall(KeyOf(method), &CallMethod<T>, delay, -1);
    }
    /// Calls method after delay, then every period seconds of scaled time.
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float period) {
        ScheduleCall(KeyOf(method), &CallMethod<T>, delay, period);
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
    // A key and a plain function rather than a closure: an animation's every frame is a timed call.
    template <class M>
    static CallKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(CallKey::bytes));
        CallKey key;
        std::memcpy(key.bytes, &method, sizeof(method));
        return key;
    }
    template <class T>
    static void CallMethod(Behaviour& b, const CallKey& key) {
        void (T::*method)() = nullptr;
        std::memcpy(&method, key.bytes, sizeof(method));
        (static_cast<T&>(b).*method)();
    }
    void ScheduleCall(const CallKey& key, CallThunk call, float delay, float period);
    void CancelCalls(const CallKey& key);
    bool HasCalls(const CallKey& key) const;

    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // OnEnable delivered without a matching OnDisable
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
};

}  // namespace platform
