/*
 * Takes objects and behaviours through their callbacks, runs timed calls and routines, and frees
 * what was destroyed. The frame steps run inside a DispatchScope, so memory buried by a callback
 * stays readable until the outermost scope ends and the passes can still test the pointers they
 * hold. Calls and routines share one tick clock and one sequence counter, which together fix their
 * order. Scheduler entries are only flagged while a pass runs and are erased once no
 * SchedulerGuard is left. FinishFrame carries out requested destroys before it applies a pending
 * scene load.
 */
#include "platform/core/lifecycle.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/core_internal.h"
#include "platform/core/log.h"

namespace platform {

using Core = Lifecycle::Core;

namespace {

// Orders scheduler entries by due tick, then by sequence number: at an equal due tick, seq 7 goes
// before seq 9. A null b means no candidate yet, so a wins.
template <class A, class B>
bool Earlier(const A& a, std::int64_t aDue, const B* b, std::int64_t bDue) {
    return !b || aDue < bDue || (aDue == bDue && a.seq < b->seq);
}
// Objects made by OnDestroy while a scene unloads are destroyed in further rounds, this many at most.
constexpr int kMaxUnloadRounds = 8;
// Destroys asked for by OnDestroy at the end of the frame are honoured for this many rounds.
constexpr int kMaxDestroyRounds = 64;

template <class H, class... A>
void CallHooks(const std::vector<H>& hooks, A&... args) {
    // A hook may add or remove hooks while it runs.
    const std::vector<H> copy = hooks;  // NOLINT(performance-unnecessary-copy-initialization)
    // A hook removed during this walk still runs this time, and one added waits for the next
    // notification.
    for (const auto& h : copy) h.fn(args...);
}

// Passes hold raw pointers to entries while callbacks run, so erasing waits until the outermost
// guard has gone.
void CompactScheduler() {
    auto& st = State();
    if (st.schedulerDepth != 0) return;
    std::erase_if(st.calls, [](const auto& c) { return c->cancelled; });
    std::erase_if(st.routines, [](const auto& r) { return r->dead; });
}

// Destroys the coroutine frame, so it must not be called while that routine is executing.
void Kill(RunningRoutine& r) {
    if (r.handle) r.handle.destroy();
    r.handle = nullptr;
    r.dead = true;
    r.owner = nullptr;
}

// Runs a routine to its next wait, then files that wait for RunTimers or RunEndOfFrame. A stop
// that arrives while running is true only sets dead; the frame is destroyed here once control is
// back.
void Resume(RunningRoutine& r) {
    auto& st = State();
    r.running = true;
    r.handle.resume();
    r.running = false;
    if (r.dead || r.handle.done()) {
        Kill(r);
        return;
    }
    const auto& promise = r.handle.promise();
    r.wait = promise.wait;
    // A new number at each wait keeps routines with the same due tick in the order in which they
    // began waiting.
    r.seq = st.nextSeq++;
    switch (r.wait) {
        case Routine::WaitKind::Seconds:
            // Counted from the clock of the current pass, not from the previous due tick: a 0.1 s
            // wait due at 360,000 but resumed at clock 400,000 is next due at 760,000.
            r.due = st.clock + ToTicks(std::max(0.0f, promise.seconds));
            r.stamp = st.timerPass;
            break;
        case Routine::WaitKind::EndOfFrame:
            r.stamp = st.endPass;
            break;
        case Routine::WaitKind::NextFrame:
        case Routine::WaitKind::None:
            r.wait = Routine::WaitKind::NextFrame;
            // Already due, so only the stamp holds it back until the next timer pass, even if the
            // clock does not advance.
            r.due = st.clock;
            r.stamp = st.timerPass;
            break;
    }
}

struct SchedulerGuard {
    SchedulerGuard() { ++State().schedulerDepth; }
    ~SchedulerGuard() {
        --State().schedulerDepth;
        CompactScheduler();
    }
};

void Collect(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform().children()) Collect(child->object(), out);
}

// OnDisable, then OnDestroy, then the engine hooks, for a set of objects leaving the game.
void Retire(const std::vector<Object*>& objects) {
    auto& st = State();
    // The whole set is marked before the first callback, so no callback can start new calls or
    // routines on any of these objects.
    for (Object* o : objects) Core::Destroyed(*o) = true;
    Core::StructureChanged();
    // These objects are about to be buried, so no request may keep a pointer to them.
    std::erase_if(st.pendingDestroys, [](Object* p) { return p->destroyed(); });
    for (Object* o : objects) {
        for (Behaviour* b : Core::BehavioursOf(*o)) {
            Core::Deactivate(*b);
            Core::StopRoutines(*b);
        }
    }
    // Begins only when the whole set has been through OnDisable. A behaviour that never woke gets
    // no OnDestroy.
    for (Object* o : objects) {
        for (Behaviour* b : Core::BehavioursOf(*o))
            if (Core::Awoken(*b)) b->OnDestroy();
    }
    for (Object* o : objects) {
        for (const auto& c : o->components()) {
            if (Core::ComponentDestroyed(*c)) continue;
            Core::MarkDestroyed(*c);
            Core::NotifyComponentDestroyed(*c);
        }
    }
    for (Object* o : objects) Core::NotifyObjectDestroyed(*o);
    // Goes through components() because BehavioursOf skips components marked destroyed, as these
    // now are.
    for (Object* o : objects) {
        for (const auto& c : o->components())
            if (auto* b = Core::AsBehaviour(*c)) Core::Forget(*b);
    }
}

}  // namespace

