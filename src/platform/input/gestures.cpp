/*
 * Keeps the swipe and tap subscribers in one registry and builds the Finger values passed to them.
 * Gestures made without touch start at the screen centre, go through the same MakeSwipe and
 * MakeTap as real ones, and are then raised to the matching list. Directions and travel use x
 * right and y up throughout.
 */
#include "platform/input/gestures.h"

#include <cmath>

#include "platform/gfx/camera.h"
#include "platform/input/handler_list.h"

namespace platform {
namespace {

struct Registry {
    HandlerList<const Finger&> swipe;
    HandlerList<const Finger&> tap;
};

Registry& R() {
    // Made on first use and never freed, so it can be used during static initialisation and at
    // exit alike.
    static auto* registry = new Registry;
    return *registry;
}

Vec2 ScreenCentre() {
    return {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
}

}  // namespace

// The larger axis wins and its sign picks the side: (30, -40) is Down, (-50, 20) is Left.
SwipeDirection DirectionOf(Vec2 travel) {
    const float ax = std::fabs(travel.x), ay = std::fabs(travel.y);
    if (ax == 0 && ay == 0) return SwipeDirection::None;
    // A swipe at exactly 45 degrees counts as vertical: changing lane is the game's main gesture.
    if (ay >= ax) return travel.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    return travel.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
}

Vec2 UnitOf(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::Up:
            return {0, 1};
        case SwipeDirection::Down:
            return {0, -1};
        case SwipeDirection::Left:
            return {-1, 0};
        case SwipeDirection::Right:
            return {1, 0};
        case SwipeDirection::None:
            break;
    }
    // None gives a zero vector, so Swipe(SwipeDirection::None) still raises a swipe, one with no
    // travel.
    return {};
}

void Gestures::OnSwipe(const void* owner, Handler h) {
    R().swipe.Add(owner, std::move(h));
}
void Gestures::OnTap(const void* owner, Handler h) {
    R().tap.Add(owner, std::move(h));
}
void Gestures::RemoveSwipe(const void* owner) {
    R().swipe.Remove(owner);
}
void Gestures::RemoveTap(const void* owner) {
    R().tap.Remove(owner);
}
bool Gestures::HasSwipeHandlers() {
    return !R().swipe.empty();
}

Finger Gestures::MakeSwipe(int id, Vec2 start, Vec2 end, float dpiScale, bool active) {
    Finger f;
    f.id = id;
    f.isActive = active;
    f.startPosition = start;
    f.position = end;
    // Pixels become dp here: 300 pixels at a scale of 3 give 100. dpiScale must not be zero.
    f.swipeScaledDelta = (end - start) * (1 / dpiScale);
    return f;
}

Finger Gestures::MakeTap(int id, Vec2 at, int tapCount, bool active) {
    Finger f;
    f.id = id;
    f.isActive = active;
    f.startPosition = f.position = at;
    f.tapCount = tapCount;
    return f;
}

// Goes straight to the subscribers, so the recogniser's distance and time limits do not apply and
// a delta of any length is raised.
void Gestures::Swipe(Vec2 scaledDelta) {
    const Vec2 from = ScreenCentre();
    const float dpi = Screen::dpiScale();
    // The delta is scaled to pixels for the end position, and MakeSwipe divides it back. At a
    // scale of 2, (0, 200) ends 400 pixels above the centre while handlers still read a scaled
    // delta of 200.
    RaiseSwipe(MakeSwipe(0, from, from + scaledDelta * dpi, dpi, true));
}

Vec2 Gestures::MadeSwipeDelta(SwipeDirection direction) {
    return UnitOf(direction) * kMadeSwipeDp;
}

void Gestures::Swipe(SwipeDirection direction) {
    Swipe(MadeSwipeDelta(direction));
}

void Gestures::Tap(int tapCount) {
    RaiseTap(MakeTap(0, ScreenCentre(), tapCount, tapCount > 1));
}

void Gestures::RaiseSwipe(const Finger& f) {
    R().swipe.Raise(f);
}
void Gestures::RaiseTap(const Finger& f) {
    R().tap.Raise(f);
}

// Drops the subscribers of both lists but keeps the registry itself, so handlers can be added
// again afterwards.
void Gestures::Reset() {
    R().swipe.Clear();
    R().tap.Clear();
}

}  // namespace platform
