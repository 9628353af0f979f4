/*
 * Passes a behaviour's coroutines, delayed calls and enabled changes on to Lifecycle::Core, which
 * does the work.
 */
#include "platform/core/behaviour.h"

#include "platform/core/core_internal.h"

namespace platform {

using Core = Lifecycle::Core;

Behaviour::~Behaviour() {
    Core::Forget(*this);
}

void Behaviour::CancelInvoke() {
    // The null key names no particular call, where CancelCalls passes the address of one.
    Core::CancelCalls(*this, nullptr);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return Core::StartRoutine(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (handle) Core::StopRoutine(*this, handle.id);
}

void Behaviour::StopAllCoroutines() {
    Core::StopRoutines(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return Core::ActiveAndEnabled(*this);
}

// Without an owner, or on an object that is not live or not active in the hierarchy, a change of
// the flag activates and deactivates nothing here.
void Behaviour::EnabledChanged() {
    Object* o = Core::ComponentOwner(*this);
    if (!o || !Core::IsLive(*o) || !o->activeInHierarchy()) return;
    // Stays open until the function returns, so it spans the activation or deactivation below.
    Lifecycle::DispatchScope scope;
    if (enabled())
        Core::Activate(*this);
    else
        Core::Deactivate(*this);
}

void Behaviour::ScheduleCall(const CallKey& key, CallThunk call, float delay, float period) {
    Core::ScheduleCall(*this, key, call, delay, period);
}

void Behaviour::CancelCalls(const CallKey& key) {
    Core::CancelCalls(*this, &key);
}

bool Behaviour::HasCalls(const CallKey& key) const {
    return Core::HasCalls(*this, key);
}

}  // namespace platform