CoreState& State() {
    // Never freed: objects destroyed while the process exits still reach it.
    static CoreState* state = new CoreState;
    return *state;
}

Lifecycle::DispatchScope::DispatchScope() {
    ++State().dispatchDepth;
}

Lifecycle::DispatchScope::~DispatchScope() {
    auto& st = State();
    if (--st.dispatchDepth != 0) return;
    while (!st.deadObjects.empty() || !st.deadComponents.empty()) {
        // Moved out first, because a destructor may bury more or close a nested scope that works
        // on the same lists; the loop then takes what was added. Components go first, while an
        // object buried beside them still exists.
        auto objects = std::move(st.deadObjects);
        auto components = std::move(st.deadComponents);
        st.deadObjects.clear();
        st.deadComponents.clear();
        components.clear();
        objects.clear();
    }
}

void Core::Bury(std::unique_ptr<Object> o) {
    auto& st = State();
    if (st.dispatchDepth > 0)
        st.deadObjects.push_back(std::move(o));
    else
        o.reset();
}

void Core::Bury(std::unique_ptr<Component> c) {
    auto& st = State();
    if (st.dispatchDepth > 0)
        st.deadComponents.push_back(std::move(c));
    else
        c.reset();
}

// Returns a snapshot, so callbacks may add or remove components while the caller walks it. An
// entry may be destroyed meanwhile, but the caller's dispatch scope keeps it readable.
std::vector<Behaviour*> Core::BehavioursOf(Object& o) {
    std::vector<Behaviour*> out;
    for (const auto& c : o.components_) {
        if (c->destroyed_) continue;
        if (auto* b = AsBehaviour(*c)) out.push_back(b);
    }
    return out;
}

// Reuses the list while both scene and generation match. Disabled and inactive behaviours are in
// it too; the passes filter them as they go.
std::shared_ptr<const std::vector<Behaviour*>> Core::SceneBehaviours() {
    auto& st = State();
    const Scene& scene = SceneManager::ActiveScene();
    if (st.sceneBehaviours && st.behavioursScene == &scene &&
        st.behavioursGeneration == st.structureGeneration)
        return st.sceneBehaviours;
    // Rebuilt only after objects or components came or went, not every step.
    auto out = std::make_shared<std::vector<Behaviour*>>();
    out->reserve(st.sceneBehaviours ? st.sceneBehaviours->size() : 0);
    for (const auto& o : scene.objects_) {
        if (o->destroyed_) continue;
        for (const auto& c : o->components_) {
            if (c->destroyed_) continue;
            if (auto* b = AsBehaviour(*c)) out->push_back(b);
        }
    }
    st.sceneBehaviours = std::move(out);
    st.behavioursScene = &scene;
    st.behavioursGeneration = st.structureGeneration;
    return st.sceneBehaviours;
}

bool Core::ActiveAndEnabled(const Behaviour& b) {
    return b.enabled() && b.object_ && IsLive(*b.object_) && b.object_->activeInHierarchy();
}

