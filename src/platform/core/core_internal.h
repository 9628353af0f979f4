#pragma once

// Internals shared by the core's .cpp files; not for use outside src/platform/core.

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/lifecycle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace platform {

/// Scaled time is counted in whole ticks of 1/3,600,000 s: every common frame rate (24, 25, 30,
/// 50, 60, 72, 90, 120, 144, 240 Hz) and the 0.02 s step are exact multiples, so float frame
/// times summed over hours neither gain nor lose a step or a due call.
constexpr std::int64_t kTicksPerSecond = 3'600'000;
inline std::int64_t ToTicks(double seconds) {
    return std::llround(seconds * static_cast<double>(kTicksPerSecond));
}

struct TimedCall {
    std::uint64_t seq = 0;
    Behaviour* owner = nullptr;
    Behaviour::CallKey key;
    Behaviour::CallThunk call = nullptr;
    std::int64_t due = 0;      // ticks on the timer clock
    std::int64_t period = -1;  // ticks; < 0: once
    std::uint64_t stamp = 0;   // timer pass in which it was (re)scheduled
    bool cancelled = false;
};

struct RunningRoutine {
    std::uint64_t id = 0;
    std::uint64_t seq = 0;
    Behaviour* owner = nullptr;
    Routine::Handle handle = nullptr;
    Routine::WaitKind wait = Routine::WaitKind::None;
    std::int64_t due = 0;     // ticks on the timer clock
    std::uint64_t stamp = 0;  // timer or end-of-frame pass in which the wait began
    bool running = false;
    bool dead = false;
};

template <class F>
struct Hook {
    int id;
    std::function<F> fn;
};

/// All core state, in one place that is never destroyed: objects freed during process exit
/// may still reach the scheduler.
struct CoreState {
    std::vector<std::unique_ptr<TimedCall>> calls;
    std::vector<std::unique_ptr<RunningRoutine>> routines;
    std::uint64_t nextSeq = 1;
    std::uint64_t nextRoutineId = 1;
    std::int64_t clock = 0;  // ticks
    std::uint64_t timerPass = 0;
    std::uint64_t endPass = 0;
    int schedulerDepth = 0;

    bool startsPending = false;  // some behaviour woke or was enabled since the last Start pass

    int dispatchDepth = 0;
    std::vector<std::unique_ptr<Object>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<Object*> pendingDestroys;

    std::unordered_set<const Object*> liveObjects;
    std::unordered_set<const Component*> liveComponents;  // attached and not destroyed
    std::uint64_t nextObjectId = 1;
    // Grows whenever a scene gains or loses an object or component, so per-frame lists built
    // from the scene (its behaviours) are rebuilt only after a change.
    std::uint64_t structureGeneration = 1;
    std::uint64_t behavioursGeneration = 0;
    const Scene* behavioursScene = nullptr;
    // Shared with the passes walking it: a pass keeps its list even if the scene changes meanwhile.
    std::shared_ptr<const std::vector<Behaviour*>> sceneBehaviours;

    int nextHookId = 1;
    std::vector<Hook<void(Object&)>> objectDestroyed;
    std::vector<Hook<void(Component&)>> componentDestroyed;
    std::vector<Hook<void(Object&)>> activeChanged;
    std::vector<Hook<void(Scene&)>> sceneUnloaded;
    std::vector<Hook<void(Scene&)>> sceneLoaded;

    SceneLoadTimes loadTimes;
    bool timingStarts = false;  // from a load to the end of the new scene's first frame

    std::map<std::string, SceneBuilder> builders;
    std::unique_ptr<Scene> activeScene;
    std::optional<std::string> pendingLoad;
};

CoreState& State();

/// Engine-side operations on objects, behaviours and scenes (friend of the core classes).
struct Lifecycle::Core {
    static bool IsLive(const Object& o) { return o.live_ && !o.destroyed_; }
    static bool& Live(Object& o) { return o.live_; }
    static bool IsLiveScene(const Scene& s) { return s.live_; }
    static bool& Destroyed(Object& o) { return o.destroyed_; }
    static bool& DestroyPending(Object& o) { return o.destroyPending_; }
    static bool Awoken(const Behaviour& b) { return b.awoken_; }
    static bool ActiveAndEnabled(const Behaviour& b);
    static bool& Active(Object& o) { return o.active_; }
    static Scene*& SceneOf(Object& o) { return o.scene_; }
    static bool ComponentDestroyed(const Component& c) { return c.destroyed_; }
    /// Marks a component as gone for good: the engine skips it and dumps read it as null.
    static void MarkDestroyed(Component& c) {
        c.destroyed_ = true;
        State().liveComponents.erase(&c);
        ++State().structureGeneration;
    }
    static void Attached(Component& c, Object& o) {
        c.object_ = &o;
        c.behaviour_ = dynamic_cast<Behaviour*>(&c);
        o.componentCache_.clear();
        State().liveComponents.insert(&c);
        ++State().structureGeneration;
    }
    static void ComponentsChanged(Object& o) {
        o.componentCache_.clear();
        ++State().structureGeneration;
    }
    static void StructureChanged() { ++State().structureGeneration; }
    static bool IsAliveComponent(const Component* c) { return c && State().liveComponents.count(c) != 0; }
    static Object* ComponentOwner(const Component& c) { return c.object_; }
    /// The component as a behaviour, or nullptr; only for attached components.
    static Behaviour* AsBehaviour(const Component& c) { return c.behaviour_; }
    static std::vector<std::unique_ptr<Component>>& Components(Object& o) { return o.components_; }
    static std::vector<std::unique_ptr<Object>>& Objects(Scene& s) { return s.objects_; }
    static std::vector<std::unique_ptr<Object>>& Objects(Template& t) { return t.objects_; }
    static Object*& Root(Template& t) { return t.root_; }

    /// Awake (first time) then OnEnable, if the behaviour's object is live and active.
    static void Activate(Behaviour& b);
    /// OnDisable if OnEnable was delivered.
    static void Deactivate(Behaviour& b);
    /// Awake/OnEnable for every behaviour of these objects, in order (build and Instantiate).
    static void AwakeObjects(const std::vector<Object*>& objects);
    /// Objects' active flag changed: deliver OnEnable/OnDisable below it.
    static void ActiveInHierarchyChanged(Object& root, bool nowActive);
    static void SetActive(Object& o, bool active);
    /// Re-parenting may change activeInHierarchy below the object.
    static void Reparented(Object& o, bool wasActive);

    static void DestroyObject(Object& o);
    static void DestroyComponent(Component& c);
    static void RequestDestroy(Object& o);
    static void RunPendingDestroys();
    static void UnloadScene(Scene& s);

    static void ScheduleCall(Behaviour& b, const Behaviour::CallKey& key, Behaviour::CallThunk call,
                             float delay, float period);
    static void CancelCalls(Behaviour& b, const Behaviour::CallKey* key);
    static bool HasCalls(const Behaviour& b, const Behaviour::CallKey& key);
    static RoutineHandle StartRoutine(Behaviour& b, Routine routine);
    static void StopRoutine(Behaviour& b, std::uint64_t id);
    static void StopRoutines(Behaviour& b);
    /// Drops everything scheduled for b (its destructor or its destruction).
    static void Forget(Behaviour& b);

    static std::vector<Behaviour*> BehavioursOf(Object& o);
    /// Every behaviour of the active scene, object order then component order.
    static std::shared_ptr<const std::vector<Behaviour*>> SceneBehaviours();
    static bool Gone(Behaviour& b) { return b.destroyed_ || !b.object_ || b.object_->destroyed_; }

    /// Puts an object's memory aside while a dispatch runs, or frees it now.
    static void Bury(std::unique_ptr<Object> o);
    static void Bury(std::unique_ptr<Component> c);

    static void NotifyObjectDestroyed(Object& o);
    static void NotifyComponentDestroyed(Component& c);
    static void NotifyActiveChanged(Object& o);
    static void NotifySceneUnloaded(Scene& s);
    static void NotifySceneLoaded(Scene& s);
};

}  // namespace platform
