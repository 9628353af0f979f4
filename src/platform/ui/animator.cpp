/*
 * Plays keyframed clips on an object and moves between them on triggers or when a clip ends.
 * Update advances the time in the current state, and Apply samples each track's curve at that time
 * and writes the value to the object. Every change of state goes through Enter, which restarts the
 * time, applies the new state at once and then calls TakeTrigger, so one call can run through
 * several states. Until a state is entered current_ is -1, and Apply must not run then, because it
 * indexes states unchecked.
 */
#include "platform/ui/animator.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"

namespace platform {

namespace {

// Only the first component found is written; an object with none of the four is left unchanged.
void SetAlpha(Object& obj, float a) {
    if (auto* group = obj.GetComponent<CanvasGroup>())
        group->alpha = a;
    else if (auto* image = obj.GetComponent<UiImage>())
        image->color.a = a;
    else if (auto* label = obj.GetComponent<Label>())
        label->color.a = a;
    else if (auto* sprite = obj.GetComponent<SpriteRenderer>())
        sprite->color.a = a;
}

void SetScale(Object& obj, float s) {
    Vec3 old = obj.transform().localScale();
    obj.transform().SetLocalScale({s, s, old.z});
}

}  // namespace

// Keys must be in ascending time order, since the first key at or after t ends the search. With
// keys (0, 0) and (0.5, 1), t = 0.25 gives 0 + 1 * 0.25 / 0.5 = 0.5. Two keys at one time make a
// jump: the earlier value holds at that instant, the later one just after it.
float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
        }
    }
    return keys.back().value;
}

AnimTrack AnimTrack::Scale(Curve c) {
    return {Property::Scale, std::move(c), nullptr};
}
AnimTrack AnimTrack::Alpha(Curve c) {
    return {Property::Alpha, std::move(c), nullptr};
}
AnimTrack AnimTrack::Custom(Curve c, std::function<void(Object&, float)> apply) {
    return {Property::Custom, std::move(c), std::move(apply)};
}

int Animator::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A state already entered through SetTrigger or Play keeps running and is not restarted here.
void Animator::Awake() {
    if (current_ < 0 && !states.empty()) Enter(0);
}

void Animator::Enter(int index) {
    current_ = index;
    time_ = 0;
    Apply();
    // A trigger set earlier may lead on from the new state at once.
    TakeTrigger();
}

// Transitions are tried in list order and the first that fits wins. One whose target is unknown is
// logged and passed over, and its trigger stays set.
bool Animator::TakeTrigger() {
    if (current_ < 0) return false;
    const std::string& from = states[current_].name;
    for (const auto& t : transitions) {
        if (t.trigger.empty() || !triggers_.count(t.trigger)) continue;
        if (!t.from.empty() && t.from != from) continue;
        int to = IndexOf(t.to);
        if (to < 0) {
            Log::ErrorOnce("Animator on \"" + object().name + "\": no state \"" + t.to + "\"");
            continue;
        }
        // Erased before Enter, which calls back into this method: a transition from any state
        // would otherwise take the same trigger again without end.
        triggers_.erase(t.trigger);
        Enter(to);
        return true;
    }
    return false;
}

void Animator::SetTrigger(const std::string& trigger) {
    triggers_.insert(trigger);
    // Before Awake the first state is entered here, so the trigger is tested against that state
    // now.
    if (current_ < 0 && !states.empty()) Enter(0);
    TakeTrigger();
}

void Animator::ResetTrigger(const std::string& trigger) {
    triggers_.erase(trigger);
}

void Animator::Play(const std::string& state) {
    int i = IndexOf(state);
    if (i < 0) {
        Log::ErrorOnce("Animator on \"" + object().name + "\": no state \"" + state + "\"");
        return;
    }
    Enter(i);
}

float Animator::GetCurrentStateLength(int layer) const {
    if (layer != 0 || current_ < 0) return 0;
    return states[current_].length;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ < 0 ? none : states[current_].name;
}

// Tracks run in list order, so of two that drive the same property the later one wins.
void Animator::Apply() {
    const AnimState& s = states[current_];
    for (const auto& track : s.tracks) {
        float v = track.curve.Evaluate(time_);
        switch (track.property) {
            case AnimTrack::Property::Scale:
                SetScale(object(), v);
                break;
            case AnimTrack::Property::Alpha:
                SetAlpha(object(), v);
                break;
            case AnimTrack::Property::Custom:
                if (track.apply) track.apply(object(), v);
                break;
        }
    }
}

void Animator::Update() {
    if (current_ < 0) return;
    const AnimState& s = states[current_];
    // Tells the frame that reaches the end from later ones, which only hold the last values.
    float before = time_;
    time_ += Time::deltaTime() * speed;
    // The remainder is carried into the next round: at length 1, a time of 1.2 becomes 0.2. A zero
    // length would never finish the subtraction, so it takes the other branch.
    if (s.loop && s.length > 0) {
        while (time_ >= s.length) time_ -= s.length;
    } else if (time_ >= s.length) {
        // Clamped and applied before any move, so the end values land exactly even when the step
        // overshoots.
        time_ = s.length;
        Apply();
        if (before < s.length)
            for (const auto& t : transitions)
                if (t.trigger.empty() && t.from == s.name) {
                    // The first match decides; with an unknown target the state stays held at its
                    // end.
                    if (int to = IndexOf(t.to); to >= 0) Enter(to);
                    return;
                }
        return;
    }
    Apply();
}

void Animator::Describe(FieldWriter& w) const {
    w.Field("state", currentStateName());
    w.Field("stateTime", time_);
    w.Field("speed", speed);
}

}  // namespace platform