// Awake needs only an active object, so a disabled behaviour gets it too, but not OnEnable.
void Core::Activate(Behaviour& b) {
    if (Gone(b) || !IsLive(*b.object_) || !b.object_->activeInHierarchy()) return;
    if (!b.awoken_) {
        // Set before the call, so a nested activation from within Awake does not wake it twice.
        b.awoken_ = true;
        b.Awake();
    }
    // Awake may have destroyed, disabled or deactivated the behaviour, or already led to OnEnable,
    // so all of this is tested again.
    if (Gone(b) || !b.enabled() || b.enableSent_ || !b.object_->activeInHierarchy()) return;
    b.enableSent_ = true;
    if (!b.started_) State().startsPending = true;
    b.OnEnable();
}

void Core::Deactivate(Behaviour& b) {
    if (!b.enableSent_) return;
    // Cleared first, so a nested deactivation from within OnDisable does not deliver it again.
    b.enableSent_ = false;
    b.OnDisable();
}

void Core::AwakeObjects(const std::vector<Object*>& objects) {
    DispatchScope scope;
    for (Object* o : objects) {
        // A callback of an earlier object may destroy or deactivate a later one, so each is tested
        // when its turn comes.
        if (!IsLive(*o) || !o->activeInHierarchy()) continue;
        for (Behaviour* b : BehavioursOf(*o)) Activate(*b);
    }
}

// The subtree is listed before any callback runs. A child whose own flag is off is left out with
// everything below it, since its state in the hierarchy does not change.
void Core::ActiveInHierarchyChanged(Object& root, bool nowActive) {
    DispatchScope scope;
    std::vector<Object*> changed;
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        changed.push_back(o);
        const auto& children = o->transform().children();
        // Pushed in reverse so that the first child is popped first: a root with children A and B,
        // where A has a child C, gives root, A, C, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->object().active_) stack.push_back(&(*it)->object());
    }
    for (Object* o : changed) {
        // An earlier callback may have destroyed this object or switched it back.
        if (!IsLive(*o) || o->activeInHierarchy() != nowActive) continue;
        for (Behaviour* b : BehavioursOf(*o)) {
            if (nowActive) {
                Activate(*b);
            } else {
                Deactivate(*b);
                // Only routines end here; timed calls stay scheduled and still run while the
                // object is inactive.
                StopRoutines(*b);
            }
        }
        NotifyActiveChanged(*o);
    }
}

void Core::SetActive(Object& o, bool active) {
    if (o.active_ == active) return;
    const bool before = o.activeInHierarchy();
    o.active_ = active;
    // Under an inactive parent the flag changes but the state in the hierarchy does not, so no
    // callbacks follow.
    if (IsLive(o) && before != o.activeInHierarchy()) ActiveInHierarchyChanged(o, !before);
}

// The caller must read wasActive before it changes the parent; here only the new state can be
// seen.
void Core::Reparented(Object& o, bool wasActive) {
    if (IsLive(o) && wasActive != o.activeInHierarchy()) ActiveInHierarchyChanged(o, !wasActive);
}

void Core::DestroyObject(Object& o) {
    if (o.destroyed_) return;
    if (!o.scene_) {
        Log::Error("DestroyImmediate: " + o.name + " belongs to a template, not a scene");
        return;
    }
    DispatchScope scope;
    std::vector<Object*> subtree;
    Collect(o, subtree);
    Retire(subtree);
    // Children that callbacks attached meanwhile go too, so no child outlives its parent.
    for (Object* x : subtree) {
        // A copy, because each nested destroy detaches its child from the original list.
        const std::vector<Transform*> children = x->transform().children();
        for (Transform* child : children)
            if (!child->object().destroyed_) DestroyObject(child->object());
    }
    o.transform_.SetParent(nullptr, false);
    auto& list = o.scene_->objects_;
    // Takes every destroyed object of the scene, not just this subtree, so a nested destroy can
    // bury the outer call's objects; the open scope keeps them valid for that caller.
    for (auto& owned : list)
        if (owned->destroyed_) Bury(std::move(owned));
    std::erase(list, nullptr);
    StructureChanged();
}

void Core::DestroyComponent(Component& c) {
    if (c.destroyed_) return;
    DispatchScope scope;
    Object* o = c.object_;
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (b) {
        Deactivate(*b);
        StopRoutines(*b);
        if (b->awoken_) b->OnDestroy();
    }
    MarkDestroyed(c);
    NotifyComponentDestroyed(c);
    // Comes after OnDestroy, so timed calls scheduled there are dropped as well.
    if (b) Forget(*b);
    auto& list = o->components_;
    for (auto& owned : list)
        if (owned.get() == &c) Bury(std::move(owned));
    std::erase(list, nullptr);
    ComponentsChanged(*o);
}

