#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/gesture_recognizer.h"
#include "platform/input/gestures.h"

using namespace platform;

namespace {

// One step of a scripted finger track.
struct Touch {
    enum Kind { Down, Move, Up } kind;
    float seconds;
    float x;
    float y;
    int finger = 0;
};

// What a test expects of one event: "swipe" with its scaled delta, or "tap" with its count;
// and whether the finger was active.
struct Want {
    std::string kind;
    float dx = 0;
    float dy = 0;
    int tapCount = 0;
    bool active = true;
};

std::string Describe(const GestureEvent& e) {
    if (e.kind == GestureEvent::Kind::Swipe)
        return "swipe(" + std::to_string(e.finger.swipeScaledDelta.x) + ", " +
               std::to_string(e.finger.swipeScaledDelta.y) + (e.finger.isActive ? ", active)" : ", lifted)");
    return "tap(" + std::to_string(e.finger.tapCount) + (e.finger.isActive ? ", active)" : ", lifted)");
}

std::vector<GestureEvent> Play(const std::vector<Touch>& track, float dpiScale) {
    GestureRecognizer r(dpiScale);
    std::vector<GestureEvent> out;
    for (const Touch& t : track) {
        if (t.kind == Touch::Down) r.Down(t.finger, {t.x, t.y}, t.seconds);
        if (t.kind == Touch::Move) r.Move(t.finger, {t.x, t.y}, t.seconds);
        if (t.kind == Touch::Up) r.Up(t.finger, {t.x, t.y}, t.seconds);
        for (const GestureEvent& e : r.TakeEvents()) out.push_back(e);
    }
    return out;
}

// A quick press and release at (x, y) starting at time t.
std::vector<Touch> TapAt(float t, float x = 500, float y = 500) {
    return {{Touch::Down, t, x, y}, {Touch::Up, t + 0.08f, x + 2, y}};
}

std::vector<Touch> Join(std::initializer_list<std::vector<Touch>> parts) {
    std::vector<Touch> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Inputs: scripted finger tracks in screen pixels and seconds. Expected: the swipes and taps the
// recogniser raises, in order, with scaled deltas in dp, tap counts and the finger's active flag.
TEST(InputGestures, FingerTracksMakeSwipesAndCountedTaps) {
    struct Case {
        const char* what;
        float dpiScale;
        std::vector<Touch> track;
        std::vector<Want> want;
    };
    const Case cases[] = {
        // Swipes in the four directions, raised on the move that crosses 40 dp, finger down.
        {"swipe up",
         1,
         {{Touch::Down, 0, 500, 500},
          {Touch::Move, 0.05f, 500, 530},
          {Touch::Move, 0.1f, 502, 560},
          {Touch::Move, 0.15f, 503, 600},
          {Touch::Up, 0.2f, 503, 620}},
         {{"swipe", 2, 60}}},
        {"swipe down",
         1,
         {{Touch::Down, 0, 500, 500}, {Touch::Move, 0.1f, 498, 450}, {Touch::Up, 0.2f, 498, 400}},
         {{"swipe", -2, -50}}},
        {"swipe left",
         1,
         {{Touch::Down, 0, 500, 500}, {Touch::Move, 0.1f, 430, 505}, {Touch::Up, 0.15f, 400, 505}},
         {{"swipe", -70, 5}}},
        {"swipe right",
         1,
         {{Touch::Down, 0, 500, 500}, {Touch::Move, 0.1f, 545, 500}, {Touch::Up, 0.15f, 600, 500}},
         {{"swipe", 45, 0}}},
        // On a dense screen the same 60 pixels are only 30 dp: no swipe; 120 pixels are 60 dp.
        {"short on a dense screen",
         2,
         {{Touch::Down, 0, 500, 500}, {Touch::Move, 0.1f, 500, 560}, {Touch::Up, 0.15f, 500, 560}},
         {}},
        {"scaled on a dense screen",
         2,
         {{Touch::Down, 0, 500, 500}, {Touch::Move, 0.1f, 500, 620}, {Touch::Up, 0.15f, 500, 620}},
         {{"swipe", 0, 60}}},
        // A slow drag: far, but only after the swipe time has run out. No swipe and no tap.
        {"slow drag",
         1,
         {{Touch::Down, 0, 500, 500},
          {Touch::Move, 0.3f, 500, 520},
          {Touch::Move, 0.6f, 500, 545},
          {Touch::Move, 0.9f, 500, 600},
          {Touch::Up, 1.0f, 500, 700}},
         {}},
        // The distance is reached only on the release: a swipe by a finger already lifted.
        {"flick seen at release",
         1,
         {{Touch::Down, 0, 500, 500}, {Touch::Up, 0.1f, 580, 500}},
         {{"swipe", 80, 0, 0, false}}},
        // Taps: the first on its release; quick successive presses count on at once as they go down.
        {"one tap", 1, TapAt(0), {{"tap", 0, 0, 1, false}}},
        {"taps 1, 2, 3",
         1,
         Join({TapAt(0), TapAt(0.25f), TapAt(0.5f)}),
         {{"tap", 0, 0, 1, false}, {"tap", 0, 0, 2, true}, {"tap", 0, 0, 3, true}}},
        {"count resets after a pause",
         1,
         Join({TapAt(0), TapAt(0.25f), TapAt(1.0f), TapAt(1.2f)}),
         {{"tap", 0, 0, 1, false}, {"tap", 0, 0, 2, true}, {"tap", 0, 0, 1, false}, {"tap", 0, 0, 2, true}}},
        {"second tap too far away",
         1,
         Join({TapAt(0, 500, 500), TapAt(0.2f, 700, 500)}),
         {{"tap", 0, 0, 1, false}, {"tap", 0, 0, 1, false}}},
        // A press held too long is no tap, and ends the count.
        {"long press breaks the count",
         1,
         Join({TapAt(0), {{Touch::Down, 0.2f, 500, 500}, {Touch::Up, 0.9f, 500, 500}}, TapAt(1.0f)}),
         {{"tap", 0, 0, 1, false}, {"tap", 0, 0, 2, true}, {"tap", 0, 0, 1, false}}},
        // A swipe is no tap.
        {"swipe then tap",
         1,
         Join({{{Touch::Down, 0, 500, 500}, {Touch::Move, 0.1f, 500, 560}, {Touch::Up, 0.12f, 500, 560}},
               TapAt(0.2f)}),
         {{"swipe", 0, 60}, {"tap", 0, 0, 1, false}}},
        // Two fingers swiping together each raise their own swipe.
        {"two fingers",
         1,
         {{Touch::Down, 0, 100, 100, 0},
          {Touch::Down, 0.01f, 900, 100, 1},
          {Touch::Move, 0.1f, 100, 150, 0},
          {Touch::Move, 0.1f, 900, 40, 1},
          {Touch::Up, 0.2f, 100, 150, 0},
          {Touch::Up, 0.2f, 900, 40, 1}},
         {{"swipe", 0, 50}, {"swipe", 0, -60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GestureEvent> got = Play(c.track, c.dpiScale);
        std::string seen;
        for (const GestureEvent& e : got) seen += Describe(e) + " ";
        ASSERT_EQ(got.size(), c.want.size()) << seen;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Want& w = c.want[i];
            const GestureEvent& e = got[i];
            SCOPED_TRACE(seen);
            EXPECT_EQ(e.kind == GestureEvent::Kind::Swipe ? "swipe" : "tap", w.kind);
            EXPECT_EQ(e.finger.isActive, w.active);
            if (w.kind == "swipe") {
                EXPECT_FLOAT_EQ(e.finger.swipeScaledDelta.x, w.dx);
                EXPECT_FLOAT_EQ(e.finger.swipeScaledDelta.y, w.dy);
            } else {
                EXPECT_EQ(e.finger.tapCount, w.tapCount);
            }
        }
    }
}

// The thresholds sit where their names say: exactly at the limit counts, just past it does not.
TEST(InputGestures, ThresholdsAreInclusiveLimits) {
    auto swipes = [](float distance, float seconds) {
        return Play({{Touch::Down, 0, 0, 0},
                     {Touch::Move, seconds, distance, 0},
                     {Touch::Up, seconds, distance, 0}},
                    1)
            .size();
    };
    EXPECT_EQ(swipes(kSwipeMinDistanceDp, 0.1f), 1u);
    EXPECT_EQ(swipes(kSwipeMinDistanceDp - 0.5f, 0.1f), 0u);
    EXPECT_EQ(swipes(200, kSwipeMaxSeconds), 1u);
    EXPECT_EQ(swipes(200, kSwipeMaxSeconds + 0.01f), 0u);

    auto taps = [](float gap) {
        auto events = Play(Join({TapAt(0), TapAt(0.08f + gap)}), 1);
        return events.empty() ? 0 : events.back().finger.tapCount;
    };
    EXPECT_EQ(taps(kMultiTapIntervalSeconds - 0.01f), 2);
    EXPECT_EQ(taps(kMultiTapIntervalSeconds + 0.01f), 1);
}

// Inputs: scaled swipe deltas at angles around the axes. Expected: the direction of the main
// axis; 45 degrees counts as vertical.
TEST(InputGestures, ASwipesDirectionFollowsItsAngle) {
    struct Case {
        Vec2 delta;
        SwipeDirection direction;
    };
    using D = SwipeDirection;
    const Case cases[] = {
        // Straight along an axis.
        {{0, 100}, D::Up},
        {{0, -100}, D::Down},
        {{-100, 0}, D::Left},
        {{100, 0}, D::Right},
        // Mostly horizontal with a little vertical drift.
        {{-70, 5}, D::Left},
        {{-70, -5}, D::Left},
        {{70, 69.9f}, D::Right},
        // Mostly vertical with a little sideways drift.
        {{5, 70}, D::Up},
        {{-69.9f, -70}, D::Down},
        // Exactly diagonal.
        {{50, 50}, D::Up},
        {{-50, -50}, D::Down},
        // No travel at all.
        {{0, 0}, D::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delta.x) + ", " + std::to_string(c.delta.y));
        EXPECT_EQ(DirectionOf(c.delta), c.direction);
    }
    // The recogniser reports a real drag the same way: left 70 dp with 5 dp of drift, at 2 px/dp,
    // and its scaled delta keeps the drift.
    auto events = Play({{Touch::Down, 0, 500, 500}, {Touch::Move, 0.1f, 360, 510}}, 2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(DirectionOf(events[0].finger.swipeScaledDelta), SwipeDirection::Left);
    EXPECT_EQ(events[0].finger.swipeScaledDelta, (Vec2{-70, 5}));
}

// Subscribers may come and go while an event is being delivered.
TEST(InputGestures, SubscribingAndUnsubscribingDuringDispatchIsSafe) {
    Gestures::Reset();
    std::vector<std::string> heard;
    int a = 0, b = 0, c = 0;
    Gestures::OnSwipe(&a, [&](const Finger&) {
        heard.push_back("a");
        Gestures::RemoveSwipe(&b);  // b is not called, even for this swipe
        Gestures::OnSwipe(&c, [&](const Finger&) { heard.push_back("c"); });  // c from the next one
    });
    Gestures::OnSwipe(&b, [&](const Finger&) { heard.push_back("b"); });
    Gestures::RaiseSwipe(Finger{});
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    heard.clear();
    Gestures::RemoveSwipe(&a);
    Gestures::RaiseSwipe(Finger{});
    EXPECT_EQ(heard, (std::vector<std::string>{"c"}));

    // A handler that removes itself, and subscribing again, replaces rather than doubles.
    heard.clear();
    Gestures::OnTap(&a, [&](const Finger& f) {
        heard.push_back("tap" + std::to_string(f.tapCount));
        Gestures::RemoveTap(&a);
    });
    Finger two;
    two.tapCount = 2;
    Gestures::RaiseTap(two);
    Gestures::RaiseTap(two);
    Gestures::OnTap(&b, [&](const Finger&) { heard.push_back("b1"); });
    Gestures::OnTap(&b, [&](const Finger&) { heard.push_back("b2"); });
    Gestures::RaiseTap(two);
    EXPECT_EQ(heard, (std::vector<std::string>{"tap2", "b2"}));
    Gestures::Reset();
}

}  // namespace
