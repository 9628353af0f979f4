#include "platform/input/gestures.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/lifecycle.h"

namespace platform {
namespace {

struct Subscription {
    const void* owner;
    Gestures::Handler handler;
    bool live = true;
};

using List = std::vector<std::shared_ptr<Subscription>>;

struct Registry {
    List swipe;
    List tap;
};

Registry& R() {
    static auto* registry = new Registry;
    return *registry;
}

void Remove(List& list, const void* owner) {
    for (auto& s : list)
        if (s->owner == owner) s->live = false;
    std::erase_if(list, [](const auto& s) { return !s->live; });
}

// One handler per owner: subscribing again replaces it, so a behaviour that subscribes on
// every start never hears one swipe twice.
void Add(List& list, const void* owner, Gestures::Handler h) {
    Remove(list, owner);
    list.push_back(std::make_shared<Subscription>(Subscription{owner, std::move(h)}));
}

// Handlers added during the dispatch wait for the next event; a handler removed during it is
// not called again, even for this event (its owner may be gone).
void Raise(const List& list, const Finger& f) {
    List snapshot = list;
    Lifecycle::DispatchScope scope;
    for (const auto& s : snapshot) {
        if (!s->live) continue;
        Gestures::Handler h = s->handler;
        h(f);
    }
}

}  // namespace

void Gestures::OnSwipe(const void* owner, Handler h) {
    Add(R().swipe, owner, std::move(h));
}
void Gestures::OnTap(const void* owner, Handler h) {
    Add(R().tap, owner, std::move(h));
}
void Gestures::RemoveSwipe(const void* owner) {
    Remove(R().swipe, owner);
}
void Gestures::RemoveTap(const void* owner) {
    Remove(R().tap, owner);
}
void Gestures::RaiseSwipe(const Finger& f) {
    Raise(R().swipe, f);
}
void Gestures::RaiseTap(const Finger& f) {
    Raise(R().tap, f);
}

void Gestures::Reset() {
    Registry& r = R();
    for (auto& s : r.swipe) s->live = false;
    for (auto& s : r.tap) s->live = false;
    r.swipe.clear();
    r.tap.clear();
}

}  // namespace platform