void Core::RequestDestroy(Object& o) {
    // The pending flag keeps a second request for the same object out of the list.
    if (o.destroyed_ || o.destroyPending_) return;
    if (!o.scene_) {
        Log::Error("Destroy: " + o.name + " belongs to a template, not a scene");
        return;
    }
    o.destroyPending_ = true;
    State().pendingDestroys.push_back(&o);
}

void Core::RunPendingDestroys() {
    auto& st = State();
    DispatchScope scope;
    // Requests made by callbacks gather in the emptied list for the next round; those left after
    // the last round stay there for the next call.
    for (int round = 0; round < kMaxDestroyRounds && !st.pendingDestroys.empty(); ++round) {
        const std::vector<Object*> batch = std::move(st.pendingDestroys);
        st.pendingDestroys.clear();
        // If a parent and its child are both in the batch, destroying the parent takes the child
        // too, and the child is skipped when its turn comes.
        for (Object* o : batch)
            if (!o->destroyed_) DestroyObject(*o);
    }
}

void Core::UnloadScene(Scene& s) {
    DispatchScope scope;
    for (int round = 0; round < kMaxUnloadRounds; ++round) {
        const std::vector<Object*> objects = s.Objects();
        if (objects.empty()) break;
        Retire(objects);
    }
    NotifySceneUnloaded(s);
    // Objects still left after the last round are buried without further callbacks.
    for (auto& owned : s.objects_) {
        owned->destroyed_ = true;
        Bury(std::move(owned));
    }
    s.objects_.clear();
    StructureChanged();
}

void Core::ScheduleCall(Behaviour& b, const Behaviour::CallKey& key, Behaviour::CallThunk call, float delay,
                        float period) {
    auto& st = State();
    if (Gone(b) || !b.object_->scene_) {
        Log::Warning("Invoke ignored: " + std::string(b.TypeName()) + " is not on a scene object");
        return;
    }
    auto t = std::make_unique<TimedCall>();
    t->seq = st.nextSeq++;
    t->owner = &b;
    t->key = key;
    t->call = call;
    t->due = st.clock + ToTicks(std::max(0.0f, delay));
    t->period = period < 0 ? -1 : ToTicks(period);
    // Keeps a call scheduled during a timer pass out of that pass: made in pass 5 with no delay,
    // it runs in pass 6 at the earliest.
    t->stamp = st.timerPass;
    st.calls.push_back(std::move(t));
}

// Only flags entries, since RunTimers may be using the list. A null key matches every call of the
// behaviour.
void Core::CancelCalls(Behaviour& b, const Behaviour::CallKey* key) {
    for (auto& t : State().calls)
        if (t->owner == &b && (!key || t->key == *key)) t->cancelled = true;
}

// A one-shot call is flagged before it runs, so its own method no longer finds it pending, while a
// repeating call still does.
bool Core::HasCalls(const Behaviour& b, const Behaviour::CallKey& key) {
    for (const auto& t : State().calls)
        if (!t->cancelled && t->owner == &b && t->key == key) return true;
    return false;
}

// Takes over the coroutine frame, so a refusal has to destroy it. The routine runs to its first
// wait before this returns and may even have finished, in which case the returned id matches
// nothing.
RoutineHandle Core::StartRoutine(Behaviour& b, Routine routine) {
    auto& st = State();
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (Gone(b) || !IsLive(*b.object_) || !b.object_->activeInHierarchy()) {
        Log::Warning("StartCoroutine ignored: " + std::string(b.TypeName()) +
                     " is not on an active scene object");
        h.destroy();
        return {};
    }
    auto r = std::make_unique<RunningRoutine>();
    r->id = st.nextRoutineId++;
    r->owner = &b;
    r->handle = h;
    RunningRoutine& ref = *r;
    const RoutineHandle handle{r->id};
    st.routines.push_back(std::move(r));
    DispatchScope scope;
    // Keeps the entry behind ref from being erased by nested scheduler work before Resume is done
    // with it.
    SchedulerGuard guard;
    Resume(ref);
    return handle;
}

