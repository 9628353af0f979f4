#pragma once

#include <cstdint>
#include <exception>

#include "platform/core/coroutine.h"

namespace platform {

class Behaviour;

/// Wait this many seconds of scaled time (held while the time scale is 0).
struct WaitForSeconds {
    float seconds;
};
/// Wait until the frame has been drawn (the drawn frame can still be read back).
struct WaitForEndOfFrame {};
/// Wait for the next frame's routine step.
struct WaitForNextFrame {};

/// The return type of a waiting routine: a C++20 coroutine that co_awaits the waits above.
///   platform::Routine Respawn() { co_await platform::WaitForSeconds{1}; ... }
/// A Routine does nothing until given to Behaviour::StartCoroutine, which owns it from then on.
class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, EndOfFrame, NextFrame };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        co::suspend_always await_transform(WaitForSeconds w) {
            wait = WaitKind::Seconds;
            seconds = w.seconds;
            return {};
        }
        co::suspend_always await_transform(WaitForEndOfFrame) {
            wait = WaitKind::EndOfFrame;
            return {};
        }
        co::suspend_always await_transform(WaitForNextFrame) {
            wait = WaitKind::NextFrame;
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_ = nullptr;
};

/// Identifies a started routine for StopCoroutine; 0 is "none".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace platform
