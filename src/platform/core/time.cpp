/*
 * Turns real frame lengths into scaled time, unscaled time and the fixed steps that are due.
 * BeginFrame advances both clocks and fills an accumulator of whole ticks; TakeFixedStep is then
 * called until it returns false. The state sits in one Clock, so Reset replaces it as a whole.
 */
#include "platform/core/time.h"

#include <algorithm>

#include "platform/core/core_internal.h"

namespace platform {

namespace {

// The step in whole ticks, so that a long run of 1/60 s frames gives exactly 5 steps per 6 frames.
constexpr std::int64_t kFixedStepTicks = kTicksPerSecond / 50;
// A tick rate that 50 does not divide would make the step inexact, so it fails to compile.
static_assert(kFixedStepTicks * 50 == kTicksPerSecond);
// Frames the main loop never drained cannot pile up more than this much scaled time.
constexpr std::int64_t kMaxHeldTicks = kTicksPerSecond;
constexpr int kNoFrameCap = -1;

struct Clock {
    float timeScale = 1;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    long frameCount = 0;
    int targetFrameRate = kNoFrameCap;
    std::int64_t accumulator = 0;  // ticks
    bool inFixedStep = false;
};

Clock& C() {
    static Clock clock;
    return clock;
}

}  // namespace

float Time::timeScale() {
    return C().timeScale;
}

void Time::SetTimeScale(float scale) {
    C().timeScale = std::max(0.0f, scale);
}

float Time::deltaTime() {
    return C().inFixedStep ? fixedDeltaTime : C().deltaTime;
}

float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}

float Time::time() {
    return static_cast<float>(C().time);
}

float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}

long Time::frameCount() {
    return C().frameCount;
}

int Time::targetFrameRate() {
    return C().targetFrameRate;
}

void Time::SetTargetFrameRate(int fps) {
    C().targetFrameRate = fps > 0 ? fps : kNoFrameCap;
}

void Time::BeginFrame(float realSeconds) {
    Clock& c = C();
    const float real = std::max(0.0f, realSeconds);
    // The cap comes before scaling: a 0.5 s frame at scale 2 counts 1/3 s, giving a deltaTime of
    // about 0.667 and 33 fixed steps from an empty accumulator, while unscaled time advances by
    // the full 0.5 s.
    const float counted = std::min(real, maximumDeltaTime);
    c.unscaledDeltaTime = real;
    c.deltaTime = counted * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += real;
    ++c.frameCount;
    c.accumulator =
        std::min(kMaxHeldTicks, c.accumulator + ToTicks(static_cast<double>(counted) * c.timeScale));
    c.inFixedStep = false;
}

bool Time::TakeFixedStep() {
    Clock& c = C();
    if (c.accumulator >= kFixedStepTicks) {
        c.accumulator -= kFixedStepTicks;
        c.inFixedStep = true;
        return true;
    }
    // Running out of steps is also what returns deltaTime() to the frame's value, so a loop
    // stopped early leaves it at fixedDeltaTime until the next BeginFrame.
    c.inFixedStep = false;
    return false;
}

void Time::Reset() {
    C() = Clock{};
}

}  // namespace platform
