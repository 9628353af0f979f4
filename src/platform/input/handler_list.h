#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/lifecycle.h"

namespace platform {

/// The part of every handler list that forgets owners when the engine destroys them.
class OwnerKeyedList {
public:
    OwnerKeyedList(const OwnerKeyedList&) = delete;
    OwnerKeyedList& operator=(const OwnerKeyedList&) = delete;
    /// Drops the handlers of owner from every handler list (the engine calls it for each
    /// component and object it destroys, so their handlers are never called afterwards).
    static void ForgetOwnerEverywhere(const void* owner);

protected:
    OwnerKeyedList();
    virtual ~OwnerKeyedList();
    virtual void Remove(const void* owner) = 0;
};

/// Handlers keyed by owner (usually a behaviour's this): gestures, the pause and back presses,
/// focus changes and keys all keep their subscribers in one of these. Main thread only.
///   - One handler per owner: adding again replaces it and moves it to the end of the order.
///   - A handler added during a raise is first called by the next raise; a handler removed
///     during a raise is not called again, not even for the event being raised.
///   - When the engine destroys a component or an object, handlers owned by it are dropped.
///   - A raise holds a Lifecycle::DispatchScope: handlers may destroy what they like.
template <class... Args>
class HandlerList : public OwnerKeyedList {
public:
    using Handler = std::function<void(Args...)>;

    HandlerList() = default;
    ~HandlerList() override { Clear(); }

    void Add(const void* owner, Handler handler) {
        Remove(owner);
        entries_.push_back(std::make_shared<Entry>(Entry{owner, std::move(handler)}));
    }
    void Remove(const void* owner) override {
        for (auto& e : entries_)
            if (e->owner == owner) e->live = false;
        std::erase_if(entries_, [](const auto& e) { return !e->live; });
    }
    bool Has(const void* owner) const {
        for (const auto& e : entries_)
            if (e->owner == owner) return true;
        return false;
    }
    bool empty() const { return entries_.empty(); }
    void Clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }

    /// Calls every handler, oldest first.
    void Raise(Args... args) const {
        auto snapshot = entries_;
        Lifecycle::DispatchScope scope;
        for (const auto& e : snapshot) {
            if (!e->live) continue;
            Handler h = e->handler;  // the handler may replace itself while it runs
            h(args...);
        }
    }
    /// Calls only the newest handler (a screen laid over another takes the press first).
    /// Returns whether there was one.
    bool RaiseNewest(Args... args) const {
        if (entries_.empty()) return false;
        Lifecycle::DispatchScope scope;
        Handler h = entries_.back()->handler;
        h(args...);
        return true;
    }

private:
    struct Entry {
        const void* owner;
        Handler handler;
        bool live = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace platform
