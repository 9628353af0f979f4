/*
 * Follows each finger from Down to Up and queues the swipes and taps it makes until TakeEvents
 * collects them. Track looks for a swipe on moves and on the release; Up then decides whether the
 * press was a tap, and the last tap is remembered so that the next Down can continue its count.
 * Times are compared across calls, so they must come from one clock.
 */
#include "platform/input/gesture_recognizer.h"

#include <algorithm>
#include <utility>

namespace platform {

GestureRecognizer::Press* GestureRecognizer::Find(int id) {
    for (Press& p : presses_)
        if (p.finger.id == id) return &p;
    return nullptr;
}

void GestureRecognizer::Down(int id, Vec2 screen, float seconds) {
    // An id that is already down is released first, which keeps ids unique in presses_, as Find
    // expects.
    if (Find(id)) Up(id, screen, seconds);
    Press p;
    p.finger.id = id;
    p.finger.isActive = true;
    p.finger.position = p.finger.startPosition = screen;
    p.downSeconds = seconds;
    if (lastTap_ && seconds - lastTap_->upSeconds <= kMultiTapIntervalSeconds &&
        (screen - lastTap_->position).Length() <= kMultiTapMaxDistanceDp * dpiScale_) {
        // Marks the tap as already raised, so Up only carries its count forward.
        p.counted = true;
        p.finger.tapCount = lastTap_->count + 1;
        events_.push_back({GestureEvent::Kind::Tap, Gestures::MakeTap(id, screen, p.finger.tapCount, true)});
    }
    presses_.push_back(p);
}

void GestureRecognizer::Track(Press& p, Vec2 screen, float seconds, bool active) {
    p.finger.position = screen;
    Vec2 travel = screen - p.finger.startPosition;
    // The furthest distance is kept, so a finger that wanders off and returns to its start is
    // still no tap.
    p.maxTravelPx = std::max(p.maxTravelPx, travel.Length());
    if (p.swiped || p.tooSlowForSwipe) return;
    // Time is tested before distance: a first long move arriving 0.6 s after the press rules the
    // swipe out for good.
    if (seconds - p.downSeconds > kSwipeMaxSeconds) {
        p.tooSlowForSwipe = true;
        return;
    }
    if (travel.Length() < kSwipeMinDistanceDp * dpiScale_) return;
    p.swiped = true;
    events_.push_back({GestureEvent::Kind::Swipe,
                       Gestures::MakeSwipe(p.finger.id, p.finger.startPosition, screen, dpiScale_, active)});
}

void GestureRecognizer::Move(int id, Vec2 screen, float seconds) {
    if (Press* p = Find(id)) Track(*p, screen, seconds, true);
}

void GestureRecognizer::Up(int id, Vec2 screen, float seconds) {
    Press* found = Find(id);
    if (!found) return;
    Track(*found, screen, seconds, false);
    // Copied because the erase below invalidates the pointer.
    Press p = *found;
    std::erase_if(presses_, [&](const Press& q) { return q.finger.id == id; });
    bool isTap = !p.swiped && seconds - p.downSeconds <= kTapMaxPressSeconds &&
                 p.maxTravelPx <= kTapMaxMovementDp * dpiScale_;
    // A successive tap raised on Down is not taken back when the press turns out long or swiped;
    // only the count ends.
    if (!isTap) {
        lastTap_.reset();
        return;
    }
    int count = p.counted ? p.finger.tapCount : 1;
    if (!p.counted) events_.push_back({GestureEvent::Kind::Tap, Gestures::MakeTap(id, screen, 1, false)});
    lastTap_ = LastTap{screen, seconds, count};
}

void GestureRecognizer::Cancel() {
    // Events already queued stay, and TakeEvents still returns them.
    presses_.clear();
    lastTap_.reset();
}

std::vector<GestureEvent> GestureRecognizer::TakeEvents() {
    return std::exchange(events_, {});
}

std::vector<Finger> GestureRecognizer::fingers() const {
    std::vector<Finger> out;
    for (const Press& p : presses_) out.push_back(p.finger);
    return out;
}

}  // namespace platform
