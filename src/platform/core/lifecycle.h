#pragma once

#include <functional>

#include "platform/core/time.h"

namespace platform {

class Object;
class Component;
class Scene;

/// The per-frame steps of the engine core, composed by the main loop in the frame order:
///   Time::BeginFrame(real); RunStarts();
///   while (TakeFixedStep()) { RunFixedUpdates(); physics step; contact callbacks; }
///   RunUpdates(); RunTimers(Time::deltaTime()); tweens; render; RunEndOfFrame(); FinishFrame();
/// Every step calls behaviours in creation order (object order, then component order).
/// Behaviours and objects added while a step runs are safe: they join at the next step.
class Lifecycle {
public:
    /// Start for every active, enabled behaviour that has not started yet.
    static void RunStarts();
    /// True while the fixed-step accumulator holds another 0.02 s step (see Time::TakeFixedStep).
    static bool TakeFixedStep() { return Time::TakeFixedStep(); }
    /// FixedUpdate for every started, active and enabled behaviour (Start runs first for newcomers).
    static void RunFixedUpdates();
    /// Update for every started, active and enabled behaviour (Start runs first for newcomers).
    static void RunUpdates();
    /// Advances the timer clock by scaledSeconds (0 while paused) and runs the timed calls and
    /// WaitForSeconds routines that fall due, by due time then scheduling order; also resumes
    /// WaitForNextFrame routines. Calls and waits made during this step wait for the next one.
    static void RunTimers(float scaledSeconds);
    /// Resumes the routines that waited for the end of the frame before this call.
    static void RunEndOfFrame();
    /// Deferred destroys (in the order asked), then a requested scene load.
    static void FinishFrame();

    /// Seconds on the timer clock: the sum of every RunTimers step so far.
    static double TimerClock();

    /// Engine modules learn here what to let go of. Callbacks run synchronously, after the
    /// behaviours' OnDisable/OnDestroy and before the memory is freed; the reference is valid
    /// only during the call. Each registration returns an id for RemoveHook.
    static int OnObjectDestroyed(std::function<void(Object&)> hook);
    static int OnComponentDestroyed(std::function<void(Component&)> hook);
    /// An object whose activeInHierarchy changed (after its behaviours heard of it).
    static int OnActiveChanged(std::function<void(Object&)> hook);
    /// A scene about to be freed (its objects already had their destroy hooks), and a scene
    /// whose objects have just had Awake/OnEnable.
    static int OnSceneUnloaded(std::function<void(Scene&)> hook);
    static int OnSceneLoaded(std::function<void(Scene&)> hook);
    static void RemoveHook(int id);

    /// Held while other modules call into behaviours (contacts, tweens, gestures): objects
    /// destroyed at once meanwhile stay in memory, unreachable, until the outermost scope ends,
    /// so a callback may destroy anything without invalidating the caller's loop.
    class DispatchScope {
    public:
        DispatchScope();
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
    };

    /// Tests only: drops pending calls, routines and destroys and zeroes the timer clock
    /// (SceneManager::Reset calls it). Hooks stay registered.
    static void Reset();

    /// The core's own operations on objects and behaviours (defined inside src/platform/core).
    struct Core;
};

}  // namespace platform
