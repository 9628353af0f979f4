#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

constexpr float kFrame = 0.1f;  // seconds per simulated frame in these tests

class TweenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
    }
    Object& Make(const std::string& name) { return SceneManager::ActiveScene().CreateObject(name); }
    // Whole frames of the main loop at the current time scale.
    void Frames(int n, float seconds = kFrame) { EngineTest::Frames(n, seconds); }
};

// Inputs: the four curves at sample points. Expected: the standard curve values (overshoot 1.70158).
TEST(EaseTest, CurvesAtSampleTimes) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.0f, 0.0f},           {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 1.0f, 1.0f},           {Ease::EaseOutSine, 0.0f, 0.0f},
        {Ease::EaseOutSine, 0.5f, 0.70711f},  {Ease::EaseOutSine, 1.0f, 1.0f},
        {Ease::EaseOutSine, 1.0f / 3, 0.5f},  {Ease::EaseOutBack, 0.0f, 0.0f},
        {Ease::EaseOutBack, 0.25f, 0.81741f}, {Ease::EaseOutBack, 0.5f, 1.08770f},
        {Ease::EaseOutBack, 0.75f, 1.06414f}, {Ease::EaseOutBack, 1.0f, 1.0f},
        {Ease::EaseInBack, 0.0f, 0.0f},       {Ease::EaseInBack, 0.25f, -0.06414f},
        {Ease::EaseInBack, 0.5f, -0.08770f},  {Ease::EaseInBack, 0.75f, 0.18259f},
        {Ease::EaseInBack, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f)
            << "ease " << static_cast<int>(c.ease) << " t " << c.t;
}

// Inputs: times outside 0..1. Expected: clamped to the curve's ends.
TEST(EaseTest, ClampsOutsideTheUnitInterval) {
    for (Ease e : {Ease::Linear, Ease::EaseOutSine, Ease::EaseOutBack, Ease::EaseInBack}) {
        EXPECT_FLOAT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(e, 2.0f), 1.0f);
    }
}

TEST(EaseTest, BackCurvesOvershootTheirEnds) {
    float outMax = 0;
    float inMin = 0;
    for (int i = 0; i <= 100; ++i) {
        outMax = std::max(outMax, Evaluate(Ease::EaseOutBack, i / 100.0f));
        inMin = std::min(inMin, Evaluate(Ease::EaseInBack, i / 100.0f));
    }
    // The peak of the standard back curve with this overshoot is about 10 % past the end.
    EXPECT_NEAR(outMax, 1.1000f, 1e-3f);
    EXPECT_NEAR(inMin, -0.1000f, 1e-3f);
}

TEST_F(TweenTest, ValueTweenReportsEasedValuesThenExactEndThenCompletes) {
    struct Case {
        Ease ease;
        std::vector<float> expected;  // after each 0.1 s frame of a 0.4 s tween from 10 to 20
    };
    const Case cases[] = {
        {Ease::Linear, {12.5f, 15.0f, 17.5f, 20.0f}},
        {Ease::EaseOutSine, {13.8268f, 17.0711f, 19.2388f, 20.0f}},
        {Ease::EaseOutBack, {18.1741f, 20.8770f, 20.6414f, 20.0f}},
        {Ease::EaseInBack, {9.3586f, 9.1230f, 11.8259f, 20.0f}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        std::vector<float> values;
        Tween::Value(nullptr, 10, 20, 0.4f)
            .SetEase(c.ease)
            .SetOnUpdate([&](float v) {
                values.push_back(v);
                calls.push_back("update");
            })
            .SetOnComplete([&] { calls.push_back("complete"); });
        Frames(6);
        ASSERT_EQ(values.size(), c.expected.size()) << static_cast<int>(c.ease);
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-3f);
        EXPECT_EQ(values.back(), 20.0f);  // exactly the end value, not a float near it
        EXPECT_EQ(calls.back(), "complete");
        EXPECT_EQ(calls.size(), c.expected.size() + 1);
        EXPECT_EQ(Tween::Count(), 0);
    }
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItBegins) {
    Object& obj = Make("countdown");
    obj.transform().SetLocalScale({1, 1, 1});
    Tween::Scale(obj, {3, 3, 3}, 0.4f).SetDelay(0.25f);
    Frames(2);  // 0.2 s: still waiting
    EXPECT_EQ(obj.transform().localScale(), (Vec3{1, 1, 1}));
    // Changed during the delay: the tween starts from what it finds when it begins.
    obj.transform().SetLocalScale({2, 2, 2});
    Frames(1);  // 0.3 s: begun 0.05 s ago
    EXPECT_NEAR(obj.transform().localScale().x, 2 + 1 * 0.05f / 0.4f, 1e-4f);
    Frames(4);
    EXPECT_EQ(obj.transform().localScale(), (Vec3{3, 3, 3}));
    EXPECT_FALSE(Tween::IsTweening(obj));
}

