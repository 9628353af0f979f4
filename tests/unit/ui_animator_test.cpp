/*
 * Checks that an Animator moves between its states on triggers and on the end of a clip, and that
 * each state's tracks write scale, alpha or a custom value. The tests set states and transitions,
 * call Awake, fire triggers and step simulated frames, then read back the state name and the
 * driven values. Most share one mask animator, whose closing state also writes to a list held by
 * the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "ui_test_util.h"

namespace platform {
namespace {

class UiAnimatorTest : public uitest::UiTest {
protected:
    // A circle mask: "idle" holds it shut, "start" opens it over 1 s, "reverse" closes it over 1.5 s.
    Animator& MakeMask() {
        Object& o = Widget("circlemask", 0, 0, 1920, 1080);
        auto& a = o.AddComponent<Animator>();
        // Track keys are {time, value} pairs, so "open" grows by 10 per second and "close" shrinks
        // from 10 to 0 over 1.5 s.
        a.states = {
            {"idle", 1, true, {AnimTrack::Scale({{{0, 0}}})}},
            {"open", 1, false, {AnimTrack::Scale({{{0, 0}, {1, 10}}})}},
            {"opened", 1, true, {AnimTrack::Scale({{{0, 10}}})}},
            {"close",
             1.5f,
             false,
             {AnimTrack::Scale({{{0, 10}, {1.5f, 0}}}),
              AnimTrack::Custom({{{0, 0}, {1.5f, 3}}}, [this](Object&, float v) { custom.push_back(v); })}},
        };
        // "open" passes to "opened" without a SetTrigger call, and "reverse" is taken from "idle"
        // as well as from "open".
        a.transitions = {{"idle", "start", "open"}, {"open", "", "opened"}, {"", "reverse", "close"}};
        // Comes after the states are filled in; the tests then find "idle", the first one listed,
        // current.
        a.Awake();
        return a;
    }
    // Whole frames of at most a quarter second (the clock caps long frames).
    void Step(Animator&, float seconds) {
        constexpr float kFrame = 0.25f;
        // A step of 0.3 runs frames of 0.25 and 0.05. The small threshold keeps a rounding
        // remainder from adding a frame.
        for (; seconds > 1e-6f; seconds -= kFrame) Frame(std::min(seconds, kFrame));
    }
    float Scale(Animator& a) { return a.transform().localScale().x; }
    std::vector<float> custom;
};

TEST_F(UiAnimatorTest, ATriggerChangesStateAtOnceAndTheLengthIsThatOfTheNewState) {
    Animator& a = MakeMask();
    EXPECT_EQ(a.currentStateName(), "idle");
    a.SetTrigger("start");
    EXPECT_EQ(a.currentStateName(), "open");
    EXPECT_FLOAT_EQ(a.GetCurrentStateLength(), 1);
    a.SetTrigger("reverse");
    EXPECT_EQ(a.currentStateName(), "close");
    EXPECT_FLOAT_EQ(a.GetCurrentStateLength(), 1.5f);
}

// Inputs: time after "start". Expected: the mask's scale along the open curve, then held by
// the state it leads on to.
TEST_F(UiAnimatorTest, AStateDrivesItsPropertyOverTimeAndLeadsOnWhenDone) {
    Animator& a = MakeMask();
    a.SetTrigger("start");
    struct {
        float step, scale;
        const char* state;
    } const steps[] = {{0.25f, 2.5f, "open"},
                       {0.25f, 5, "open"},
                       {0.25f, 7.5f, "open"},
                       {0.3f, 10, "opened"},
                       {0.2f, 10, "opened"}};
    // Steps add up: the fourth ends at 1.05 s, just past the 1 s clip.
    for (const auto& s : steps) {
        Step(a, s.step);
        EXPECT_NEAR(Scale(a), s.scale, 1e-4);
        EXPECT_EQ(a.currentStateName(), s.state);
    }
}

TEST_F(UiAnimatorTest, CustomTracksSetAValueThroughTheirSetter) {
    Animator& a = MakeMask();
    a.SetTrigger("reverse");
    // No frame has run yet, so entering the state must itself have called the setter with the
    // first key.
    ASSERT_FALSE(custom.empty());
    EXPECT_FLOAT_EQ(custom.back(), 0);
    // Half of 1.5 s: the custom value is halfway from 0 to 3, the scale halfway from 10 to 0.
    Step(a, 0.75f);
    EXPECT_NEAR(custom.back(), 1.5f, 1e-4);
    EXPECT_NEAR(Scale(a), 5, 1e-4);
    Step(a, 0.75f);
    EXPECT_NEAR(custom.back(), 3, 1e-4);
    Step(a, 0.5f);
    EXPECT_NEAR(custom.back(), 3, 1e-4);
    EXPECT_NEAR(Scale(a), 0, 1e-4);
}

TEST_F(UiAnimatorTest, ATriggerTheStateCannotTakeWaitsForAStateThatCan) {
    Animator& a = MakeMask();
    a.transitions = {{"idle", "start", "open"}, {"open", "", "opened"}, {"opened", "reverse", "close"}};
    a.SetTrigger("start");
    a.SetTrigger("reverse");  // "open" has no way out on "reverse"
    EXPECT_EQ(a.currentStateName(), "open");
    // "open" ends at 1 s, and the waiting "reverse" then carries "opened" on to "close".
    Step(a, 1.1f);
    EXPECT_EQ(a.currentStateName(), "close");
}

TEST_F(UiAnimatorTest, ScaledTimeDrivesTheClip) {
    Animator& a = MakeMask();
    a.SetTrigger("start");
    Time::SetTimeScale(0);
    Step(a, 0.5f);
    EXPECT_NEAR(Scale(a), 0, 1e-4);
    Time::SetTimeScale(1);
    // The paused half second counts for nothing, so the scale is 5 here, not 10.
    Step(a, 0.5f);
    EXPECT_NEAR(Scale(a), 5, 1e-4);
}

TEST_F(UiAnimatorTest, AnAlphaTrackFadesTheCanvasGroup) {
    Object& o = Widget("fader", 0, 0, 10, 10);
    auto& group = o.AddComponent<CanvasGroup>();
    auto& a = o.AddComponent<Animator>();
    a.states = {{"fade", 2, false, {AnimTrack::Alpha({{{0, 1}, {2, 0}}})}}};
    a.Awake();
    // A quarter of the 2 s fade leaves alpha at 0.75; no trigger is needed to start the first
    // state.
    Step(a, 0.5f);
    EXPECT_NEAR(group.alpha, 0.75f, 1e-4);
}

}  // namespace
}  // namespace platform
