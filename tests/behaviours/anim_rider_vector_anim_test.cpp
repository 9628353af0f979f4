#include <string>
#include <vector>

#include "anim/rider_vector_anim.h"
#include "anim_test_scene.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tween/tween.h"

namespace zarvo::testing {
namespace {

constexpr int kRivalLevel = 7;
/// Seconds of one physics step.
constexpr float kStep = 0.02f;

class RiderVectorAnimTest : public AnimScene {
protected:
    /// Level 7 with the rider "zarvo" and the rival "dravik" standing at x, at rest.
    void MakeRace(float x, int worldLength) {
        Load(
            [this, x](platform::Scene& scene) {
                rider_ = &scene.CreateObject("zarvo").AddComponent<FakeRider>();
                platform::Object& dravik = scene.CreateObject("dravik");
                dravik.transform().SetPosition({x, 0, 0});
                renderer_ = &dravik.AddComponent<platform::SpriteRenderer>();
                platform::Rigidbody2D& body = dravik.AddComponent<platform::Rigidbody2D>();
                body.gravityScale = 0;
                body_ = &body;
                anim_ = &dravik.AddComponent<RiderVectorAnim>();
                anim_->spritePath = kRivalSet.stem;
                anim_->firstFrame = kRivalSet.first;
                anim_->lastFrame = kRivalSet.last;
            },
            kRivalLevel);
        params_->worldLength = worldLength;
        Frame(0);  // Start: the rival takes worldLength
    }
    int Shown() const { return PositionOf(*renderer_, kRivalSet); }
    float Finish() const { return anim_->worldBounds.x * static_cast<float>(anim_->worldLength); }

