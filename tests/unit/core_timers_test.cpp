/*
 * Checks when delayed calls, repeating calls and coroutines run, in which order, and what ends
 * them. Tests schedule work on a behaviour, then move time on with whole frames or with single
 * Lifecycle passes. Its methods stamp each entry with the frame number, so one list shows order
 * and timing together. A stamp of 0 means that no frame had begun yet, as for a routine's part
 * before its first wait.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_test_util.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

/// A behaviour whose timed calls and routines write "name@frame" into a shared list.
class Timed : public Cloneable<Timed, Behaviour> {
public:
    // Must point at a list before any call or routine runs, as Note writes straight through it.
    std::vector<std::string>* out = nullptr;
    std::function<void(Timed&)> onFire;

    void Fire() {
        Note("fire");
        // Runs a copy, because the hook may destroy this behaviour, and onFire with it, while
        // still executing.
        if (auto h = onFire) h(*this);
    }
    void Tick() { Note("tick"); }
    void Other() { Note("other"); }

    // Writes steps + 1 entries: step0 on starting, each later step after one more wait, then done.
    // Calling it only makes the Routine; StartCoroutine runs the body.
    Routine Countdown(int steps, float seconds) {
        for (int i = 0; i < steps; ++i) {
            Note("step" + std::to_string(i));
            co_await WaitForSeconds{seconds};
        }
        Note("done");
    }
    Routine AtEndOfFrame() {
        Note("before");
        co_await WaitForEndOfFrame{};
        Note("end");
    }
    Routine EveryFrame() {
        for (;;) {
            Note("frame");
            co_await WaitForNextFrame{};
        }
    }
    void Note(const std::string& what) { out->push_back(what + "@" + std::to_string(Time::frameCount())); }

    ZARVO_TYPE_NAME(Timed)
};

class TimersTest : public coretest::CoreTest {
protected:
    Timed& Make(const std::string& name = "t") {
        Timed& t = scene().CreateObject(name).AddComponent<Timed>();
        t.out = &seen;
        return t;
    }
    // SetUp does not empty this, so tests that call SetUp again for each case clear it themselves.
    std::vector<std::string> seen;
};

TEST_F(TimersTest, InvokeFiresAfterScaledDelay) {
    // Frames of 0.02 s: a 0.1 s delay falls due on the fifth frame at scale 1, the tenth at 0.5.
    struct Case {
        float scale;
        float delay;
        const char* expected;
    };
    // At scale 2 a frame adds 0.04 s, so 0.1 s is passed on the third, at 0.12 s. A zero delay
    // still waits for the first frame.
    for (const Case& c : {Case{1, 0.1f, "fire@5"}, Case{0.5f, 0.1f, "fire@10"}, Case{2, 0.1f, "fire@3"},
                          Case{1, 0, "fire@1"}}) {
        SCOPED_TRACE(c.scale);
        SetUp();
        Time::SetTimeScale(c.scale);
        Make().Invoke(&Timed::Fire, c.delay);
        Frames(12);
        EXPECT_THAT(seen, ElementsAre(c.expected));
        seen.clear();
    }
}

TEST_F(TimersTest, TimeScaleZeroHoldsCallsAndRoutines) {
    Timed& t = Make();
    t.Invoke(&Timed::Fire, 0.05f);
    t.StartCoroutine(t.Countdown(2, 0.05f));
    Frames(2);
    Time::SetTimeScale(0);
    Frames(50);
    EXPECT_THAT(seen, ElementsAre("step0@0"));
    Time::SetTimeScale(1);
    Frames(10);
    // Two frames before the pause give 0.04 s and the 50 paused ones nothing, so frame 53 reaches
    // 0.06 s and passes 0.05 s. The next wait counts from that frame, not from the due time: 0.06
    // + 0.05 = 0.11 s, passed on frame 56.
    EXPECT_THAT(seen, ElementsAre("step0@0", "fire@53", "step1@53", "done@56"));
}

TEST_F(TimersTest, InvokeRepeatingKeepsItsPeriodUntilCancelled) {
    Timed& t = Make();
    t.InvokeRepeating(&Timed::Tick, 0.02f, 0.04f);
    t.Invoke(&Timed::Other, 0.1f);
    EXPECT_TRUE(t.IsInvoking(&Timed::Tick));
    EXPECT_FALSE(t.IsInvoking(&Timed::Fire));
    Frames(6);
    // Tick falls due at 0.02, 0.06 and 0.1 s. Other is due at 0.1 s too and is expected ahead of
    // the third tick, although InvokeRepeating was called first.
    EXPECT_THAT(seen, ElementsAre("tick@1", "tick@3", "other@5", "tick@5"));

    // Cancelling one method leaves the others; the empty form cancels all.
    t.Invoke(&Timed::Other, 0.02f);
    t.CancelInvoke(&Timed::Tick);
    EXPECT_FALSE(t.IsInvoking(&Timed::Tick));
    EXPECT_TRUE(t.IsInvoking(&Timed::Other));
    Frames(4);
    EXPECT_THAT(seen, ElementsAre("tick@1", "tick@3", "other@5", "tick@5", "other@7"));
    t.InvokeRepeating(&Timed::Tick, 0, 0.02f);
    t.Invoke(&Timed::Fire, 0.02f);
    t.CancelInvoke();
    EXPECT_FALSE(t.IsInvoking(&Timed::Tick));
    EXPECT_FALSE(t.IsInvoking(&Timed::Fire));
    Frames(4);
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(TimersTest, RepeatingCallsKeepInStepWithFramesOverALongRun) {
    // Inputs: frame rate and period. Expected: a call on every n-th frame for an hour of play.
    struct Case {
        int hz;
        float period;
        int everyFrames;
    };
    for (const Case& c : {Case{50, 0.1f, 5}, Case{60, 0.1f, 6}, Case{30, 1.0f, 30}, Case{120, 0.025f, 3}}) {
        SCOPED_TRACE(c.hz);
        SetUp();
        Timed& t = Make();
        t.InvokeRepeating(&Timed::Tick, c.period, c.period);
        const float frame = 1.0f / static_cast<float>(c.hz);
        const int frames = c.hz * 3600;
        for (int i = 1; i <= frames; ++i) {
            Frame(frame);
            // Checking after every frame catches a call one frame early or late. Sums of 1/60 s
            // miss exact multiples of 0.1 s in floating point, so the timers have to absorb that
            // rounding. At 60 Hz the count is 0 up to frame 5 and 1 from frame 6.
            ASSERT_EQ(seen.size(), static_cast<size_t>(i / c.everyFrames)) << "frame " << i;
        }
        seen.clear();
    }
}

TEST_F(TimersTest, DueCallsRunByDueTimeThenSchedulingOrder) {
    Timed& a = Make("a");
    Timed& b = Make("b");
    b.Invoke(&Timed::Other, 0.03f);
    a.Invoke(&Timed::Tick, 0.01f);
    a.Invoke(&Timed::Fire, 0.03f);
    b.Invoke(&Timed::Fire, 0.01f);
    // One direct pass makes all four calls due without beginning a frame. The 0.01 s pair goes
    // first, a then b; in the 0.03 s pair b leads because it was scheduled first.
    Lifecycle::RunTimers(0.05f);
    EXPECT_THAT(seen, ElementsAre("tick@0", "fire@0", "other@0", "fire@0"));
}

TEST_F(TimersTest, OneShotIsNotInvokingDuringItsOwnCall) {
    Timed& t = Make();
    // Starts true so the test also fails if Fire never runs.
    bool inside = true;
    t.onFire = [&](Timed& self) { inside = self.IsInvoking(&Timed::Fire); };
    t.Invoke(&Timed::Fire, 0);
    Frame();
    EXPECT_FALSE(inside);
}

TEST_F(TimersTest, CallsMadeDuringTimersWaitForTheNextStep) {
    Timed& t = Make();
    // If the same pass took up this new call, the hook would keep that pass going for ever.
    t.onFire = [](Timed& self) { self.Invoke(&Timed::Fire, 0); };
    t.Invoke(&Timed::Fire, 0);
    Frames(3);
    EXPECT_THAT(seen, ElementsAre("fire@1", "fire@2", "fire@3"));
}

TEST_F(TimersTest, CallThatDestroysItsObjectOrCancelsOthersMidDispatch) {
    Timed& a = Make("a");
    Timed& b = Make("b");
    a.Invoke(&Timed::Tick, 0.01f);
    b.Invoke(&Timed::Fire, 0.01f);
    b.Invoke(&Timed::Tick, 0.01f);
    a.Invoke(&Timed::Other, 0.01f);
    // All four calls are due in one pass, and this hook runs second. It removes one pending call
    // by cancelling and another by destroying its owner, so the pass must cope with entries that
    // vanish under it.
    b.onFire = [&](Timed& self) {
        a.CancelInvoke();
        DestroyImmediate(self.object());
    };
    Lifecycle::RunTimers(0.02f);
    EXPECT_THAT(seen, ElementsAre("tick@0", "fire@0"));
    EXPECT_EQ(Find("b"), nullptr);
}

TEST_F(TimersTest, CallsAndRoutinesEndWithTheirObject) {
    Timed& t = Make();
    t.InvokeRepeating(&Timed::Tick, 0.02f, 0.02f);
    t.StartCoroutine(t.Countdown(5, 0.02f));
    Frame();
    Destroy(t.object());
    Frame();
    Frames(5);
    // The second frame's calls still ran: Destroy takes effect after them.
    EXPECT_THAT(seen, ElementsAre("step0@0", "tick@1", "step1@1", "tick@2", "step2@2"));
}

TEST_F(TimersTest, CallsAndRoutinesEndWhenTheSceneUnloads) {
    SceneManager::Register("Run", [this](Scene& s) {
        Timed& t = s.CreateObject("t").AddComponent<Timed>();
        t.out = &seen;
    });
    SceneManager::Register("End", [](Scene& s) { s.CreateObject("e"); });
    SceneManager::LoadScene("Run");
    // LoadScene only requests the change; FinishFrame carries it out, so the object can be found
    // next.
    Lifecycle::FinishFrame();
    Timed& t = *Find("t")->GetComponent<Timed>();
    t.Invoke(&Timed::Fire, 0.1f);
    t.StartCoroutine(t.Countdown(3, 0.1f));
    SceneManager::LoadScene("End");
    Frame();
    // Another 0.4 s, well past the 0.1 s that both were waiting for.
    Frames(20);
    EXPECT_THAT(seen, ElementsAre("step0@0"));
}

TEST_F(TimersTest, RoutinesStopOnDeactivationButCallsGoOn) {
    Timed& t = Make();
    t.StartCoroutine(t.Countdown(5, 0.02f));
    t.InvokeRepeating(&Timed::Tick, 0.04f, 0.04f);
    Frame();
    t.object().SetActive(false);
    Frames(4);
    t.object().SetActive(true);
    Frames(2);
    // Ticks run on frames 2 and 4 while the object is inactive. The routine's step for frame 2 is
    // lost, and activating the object again does not revive it.
    EXPECT_THAT(seen, ElementsAre("step0@0", "step1@1", "tick@2", "tick@4", "tick@6"));

    // A routine cannot start on an inactive object.
    t.object().SetActive(false);
    EXPECT_FALSE(t.StartCoroutine(t.Countdown(1, 0)));
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(TimersTest, StartCoroutineRunsToTheFirstWait) {
    Timed& t = Make();
    t.StartCoroutine(t.Countdown(1, 0.05f));
    EXPECT_THAT(seen, ElementsAre("step0@0"));
    Frames(2);
    EXPECT_THAT(seen, ElementsAre("step0@0"));
    Frame();
    EXPECT_THAT(seen, ElementsAre("step0@0", "done@3"));
}

TEST_F(TimersTest, StopCoroutineStopsOneAndStopAllStopsEvery) {
    Timed& t = Make();
    RoutineHandle first = t.StartCoroutine(t.Countdown(3, 0.02f));
    t.StartCoroutine(t.EveryFrame());
    EXPECT_TRUE(first);
    t.StopCoroutine(first);
    Frames(2);
    EXPECT_THAT(seen, ElementsAre("step0@0", "frame@0", "frame@1", "frame@2"));
    t.StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(TimersTest, EndOfFrameRoutinesResumeAfterTimersEvenWhenPaused) {
    Timed& t = Make();
    t.StartCoroutine(t.AtEndOfFrame());
    // Goes through the frame by hand to show that the timer pass leaves the routine waiting.
    Time::BeginFrame(0.02f);
    Lifecycle::RunTimers(Time::deltaTime());
    EXPECT_THAT(seen, ElementsAre("before@0"));
    Lifecycle::RunEndOfFrame();
    EXPECT_THAT(seen, ElementsAre("before@0", "end@1"));

    Time::SetTimeScale(0);
    t.StartCoroutine(t.AtEndOfFrame());
    Frame();
    EXPECT_THAT(seen, ElementsAre("before@0", "end@1", "before@1", "end@2"));
}

TEST_F(TimersTest, RoutineThatDestroysItsObjectStopsAtItsNextWait) {
    struct Suicide : Cloneable<Suicide, Behaviour> {
        std::vector<std::string>* out = nullptr;
        Routine Run() {
            co_await WaitForSeconds{0.02f};
            out->push_back("destroying");
            DestroyImmediate(object());
            // The coroutine is still executing here and reads out through the destroyed behaviour,
            // whose memory must therefore last until the next wait.
            out->push_back("still running");
            co_await WaitForSeconds{0.02f};
            out->push_back("never");
        }
        ZARVO_TYPE_NAME(Suicide)
    };
    Suicide& s = scene().CreateObject("s").AddComponent<Suicide>();
    s.out = &seen;
    s.StartCoroutine(s.Run());
    Frames(4);
    EXPECT_THAT(seen, ElementsAre("destroying", "still running"));
    EXPECT_EQ(Find("s"), nullptr);
}

TEST_F(TimersTest, TemplateBehavioursScheduleNothing) {
    Template tmpl("x");
    Timed& t = tmpl.root().AddComponent<Timed>();
    t.out = &seen;
    t.Invoke(&Timed::Fire, 0);
    EXPECT_FALSE(t.IsInvoking(&Timed::Fire));
    // The handle is empty and the body never starts, or step0 would be in the list.
    EXPECT_FALSE(t.StartCoroutine(t.Countdown(1, 0)));
    Frames(2);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