void Core::StopRoutine(Behaviour& b, std::uint64_t id) {
    for (auto& r : State().routines) {
        if (r->dead || r->owner != &b || r->id != id) continue;
        // A routine that stops itself cannot be destroyed while it executes: it goes on to its
        // next wait, where Resume ends it.
        if (r->running)
            r->dead = true;
        else
            Kill(*r);
    }
}

void Core::StopRoutines(Behaviour& b) {
    for (auto& r : State().routines) {
        if (r->dead || r->owner != &b) continue;
        if (r->running)
            r->dead = true;
        else
            Kill(*r);
    }
}

// Clears the owner too, so an entry not yet erased cannot be taken for one of a new behaviour at
// the same address.
void Core::Forget(Behaviour& b) {
    CancelCalls(b, nullptr);
    StopRoutines(b);
    for (auto& t : State().calls)
        if (t->owner == &b) t->owner = nullptr;
    for (auto& r : State().routines)
        if (r->owner == &b) r->owner = nullptr;
}

void Core::NotifyObjectDestroyed(Object& o) {
    CallHooks(State().objectDestroyed, o);
}
void Core::NotifyComponentDestroyed(Component& c) {
    CallHooks(State().componentDestroyed, c);
}
void Core::NotifyActiveChanged(Object& o) {
    CallHooks(State().activeChanged, o);
}
void Core::NotifySceneUnloaded(Scene& s) {
    CallHooks(State().sceneUnloaded, s);
}
void Core::NotifySceneLoaded(Scene& s) {
    CallHooks(State().sceneLoaded, s);
}

