#include <gtest/gtest.h>

#include "platform/core/lifecycle.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// The clock alone: frames are begun by hand to count the fixed steps each one holds.
class TimeTest : public testsupport::EngineTest {
protected:
    static int StepsThisFrame(float realSeconds) {
        Time::BeginFrame(realSeconds);
        int steps = 0;
        while (Lifecycle::TakeFixedStep()) ++steps;
        return steps;
    }
};

TEST_F(TimeTest, FrameTimeIsCappedThenScaled) {
    struct Case {
        float scale, real, scaled;
    };
    for (const Case& c : {Case{1, 0.02f, 0.02f}, Case{0.5f, 0.02f, 0.01f}, Case{0, 0.02f, 0},
                          Case{1, 2.0f, Time::maximumDeltaTime}, Case{2, 1.0f, 2 * Time::maximumDeltaTime}}) {
        Time::Reset();
        Time::SetTimeScale(c.scale);
        Time::BeginFrame(c.real);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.scaled);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.real);
        EXPECT_FLOAT_EQ(Time::time(), c.scaled);
        EXPECT_FLOAT_EQ(Time::unscaledTime(), c.real);
        EXPECT_EQ(Time::frameCount(), 1);
    }
}

TEST_F(TimeTest, CommonFrameRatesGiveAnExactStepCountPerWindowOverALongRun) {
    // Inputs: frame rate, frames in a window of 0.1 s (or 0.02 s). Expected: steps per window, every window.
    struct Case {
        int hz, framesPerWindow, stepsPerWindow;
    };
    for (const Case& c : {Case{60, 6, 5}, Case{30, 3, 5}, Case{120, 12, 5}, Case{50, 1, 1}, Case{25, 1, 2}}) {
        SCOPED_TRACE(c.hz);
        Time::Reset();
        const float frame = 1.0f / static_cast<float>(c.hz);
        const int windows = 200000 / c.framesPerWindow;
        for (int window = 0; window < windows; ++window) {
            int steps = 0;
            for (int i = 0; i < c.framesPerWindow; ++i) steps += StepsThisFrame(frame);
            ASSERT_EQ(steps, c.stepsPerWindow) << "window " << window;
        }
    }
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    // Half speed at 50 Hz: one step every second frame.
    Time::SetTimeScale(0.5f);
    int steps = 0;
    for (int i = 0; i < 100; ++i) steps += StepsThisFrame(0.02f);
    EXPECT_EQ(steps, 50);

    // Paused: none, and the time held before the pause is still there afterwards.
    Time::Reset();
    StepsThisFrame(0.01f);
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(StepsThisFrame(0.02f), 0);
    Time::SetTimeScale(1);
    EXPECT_EQ(StepsThisFrame(0.01f), 1);

    // A long stall counts as a third of a second: 16 steps, the rest carried over.
    Time::Reset();
    EXPECT_EQ(StepsThisFrame(5.0f), 16);
    EXPECT_EQ(StepsThisFrame(0.007f), 1);
}

TEST_F(TimeTest, DeltaTimeReadsTheFixedStepDuringSteps) {
    Time::BeginFrame(0.05f);
    ASSERT_TRUE(Lifecycle::TakeFixedStep());
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime);
    ASSERT_TRUE(Lifecycle::TakeFixedStep());
    ASSERT_FALSE(Lifecycle::TakeFixedStep());
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

TEST_F(TimeTest, ScaleAndFrameRateSettings) {
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Time::targetFrameRate(), -1);
    Time::SetTargetFrameRate(30);
    EXPECT_EQ(Time::targetFrameRate(), 30);
    Time::SetTargetFrameRate(0);
    EXPECT_EQ(Time::targetFrameRate(), -1);
}

}  // namespace