    FakeRider* rider_ = nullptr;
    platform::SpriteRenderer* renderer_ = nullptr;
    platform::Rigidbody2D* body_ = nullptr;
    RiderVectorAnim* anim_ = nullptr;
};

TEST_F(RiderVectorAnimTest, TakesTheViewAndTheLevelLength) {
    MakeRace(0, 440);
    // The default logical screen, 1920x1080, with a camera of size 5 at x 0.
    EXPECT_NEAR(anim_->worldBounds.x, 5.0f * 1920 / 1080, 1e-4);
    EXPECT_NEAR(anim_->worldBounds.y, 5.0f, 1e-4);
    EXPECT_EQ(anim_->worldLength, 440);
    EXPECT_EQ(anim_->player, static_cast<RiderState*>(rider_));
    EXPECT_EQ(renderer_->sprite, nullptr);  // waits, showing nothing, until the run starts

    // The dump names the rider he races and his own body.
    nlohmann::ordered_json fields;
    platform::FieldWriter w(fields);
    anim_->Describe(w);
    EXPECT_EQ(fields["player"], "zarvo");
    EXPECT_EQ(fields["rb2d"], "dravik");
}

// The race start: the rider's StartGame enters "Start" and gives the rival his speed.
// Expected: the horizontal velocity at these times (seconds after the start).
TEST_F(RiderVectorAnimTest, ReachesHisSpeedInHalfASecond) {
    MakeRace(0, 440);
    anim_->SetTrigger("Start", "");
    anim_->changeSpeed(38, 0.5f);
    const std::vector<std::pair<float, float>> expected{{0.05f, 3.8f}, {0.25f, 19}, {0.45f, 34.2f},
                                                        {0.5f, 38},    {0.75f, 38}, {1.5f, 38}};
    float t = 0;
    std::vector<int> shown;
    for (auto [time, velocity] : expected) {
        while (t < time - 1e-4f) {
            Frame(0.05f);
            t += 0.05f;
            shown.push_back(Shown());
        }
        EXPECT_NEAR(body_->velocity().x, velocity, 1e-3) << "at " << time << " s";
    }
    EXPECT_NEAR(body_->velocity().y, 0, 1e-6);
    // A change to a speed above 0 never enters "End" (positions 78 to 84).
    for (int p : shown) EXPECT_TRUE(p < 78 || p > 84) << p;
    EXPECT_FALSE(rider_->ended);
}

// Inputs: the state entered. Expected: the position at the start and after each interval.
struct RivalCase {
    const char* state;
    std::vector<int> positions;
};

class RiderVectorAnimTimeline : public RiderVectorAnimTest,
                                public ::testing::WithParamInterface<RivalCase> {};

TEST_P(RiderVectorAnimTimeline, PlaysTheRivalsTable) {
    MakeRace(0, 440);
    anim_->SetTrigger(GetParam().state, "");
    std::vector<int> shown{Shown()};
    const auto rest =
        Positions(*renderer_, kRivalSet, static_cast<int>(GetParam().positions.size()) - 1, OneInterval(12));
    shown.insert(shown.end(), rest.begin(), rest.end());
    EXPECT_EQ(shown, GetParam().positions);
}

INSTANTIATE_TEST_SUITE_P(States, RiderVectorAnimTimeline,
                         ::testing::Values(
                             // "Start" then "Move" from its second image, looping.
                             RivalCase{"Start", {26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 2, 3}},
                             // "PsgMove0" is not in the rival's table: the last image stays.
                             RivalCase{"PsgJoin0", {123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133,
                                                    134, 135, 136, 137, 138, 139, 140, 141, 141, 141}},
                             RivalCase{"Turbo End", {120, 121, 122, 2, 3}},
                             // The player's "Jump" is not the rival's.
                             RivalCase{"Jump", {0, 0}}));

TEST_F(RiderVectorAnimTest, StopsAtTheLineAndEndsThePlayersRunEveryStep) {
    MakeRace(0, 2);
    rider_->livesLost = 1;
    body_->SetVelocity({38, 0});
    anim_->SetTrigger("Move", "");
    // Ride up to the line, one physics step a frame.
    int steps = 0;
    while (!rider_->ended && steps < 100) {
        Frame(kStep);
        ++steps;
    }
    ASSERT_TRUE(rider_->ended);
    EXPECT_GE(anim_->transform().position().x, Finish());
    EXPECT_EQ(rider_->livesLost, 5);
    // The stop starts from 0, so the velocity drops to 0 at its first update, not gradually.
    std::vector<float> velocities{body_->velocity().x};
    for (int i = 0; i < 3; ++i) {
        Frame(kStep);
        velocities.push_back(body_->velocity().x);
    }
    EXPECT_TRUE(velocities[0] == 38 || velocities[0] == 0) << velocities[0];
    EXPECT_EQ(std::vector<float>(velocities.begin() + 1, velocities.end()), std::vector<float>(3, 0));

    // Every later step at the line repeats it, whatever the rider has done meanwhile.
    rider_->livesLost = 2;
    rider_->ended = false;
    Frame(kStep);
    EXPECT_EQ(rider_->livesLost, 5);
    EXPECT_TRUE(rider_->ended);

    // Half a second after the first stop "End" is entered, and a new stop finishing every step
    // keeps restarting it on its first image.
    std::vector<int> shown;
    for (int i = 0; i < 70; ++i) {
        Frame(kStep);
        shown.push_back(Shown());
    }
    EXPECT_LE(shown.front(), 25);  // still riding ("Move")
    EXPECT_EQ(std::vector<int>(shown.end() - 40, shown.end()), std::vector<int>(40, 78));
    EXPECT_GT(platform::Tween::Count(), 1);
}

TEST_F(RiderVectorAnimTest, WithoutLevelParametersThereIsNoLine) {
    Load([this](platform::Scene& scene) {
        rider_ = &scene.CreateObject("zarvo").AddComponent<FakeRider>();
        platform::Object& dravik = scene.CreateObject("dravik");
        dravik.AddComponent<platform::Rigidbody2D>().gravityScale = 0;
        anim_ = &dravik.AddComponent<RiderVectorAnim>();
    });
    for (int i = 0; i < 5; ++i) Frame(kStep);
    EXPECT_EQ(anim_->worldLength, 0);
    EXPECT_FALSE(rider_->ended);
    EXPECT_EQ(rider_->livesLost, 0);
}

}  // namespace
}  // namespace zarvo::testing