void Lifecycle::RunStarts() {
    auto& st = State();
    if (!st.startsPending) return;
    // Cleared before the walk, so a Start that enables another behaviour sets it again and the
    // next call looks once more.
    st.startsPending = false;
    const bool timed = st.timingStarts;
    const auto began = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    {
        DispatchScope scope;
        const auto behaviours = Core::SceneBehaviours();
        for (Behaviour* b : *behaviours) {
            if (Core::Gone(*b) || !b->awoken_ || b->started_ || !Core::ActiveAndEnabled(*b)) continue;
            b->started_ = true;
            b->Start();
        }
    }
    if (timed)
        st.loadTimes.startMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

// RunStarts is called here as well as in RunUpdates, so Start precedes whichever comes first. The
// base method sets noFixedUpdate_, so an override that calls it gets no further fixed updates.
void Lifecycle::RunFixedUpdates() {
    DispatchScope scope;
    RunStarts();
    const auto behaviours = Core::SceneBehaviours();
    for (Behaviour* b : *behaviours)
        if (!b->noFixedUpdate_ && !Core::Gone(*b) && b->started_ && Core::ActiveAndEnabled(*b))
            b->FixedUpdate();
}

void Lifecycle::RunUpdates() {
    DispatchScope scope;
    RunStarts();
    // Fetched after RunStarts, so it includes behaviours that a Start created; those have not
    // started themselves and are passed over until a later pass.
    const auto behaviours = Core::SceneBehaviours();
    for (Behaviour* b : *behaviours)
        if (!b->noUpdate_ && !Core::Gone(*b) && b->started_ && Core::ActiveAndEnabled(*b)) b->Update();
}

// Advances the clock once, then runs whatever is due, earliest first. With a 0.25 s frame from
// clock 0, a call repeating every 0.1 s from 0.1 s runs for ticks 360,000 and 720,000; the next,
// 1,080,000, lies past 900,000 and waits. Both runs see the clock at 900,000.
void Lifecycle::RunTimers(float scaledSeconds) {
    auto& st = State();
    DispatchScope scope;
    SchedulerGuard guard;
    if (scaledSeconds > 0) st.clock += ToTicks(scaledSeconds);
    // Grows even when the clock stands still, so next-frame waits and zero delays go on at zero
    // scaled time.
    ++st.timerPass;
    const std::int64_t now = st.clock;
    // Searches anew for each entry, because the one just run may have scheduled, cancelled or
    // ended others.
    for (;;) {
        TimedCall* call = nullptr;
        std::int64_t callDue = 0;
        for (auto& t : st.calls) {
            if (t->cancelled || t->stamp >= st.timerPass) continue;
            const std::int64_t due = t->due;
            if (due > now || !Earlier(*t, due, call, callDue)) continue;
            call = t.get();
            callDue = due;
        }
        RunningRoutine* routine = nullptr;
        std::int64_t routineDue = 0;
        for (auto& r : st.routines) {
            if (r->dead || r->running || r->stamp >= st.timerPass) continue;
            if (r->wait != Routine::WaitKind::NextFrame && r->wait != Routine::WaitKind::Seconds) continue;
            const std::int64_t due = r->due;
            if (due > now || !Earlier(*r, due, routine, routineDue)) continue;
            routine = r.get();
            routineDue = due;
        }
        if (!call && !routine) break;
        const bool callFirst = call && Earlier(*call, callDue, routine, routineDue);
        if (callFirst) {
            if (call->period < 0) {
                call->cancelled = true;
            } else if (call->period > 0) {
                // Stepping from the old due tick avoids drift and lets a late call catch up within
                // the same pass.
                call->due += call->period;
            } else {
                // Without the new stamp a zero period would stay due and this loop would not end.
                call->due = st.clock;
                call->stamp = st.timerPass;
            }
            call->seq = st.nextSeq++;
            // The entry is already updated at this point, so the method can cancel its own
            // repetition.
            call->call(*call->owner, call->key);
        } else {
            Resume(*routine);
        }
    }
}

// Order is by sequence number alone, since these waits have no due tick. A routine that waits for
// the end of the frame again gets the current stamp and stays out until the next pass.
void Lifecycle::RunEndOfFrame() {
    auto& st = State();
    DispatchScope scope;
    SchedulerGuard guard;
    ++st.endPass;
    for (;;) {
        RunningRoutine* next = nullptr;
        for (auto& r : st.routines) {
            if (r->dead || r->running || r->wait != Routine::WaitKind::EndOfFrame || r->stamp >= st.endPass)
                continue;
            if (!next || r->seq < next->seq) next = r.get();
        }
        if (!next) break;
        Resume(*next);
    }
}

void Lifecycle::FinishFrame() {
    // A scene's first frame ends here: later Start passes are not part of its load.
    State().timingStarts = false;
    DispatchScope scope;
    // Done before the load, so objects are destroyed while the scene they belong to is still in
    // place.
    Core::RunPendingDestroys();
    SceneManager::ApplyPendingLoad();
}

double Lifecycle::TimerClock() {
    return static_cast<double>(State().clock) / kTicksPerSecond;
}

namespace {

template <class H, class F>
int AddHook(std::vector<H>& hooks, F fn) {
    // One counter serves all the hook lists, which lets RemoveHook find a hook by its id alone.
    const int id = State().nextHookId++;
    hooks.push_back({id, std::move(fn)});
    return id;
}

}  // namespace

int Lifecycle::OnObjectDestroyed(std::function<void(Object&)> hook) {
    return AddHook(State().objectDestroyed, std::move(hook));
}
int Lifecycle::OnComponentDestroyed(std::function<void(Component&)> hook) {
    return AddHook(State().componentDestroyed, std::move(hook));
}
int Lifecycle::OnActiveChanged(std::function<void(Object&)> hook) {
    return AddHook(State().activeChanged, std::move(hook));
}
int Lifecycle::OnSceneUnloaded(std::function<void(Scene&)> hook) {
    return AddHook(State().sceneUnloaded, std::move(hook));
}
int Lifecycle::OnSceneLoaded(std::function<void(Scene&)> hook) {
    return AddHook(State().sceneLoaded, std::move(hook));
}

void Lifecycle::RemoveHook(int id) {
    auto& st = State();
    auto drop = [id](auto& hooks) { std::erase_if(hooks, [id](const auto& h) { return h.id == id; }); };
    drop(st.objectDestroyed);
    drop(st.componentDestroyed);
    drop(st.activeChanged);
    drop(st.sceneUnloaded);
    drop(st.sceneLoaded);
}

void Lifecycle::Reset() {
    auto& st = State();
    // A routine that is executing cannot be destroyed, so it is left to go on.
    for (auto& r : st.routines)
        if (!r->running) Kill(*r);
    for (auto& t : st.calls) t->cancelled = true;
    CompactScheduler();
    // With the flag cleared, an object that was waiting to be destroyed can be requested again
    // later.
    for (Object* o : st.pendingDestroys) Core::DestroyPending(*o) = false;
    st.pendingDestroys.clear();
    st.clock = 0;
}

}  // namespace platform
