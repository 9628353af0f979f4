#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace platform {

/// A keyframe: a value at a time into the state, seconds.
struct Keyframe {
    float time = 0;
    float value = 0;
};

/// Values over a state's time, linear between keys and held before the first and after the last.
struct Curve {
    std::vector<Keyframe> keys;
    float Evaluate(float t) const;
};

/// What a state drives while it plays. The setter gets the animator's own object so that
/// copies of an animated template drive their own parts.
struct AnimTrack {
    enum class Property { Scale, Alpha, Custom };
    Property property = Property::Custom;
    Curve curve;
    /// Custom tracks only: applies the value (for example a float on a component).
    std::function<void(Object& self, float value)> apply;

    /// Uniform local scale (x and y) of the animator's object.
    static AnimTrack Scale(Curve c);
    /// Alpha of the object's CanvasGroup, else Image, else Label, else SpriteRenderer colour.
    static AnimTrack Alpha(Curve c);
    static AnimTrack Custom(Curve c, std::function<void(Object&, float)> apply);
};

/// A named state of an animator: a clip of a given length and the tracks it drives.
struct AnimState {
    std::string name;
    /// Seconds.
    float length = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

/// A move from one state to another on a trigger. from "" means from any state; an empty
/// trigger means "when the from state has played its length" (non-looping states only).
struct AnimTransition {
    std::string from;
    std::string trigger;
    std::string to;
};

/// A small state machine of clips on scaled time: the first state plays from the start; a
/// trigger moves to the state its transition names at once (so the current state's length is
/// that of the new state right after SetTrigger). A trigger no transition of the current state
/// takes stays set until a later state takes it or ResetTrigger clears it.
class Animator : public Cloneable<Animator, Behaviour> {
public:
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    /// Multiplies the time step.
    float speed = 1;

    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    /// Jumps to a state by name and plays it from the start; an unknown name logs an error.
    void Play(const std::string& state);
    /// Length in seconds of the state playing now on the given layer (one layer: 0); 0 when none.
    float GetCurrentStateLength(int layer = 0) const;
    /// Name of the state playing now ("" when there are no states).
    const std::string& currentStateName() const;
    /// Seconds played in the current state.
    float stateTime() const { return time_; }

    void Awake() override;
    void Update() override;

    ZARVO_TYPE_NAME(Animator)
    void Describe(FieldWriter& w) const override;

private:
    void Enter(int index);
    void Apply();
    bool TakeTrigger();
    int IndexOf(const std::string& name) const;

    int current_ = -1;
    float time_ = 0;
    std::set<std::string> triggers_;
};

}  // namespace platform