TEST_F(TweenTest, ZeroDurationSetsTheEndOnTheNextAdvance) {
    Object& page = Make("instruction1");
    page.transform().SetLocalPosition({50, 7, 0});
    int completed = 0;
    Tween::MoveLocalX(page, 0, 0).SetOnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_EQ(page.transform().localPosition(), (Vec3{0, 7, 0}));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EachKindWritesOnlyItsOwnProperty) {
    Object& parent = Make("road");
    parent.transform().SetPosition({100, 0, 0});
    Object& rider = SceneManager::ActiveScene().CreateObject("zarvo", &parent);
    rider.transform().SetLocalPosition({1, 2, 3});
    Object& panel = Make("HelpPanel");
    auto& rect = panel.AddComponent<RectTransform>();
    rect.anchoredPosition = {10, 20};

    Tween::MoveX(rider, 110, 0.2f);
    Tween::MoveY(rider, 6, 0.2f);
    Tween::RotateZ(rider, 30, 0.2f);
    Tween::MoveAnchoredY(panel, 0, 0.2f);
    Frames(1);
    // Halfway: world x and y each part way, z untouched.
    EXPECT_NEAR(rider.transform().position().x, 105.5f, 1e-3f);
    EXPECT_NEAR(rider.transform().position().y, 4.0f, 1e-3f);
    EXPECT_NEAR(rider.transform().position().z, 3.0f, 1e-3f);
    EXPECT_NEAR(rider.transform().rotation(), 15.0f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y, 10.0f, 1e-3f);
    EXPECT_EQ(rect.anchoredPosition.x, 10.0f);
    Frames(1);
    EXPECT_NEAR(rider.transform().localPosition().x, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rider.transform().rotation(), 30.0f);
    EXPECT_EQ(rect.anchoredPosition, (Vec2{10, 0}));

    Tween::MoveLocalX(rider, 0, 0.2f);
    Tween::MoveAnchoredX(panel, -40, 0.2f);
    Frames(2);
    EXPECT_NEAR(rider.transform().localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rider.transform().position().x, 100.0f, 1e-3f);
    EXPECT_EQ(rect.anchoredPosition, (Vec2{-40, 0}));
}

TEST_F(TweenTest, MoveYLeavesXToWhateverElseMovesTheObject) {
    Object& rider = Make("zarvo");
    Tween::MoveY(rider, 2, 0.4f);
    for (int i = 1; i <= 4; ++i) {
        rider.transform().SetPosition({i * 5.0f, rider.transform().position().y, 0});  // riding forward
        Frames(1);
        EXPECT_FLOAT_EQ(rider.transform().position().x, i * 5.0f);
    }
    EXPECT_FLOAT_EQ(rider.transform().position().y, 2.0f);
}

