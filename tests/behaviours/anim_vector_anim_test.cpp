#include <numeric>
#include <string>
#include <vector>

#include "anim/vector_anim.h"
#include "anim_test_scene.h"
#include "data/settings_keys.h"
#include "platform/core/object.h"

namespace zarvo::testing {
namespace {

std::vector<int> Range(int from, int to) {
    std::vector<int> v(static_cast<std::size_t>(to - from + 1));
    std::iota(v.begin(), v.end(), from);
    return v;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class VectorAnimTest : public AnimScene {
protected:
    /// The rider "zarvo" with its whole image set; configure runs before Awake.
    VectorAnim& MakeRider(std::function<void(VectorAnim&)> configure = {}, int level = 0) {
        Load(
            [this, configure](platform::Scene& scene) {
                platform::Object& zarvo = scene.CreateObject("zarvo");
                renderer_ = &zarvo.AddComponent<platform::SpriteRenderer>();
                anim_ = &zarvo.AddComponent<VectorAnim>();
                anim_->spritePath = kRiderSet.stem;
                anim_->firstFrame = kRiderSet.first;
                anim_->lastFrame = kRiderSet.last;
                if (configure) configure(*anim_);
            },
            level);
        return *anim_;
    }
    int Shown() const { return PositionOf(*renderer_, kRiderSet); }
    bool Pending() const { return anim_->IsInvoking(&FrameAnimator::Animate); }

    platform::SpriteRenderer* renderer_ = nullptr;
    VectorAnim* anim_ = nullptr;
};

// Inputs: the state entered at start, the camera follower's level (0: none) and the "level"
// key. Expected: the position shown at start and after each further interval of 1/12 s.
struct TimelineCase {
    const char* name;
    const char* trigger;
    int followerLevel;
    int levelKey;
    std::vector<int> positions;
};

class VectorAnimTimeline : public VectorAnimTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(VectorAnimTimeline, ShowsEachImageForOneInterval) {
    const TimelineCase& c = GetParam();
    if (c.levelKey) Write(keys::level, c.levelKey);
    MakeRider([&](VectorAnim& a) { a.trigger = c.trigger; }, c.followerLevel);
    Frame(0);
    std::vector<int> shown{Shown()};
    const auto rest =
        Positions(*renderer_, kRiderSet, static_cast<int>(c.positions.size()) - 1, OneInterval(12));
    shown.insert(shown.end(), rest.begin(), rest.end());
    EXPECT_EQ(shown, c.positions);
}

const std::vector<int> kStart = Range(66, 77);
const std::vector<int> kHit = Range(46, 65);

INSTANTIATE_TEST_SUITE_P(
    States, VectorAnimTimeline,
    ::testing::Values(
        // "Start" passes one interval after its last image straight to the second image of
        // "Move", which then loops; on level 8 it comes to rest on the second image of "Turbo".
        TimelineCase{"StartLevel3", "Start", 3, 0, Join({kStart, Range(2, 25), {1, 2, 3}})},
        TimelineCase{"StartLevel8", "Start", 8, 0, Join({kStart, {86, 86, 86, 86}})},
        // A crash leads to "Start" (or "Turbo" on level 8), which rests on its second image.
        TimelineCase{"HitLevel3", "Hit", 3, 0, Join({kHit, {67, 67, 67, 67}})},
        TimelineCase{"HitLevel8", "Hit", 8, 0, Join({kHit, {86, 86, 86}})},
        // Without a camera follower the level comes from the "level" key; the follower wins.
        TimelineCase{"HitLevelKey8", "Hit", 0, 8, Join({kHit, {86, 86}})},
        TimelineCase{"HitFollowerOverKey", "Hit", 3, 8, Join({kHit, {67, 67}})},
        // Two images, no follow-on: the last stays.
        TimelineCase{"Jump", "Jump", 3, 0, {272, 273, 273, 273, 273}},
        TimelineCase{"Move", "Move", 3, 0, Join({Range(1, 25), {1, 2}})},
        // "Turbo" and "Turbo Move" share position 88: the loop starts on 89 and later
        // repeats from 88.
        TimelineCase{"Turbo", "Turbo", 3, 0, Join({Range(85, 88), Range(89, 119), {88, 89}})},
        TimelineCase{"HitPothole", "Hit Pothole", 3, 0, Join({Range(26, 45), {2, 3}})},
        TimelineCase{"PsgJoin1", "PsgJoin1", 3, 0, Join({Range(197, 216), Range(218, 233), {217, 218}})},
        TimelineCase{"PsgTurboEnd0", "PsgTurbo End0", 3, 0, Join({Range(186, 196), {143, 144}})},
        TimelineCase{"End", "End", 3, 0, Join({Range(78, 84), {84, 84}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VectorAnimTest, NameNotInTableOnlyClearsTheFollowOn) {
    MakeRider([](VectorAnim& a) { a.trigger = "Turbo"; }, 3);
    Frame(0);
    Frame(OneInterval(12));
    ASSERT_EQ(Shown(), 86);
    // Composed names without a passenger form are not in the table either.
    anim_->SetTrigger("PsgHit0", "");
    EXPECT_EQ(Shown(), 86);
    EXPECT_EQ(anim_->nextState, "");
    EXPECT_EQ(Positions(*renderer_, kRiderSet, 5, OneInterval(12)), (std::vector<int>{87, 88, 88, 88, 88}));
    EXPECT_TRUE(anim_->stopped);
    EXPECT_FALSE(Pending());
}

TEST_F(VectorAnimTest, EnteringTheRunningStateRestartsIt) {
    MakeRider({}, 3);
    Frame(0);
    anim_->SetTrigger("Move", "");
    Positions(*renderer_, kRiderSet, 4, OneInterval(12));
    ASSERT_EQ(Shown(), 5);
    anim_->SetTrigger("Move", "");
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Positions(*renderer_, kRiderSet, 2, OneInterval(12)), (std::vector<int>{2, 3}));
}

TEST_F(VectorAnimTest, CallersFollowOnIsEnteredWhenARangeWithoutOneRunsOut) {
    MakeRider([](VectorAnim& a) { a.trigger = ""; }, 3);
    Frame(0);
    anim_->SetTrigger("Jump", "Move");
    EXPECT_EQ(Positions(*renderer_, kRiderSet, 4, OneInterval(12)), (std::vector<int>{273, 2, 3, 4}));
}

// Inputs: FPS and speed as the scene sets them. Expected: every state shows its first image
// only and no timed call is ever made.
class VectorAnimStill : public VectorAnimTest,
                        public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(VectorAnimStill, ShowsFirstImagesOnly) {
    MakeRider(
        [&](VectorAnim& a) {
            a.FPS = GetParam().first;
            a.speed = GetParam().second;
        },
        3);
    Frame(0);
    EXPECT_EQ(anim_->secondsToWait, 0);
    EXPECT_EQ(Shown(), 66);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(Positions(*renderer_, kRiderSet, 3, OneInterval(12)), (std::vector<int>{66, 66, 66}));
    anim_->SetTrigger("Turbo Move", "");
    EXPECT_EQ(Positions(*renderer_, kRiderSet, 3, OneInterval(12)), (std::vector<int>{88, 88, 88}));
    EXPECT_FALSE(Pending());
}

INSTANTIATE_TEST_SUITE_P(RateZero, VectorAnimStill,
                         ::testing::Values(std::pair{12.0f, 0.0f}, std::pair{0.0f, 1.0f},
                                           std::pair{-12.0f, 1.0f}));

TEST_F(VectorAnimTest, SpeedIsReadOnceWhenCreated) {
    MakeRider({}, 3);
    anim_->speed = 2;
    Frame(0);
    // Frames of half an interval: each image stays for two of them.
    EXPECT_EQ(Positions(*renderer_, kRiderSet, 6, OneInterval(24)),
              (std::vector<int>{66, 67, 67, 68, 68, 69}));

    MakeRider([](VectorAnim& a) { a.speed = 2; }, 3);
    Frame(0);
    EXPECT_EQ(Positions(*renderer_, kRiderSet, 4, OneInterval(24)), (std::vector<int>{67, 68, 69, 70}));
}

// Inputs: awake and the range the scene set (no state is entered at start). Expected: the
// position shown once the object is created, held without any timed call.
struct AwakeCase {
    bool awake;
    int startFrame;
    int endFrame;
    int shown;
};

class VectorAnimAwake : public VectorAnimTest, public ::testing::WithParamInterface<AwakeCase> {};

TEST_P(VectorAnimAwake, ShowsTheScenesRangeWhenCreated) {
    const AwakeCase& c = GetParam();
    MakeRider([&](VectorAnim& a) {
        a.awake = c.awake;
        a.startFrame = c.startFrame;
        a.endFrame = c.endFrame;
        a.trigger = "";
    });
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(Positions(*renderer_, kRiderSet, 3, OneInterval(12)), (std::vector<int>(3, c.shown)));
}

INSTANTIATE_TEST_SUITE_P(Ranges, VectorAnimAwake,
                         ::testing::Values(AwakeCase{true, 0, 0, 1},  // the range as made: the first image
                                           AwakeCase{true, 5, 5, 5},  // one image: no timed call
                                           AwakeCase{true, -3, -3, 1}, AwakeCase{true, 7, 6, 0},  // empty
                                           AwakeCase{false, 5, 5, 0}));

TEST_F(VectorAnimTest, OneImageStateStopsTheRunningChain) {
    MakeRider([](VectorAnim& a) { a.trigger = "Move"; }, 3);
    Frame(0);
    Frame(OneInterval(12));
    anim_->startFrame = 9;
    anim_->endFrame = 9;
    anim_->Play(true);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(Positions(*renderer_, kRiderSet, 3, OneInterval(12)), (std::vector<int>{9, 9, 9}));
}

TEST_F(VectorAnimTest, StateBeyondTheLoadedSetChangesNothingButTheFollowOn) {
    MakeRider(
        [](VectorAnim& a) {
            a.lastFrame = kRiderSet.first + 99;  // positions 1 to 100 only
            a.trigger = "Move";
        },
        3);
    Frame(0);
    Frame(OneInterval(12));
    anim_->SetTrigger("Jump", "");
    EXPECT_EQ(anim_->startFrame, 1);
    EXPECT_EQ(Positions(*renderer_, kRiderSet, 2, OneInterval(12)), (std::vector<int>{3, 4}));
}

TEST_F(VectorAnimTest, MissingImagesShowNothing) {
    MakeRider(
        [](VectorAnim& a) {
            a.spritePath = "nosuchrider";
            a.firstFrame = 1;
            a.lastFrame = 277;
        },
        3);
    EXPECT_EQ(anim_->totalFrames.size(), 277u);
    Frame(0);
    EXPECT_EQ(renderer_->sprite, nullptr);
    EXPECT_TRUE(Pending());
}

}  // namespace
}  // namespace zarvo::testing
