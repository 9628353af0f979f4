/*
 * Remembers where each live object stood at the last two recorded steps and gives drawing an
 * offset back towards the earlier place. The state is one static shared by all the calls. In a
 * frame, BeginSteps runs before the steps, RecordStep after each of them, and SetBlend before
 * offsets are read.
 */
#include "platform/gfx/motion_smoothing.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace platform {

namespace {

struct Step {
    Vec3 previous;
    Vec3 current;
    std::uint64_t stamp = 0;
};

struct SmoothingState {
    std::unordered_map<std::uint64_t, Step> byObject;  // keyed by Object::id(), never reused
    std::uint64_t stamp = 0;
    float blend = 1;
    bool enabled = true;
};

SmoothingState& State() {
    static SmoothingState s;
    return s;
}

}  // namespace

void MotionSmoothing::RecordStep(const Scene& scene) {
    SmoothingState& s = State();
    ++s.stamp;
    for (Object* o : scene.Objects()) {
        if (o->destroyed()) continue;
        const Vec3 p = o->transform().position();
        // A first sighting sets both places alike, so a new object has no offset until a later
        // step moves it.
        auto [it, added] = s.byObject.try_emplace(o->id(), Step{p, p, s.stamp});
        if (!added) {
            it->second.previous = it->second.current;
            it->second.current = p;
            it->second.stamp = s.stamp;
        }
    }
    // Objects that were not seen this step are gone (destroyed or another scene).
    std::erase_if(s.byObject, [&](const auto& entry) { return entry.second.stamp != s.stamp; });
}

void MotionSmoothing::BeginSteps(const Scene& scene) {
    SmoothingState& s = State();
    if (s.byObject.empty()) return;
    for (Object* o : scene.Objects()) {
        if (o->destroyed()) continue;
        auto it = s.byObject.find(o->id());
        if (it == s.byObject.end()) continue;
        const Vec3 p = o->transform().position();
        // Both ends go to the new place, so the coming step blends only from here on.
        if (!(p == it->second.current)) it->second.previous = it->second.current = p;
    }
}

void MotionSmoothing::SetBlend(float fraction) {
    State().blend = std::clamp(fraction, 0.0f, 1.0f);
}

Vec3 MotionSmoothing::DrawOffset(const Object& obj) {
    const SmoothingState& s = State();
    if (!s.enabled) return {};
    auto it = s.byObject.find(obj.id());
    if (it == s.byObject.end()) return {};
    const Step& step = it->second;
    if (!(obj.transform().position() == step.current)) return {};
    const Vec3 back = step.previous - step.current;
    // Only x and y count towards a jump; a change in depth alone is blended whatever its size.
    if (back.xy().Length() > maxStepDistance) return {};
    // With x going from 0 to 1 and a blend of 0.25, the offset is -0.75 and the object is drawn at
    // 0.25.
    return back * (1 - s.blend);
}

Vec3 MotionSmoothing::DrawPosition(const Object& obj) {
    return obj.transform().position() + DrawOffset(obj);
}

void MotionSmoothing::SetEnabled(bool on) {
    State().enabled = on;
}

void MotionSmoothing::Reset() {
    SmoothingState& s = State();
    s.byObject.clear();
    s.blend = 1;
}

}  // namespace platform