TEST_F(TweenTest, AlphaPrefersSpriteThenCanvasGroupThenLabel) {
    Object& sprite = Make("lifelost");
    sprite.AddComponent<SpriteRenderer>().color = {1, 0.5f, 0.25f, 1};
    sprite.AddComponent<CanvasGroup>();
    Object& group = Make("Canvas");
    group.AddComponent<CanvasGroup>().alpha = 0;
    group.AddComponent<Label>();
    Object& label = Make("instruction");
    label.AddComponent<Label>().color = {0, 0, 1, 0.5f};

    Tween::Alpha(sprite, 0, 0.2f);
    Tween::Alpha(group, 1, 0.2f);
    Tween::Alpha(label, 1, 0.2f);
    Frames(1);
    EXPECT_NEAR(sprite.GetComponent<SpriteRenderer>()->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(group.GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(label.GetComponent<Label>()->color.a, 0.75f, 1e-4f);
    Frames(1);
    EXPECT_EQ(sprite.GetComponent<SpriteRenderer>()->color, (Color{1, 0.5f, 0.25f, 0}));
    EXPECT_EQ(sprite.GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_EQ(group.GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_EQ(group.GetComponent<Label>()->color.a, 1.0f);
    EXPECT_EQ(label.GetComponent<Label>()->color, (Color{0, 0, 1, 1}));
}

TEST_F(TweenTest, CancelByObjectByIdAndAll) {
    Object& rider = Make("zarvo");
    Object& other = Make("dravik");
    int updates = 0;
    auto count = [&](float) { ++updates; };
    const auto move = Tween::MoveY(rider, 5, 1).SetOnUpdate(count).id();
    Tween::Scale(rider, {2, 2, 2}, 1).SetOnUpdate(count);
    Tween::MoveX(other, 5, 1).SetOnUpdate(count);
    const auto speed = Tween::Value(nullptr, 0, 10, 1).SetOnUpdate(count).id();
    Tween::Value(&rider, 0, 10, 1).SetOnUpdate(count);
    EXPECT_NE(move, speed);
    EXPECT_EQ(Tween::Count(), 5);

    Tween::Cancel(move);
    EXPECT_TRUE(Tween::IsTweening(rider));  // its scale and value tweens still run
    Tween::Cancel(rider);
    EXPECT_FALSE(Tween::IsTweening(rider));
    EXPECT_TRUE(Tween::IsTweening(other));
    EXPECT_EQ(Tween::Count(), 2);  // an ownerless speed tween outlives the rider's cancel
    Frames(1);
    EXPECT_EQ(updates, 2);
    Tween::Cancel(speed);
    Tween::Cancel(speed);  // again: nothing left to cancel
    Tween::CancelAll();
    EXPECT_EQ(Tween::Count(), 0);
    Frames(1);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(rider.transform().position().y, 0.0f);
}

TEST_F(TweenTest, IsTweeningCountsADelayedTween) {
    Object& overlay = Make("overlay");
    Tween::Alpha(overlay, 0, 0.3f).SetDelay(1);
    EXPECT_TRUE(Tween::IsTweening(overlay));
}

// Cancelling from inside callbacks: the cancelled tween calls nothing further and the
// other tweens of the same frame carry on.
TEST_F(TweenTest, CancelInsideCallbacksIsSafe) {
    Object& rider = Make("zarvo");
    Object& popup = Make("psg_up");
    std::vector<std::string> calls;

    // on-update cancels its own tween: no on-complete, no further updates.
    Tween::Value(&rider, 0, 1, 0.1f)
        .SetOnUpdate([&](float) {
            calls.push_back("self-update");
            Tween::Cancel(rider);
        })
        .SetOnComplete([&] { calls.push_back("self-complete"); });
    // on-complete cancels everything, including a tween later in this frame and itself.
    Tween::Value(nullptr, 0, 1, 0.1f).SetOnComplete([&] {
        calls.push_back("all-complete");
        Tween::CancelAll();
        Tween::Value(nullptr, 0, 1, 0.1f).SetOnUpdate([&](float) { calls.push_back("new-update"); });
    });
    Tween::Alpha(popup, 0, 0.5f).SetOnUpdate([&](float) { calls.push_back("later-update"); });
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self-update", "all-complete"}));
    EXPECT_FALSE(Tween::IsTweening(popup));
    // A tween made inside a callback runs from the next frame.
    Frames(1);
    EXPECT_EQ(calls.back(), "new-update");

    // on-update cancels another tween by id that would run later in the same frame.
    calls.clear();
    Tween::CancelAll();
    std::uint64_t victim = 0;
    Tween::Value(nullptr, 0, 1, 1).SetOnUpdate([&](float) {
        calls.push_back("killer");
        Tween::Cancel(victim);
    });
    victim = Tween::Value(nullptr, 0, 1, 1).SetOnUpdate([&](float) { calls.push_back("victim"); }).id();
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "killer"}));
}

TEST_F(TweenTest, TweensEndWithTheirDestroyedOwner) {
    Object& label = Make("points");
    Object& keep = Make("zarvo");
    int updates = 0;
    int completes = 0;
    Tween::MoveY(label, 5, 0.5f).SetOnUpdate([&](float) { ++updates; }).SetOnComplete([&] { ++completes; });
    Tween::Value(&label, 0, 1, 0.5f).SetOnUpdate([&](float) { ++updates; });
    Tween::MoveY(keep, 5, 0.5f);
    Frames(1);
    EXPECT_EQ(updates, 2);
    DestroyImmediate(label);
    EXPECT_EQ(Tween::Count(), 1);
    Frames(10);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(keep.transform().position().y, 5.0f);

    // An owner destroyed by its own on-update: no on-complete afterwards.
    Object& popup = Make("psg_up");
    popup.AddComponent<SpriteRenderer>();
    Tween::Alpha(popup, 0, 0.1f).SetOnUpdate([&](float) { DestroyImmediate(popup); }).SetOnComplete([&] {
        ++completes;
    });
    Frames(2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tween::Count(), 0);
}

// A level restarted from the pause menu: the held speed tween of the old rider must not
// write into it after the scene is gone; tweens the new scene makes while it is built run.
TEST_F(TweenTest, ASceneLoadEndsEveryTweenOfTheOldScene) {
    int oldUpdates = 0;
    int newUpdates = 0;
    SceneManager::Register("Level1Scene", [&](Scene& scene) {
        Object& rider = scene.CreateObject("zarvo");
        Tween::MoveY(rider, 2, 1).SetOnUpdate([&](float) { ++newUpdates; });
    });
    Object& rider = Make("zarvo");
    Tween::Value(nullptr, 0, 10, 0.5f).SetOnUpdate([&](float) { ++oldUpdates; });
    Tween::RotateZ(rider, 30, 0.5f).SetIgnoreTimeScale().SetOnComplete([&] { ++oldUpdates; });
    Time::SetTimeScale(0);
    SceneManager::LoadScene("Level1Scene");
    SceneManager::ApplyPendingLoad();
    EXPECT_EQ(Tween::Count(), 1);
    Time::SetTimeScale(1);
    Frames(20);
    EXPECT_EQ(oldUpdates, 0);
    EXPECT_EQ(newUpdates, 10);
}

TEST_F(TweenTest, IgnoreTimeScaleRunsWhileTheGameIsPaused) {
    Object& overlay = Make("pauseOverlay");
    auto& rect = overlay.AddComponent<RectTransform>();
    rect.anchoredPosition = {0, 1000};
    Object& rider = Make("zarvo");
    bool paused = false;
    Time::SetTimeScale(0);
    Tween::MoveAnchoredY(overlay, 0, 0.5f).SetEase(Ease::EaseOutBack).SetIgnoreTimeScale().SetOnComplete([&] {
        paused = true;
    });
    Tween::MoveY(rider, 3, 0.5f);
    Frames(3);
    EXPECT_NEAR(rect.anchoredPosition.y, 1000 * (1 - Evaluate(Ease::EaseOutBack, 0.6f)), 1e-2f);
    EXPECT_EQ(rider.transform().position().y, 0.0f);  // held at its start
    Frames(2);
    EXPECT_TRUE(paused);
    EXPECT_EQ(rect.anchoredPosition.y, 0.0f);
    EXPECT_TRUE(Tween::IsTweening(rider));
    Frames(20);
    EXPECT_EQ(rider.transform().position().y, 0.0f);
    // Back to normal speed: the held tween picks up where it stood.
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_NEAR(rider.transform().position().y, 1.2f, 1e-4f);
    Time::SetTimeScale(0.5f);
    Frames(2);
    EXPECT_NEAR(rider.transform().position().y, 1.8f, 1e-4f);
}

}  // namespace
}  // namespace platform
