/*
 * Checks, one image interval at a time, how a traffic car's animator chooses, times and repeats
 * its images, and how a gauge shows the image at an index. A Make method in each fixture loads a
 * small scene, keeps pointers to the renderer and animator it created, and returns once Awake has
 * run. Tests then drive the animator through SetTrigger or Play and advance the clock with Frame
 * or Positions. What the renderer shows is compared as a position within the image set, counted
 * from 1, with 0 for no image.
 */
#include <array>
#include <string>
#include <vector>

#include "anim/other_vector_anim.h"
#include "anim/progress_vector_anim.h"
#include "anim_test_scene.h"
#include "platform/core/object.h"

namespace zarvo::testing {
namespace {

/// Positions (from 1) of a list of images of one set; 0 for an empty entry.
std::vector<int> PositionsOf(const std::vector<const platform::Sprite*>& images, ImageSet set) {
    std::vector<int> out;
    const std::string prefix = std::string("Sprites/") + set.stem + "_";
    // The prefix is cut off by length without being compared, so the images must belong to set;
    // "Sprites/car_7" with first 1 gives 7 - 1 + 1 = 7.
    for (const platform::Sprite* s : images)
        out.push_back(s ? std::stoi(s->name.substr(prefix.size())) - set.first + 1 : 0);
    return out;
}

class OtherVectorAnimTest : public AnimScene {
protected:
    /// A car of the traffic with a twelve-image set; configure runs before Awake.
    OtherVectorAnim& MakeCar(std::function<void(OtherVectorAnim&)> configure) {
        Load([this, configure](platform::Scene& scene) {
            // The animator's zarvo is set only when the scene has this rider;
            // WithoutTheRiderTheAnimatorStillPlays covers the scene without it.
            scene.CreateObject("zarvo").AddComponent<FakeRider>();
            platform::Object& car = scene.CreateObject("car");
            renderer_ = &car.AddComponent<platform::SpriteRenderer>();
            anim_ = &car.AddComponent<OtherVectorAnim>();
            anim_->spritePath = kCarSet.stem;
            anim_->firstFrame = kCarSet.first;
            anim_->lastFrame = kCarSet.last;
            // Runs after the default set is assigned, so a test can override any field while Awake
            // has still to build the ranges from them.
            configure(*anim_);
        });
        return *anim_;
    }
    int Shown() const { return PositionOf(*renderer_, kCarSet); }
    // True while a timed Animate call is outstanding, which tells a running animation from one
    // resting on its last image.
    bool Pending() const { return anim_->IsInvoking(&FrameAnimator::Animate); }

    platform::SpriteRenderer* renderer_ = nullptr;
    OtherVectorAnim* anim_ = nullptr;
};

// Inputs: Move and Hit. Expected: the positions of the moving range (Move[0] to Move[1]), of
// the hit range (Hit[0] + 1 to Hit[1]) and of what plays at creation.
struct RangeCase {
    std::array<int, 2> move;
    std::array<int, 2> hit;
    std::vector<int> moveFrames;
    std::vector<int> hitFrames;
    std::vector<int> frames;
};

class OtherVectorAnimRanges : public OtherVectorAnimTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(OtherVectorAnimRanges, BuildsBothRangesWhenCreated) {
    const RangeCase& c = GetParam();
    MakeCar([&](OtherVectorAnim& a) {
        a.Move = c.move;
        a.Hit = c.hit;
    });
    EXPECT_EQ(PositionsOf(anim_->moveFrames, kCarSet), c.moveFrames);
    EXPECT_EQ(PositionsOf(anim_->hitFrames, kCarSet), c.hitFrames);
    EXPECT_EQ(PositionsOf(anim_->frames, kCarSet), c.frames);
    EXPECT_TRUE(anim_->zarvo != nullptr);
}

const std::vector<int> kWholeSet{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// In the first case Hit {6, 9} leaves out its lower bound and gives 7, 8, 9, while Move {3, 6}
// keeps both ends. In the last, Move {-1, 2} covers -1, 0, 1, 2; raising the low entries to 1
// keeps all four, so image 1 stays for three intervals.
INSTANTIATE_TEST_SUITE_P(
    Ranges, OtherVectorAnimRanges,
    ::testing::Values(RangeCase{{3, 6}, {6, 9}, {3, 4, 5, 6}, {7, 8, 9}, {3, 4, 5, 6}},
                      // As made: the moving range is the first image alone, the hit range empty.
                      RangeCase{{0, 0}, {0, 0}, {1}, {}, {1}},
                      // An empty moving range plays the whole set.
                      RangeCase{{5, 2}, {0, 0}, {}, {}, kWholeSet},
                      // Positions below 1 stand for position 1.
                      RangeCase{{-1, 2}, {0, 3}, {1, 1, 1, 2}, {1, 2, 3}, {1, 1, 1, 2}}));

TEST_F(OtherVectorAnimTest, CrashShowsTheHitRangeOnceAndDrivesOn) {
    MakeCar([](OtherVectorAnim& a) {
        a.Move = {3, 6};
        a.Hit = {6, 9};
    });
    // Awake plays the moving range at once, repeating.
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(Positions(*renderer_, kCarSet, 5, OneInterval(12)), (std::vector<int>{4, 5, 6, 3, 4}));
    anim_->SetTrigger("Hit", "");
    EXPECT_EQ(Shown(), 7);
    // One interval after the last hit image the moving range goes on from its second image.
    EXPECT_EQ(Positions(*renderer_, kCarSet, 7, OneInterval(12)), (std::vector<int>{8, 9, 4, 5, 6, 3, 4}));
    // With loop false the moving range would rest on 6 instead of wrapping to 3.
    EXPECT_TRUE(anim_->loop);
}

// Awake's play repeats, but a trigger such as "Drive" restarts the range at 3 and runs it once: 4,
// 5, then 5 stays with no timed call left.
TEST_F(OtherVectorAnimTest, OtherNamesPlayTheMovingRangeOnce) {
    MakeCar([](OtherVectorAnim& a) { a.Move = {3, 5}; });
    anim_->SetTrigger("Drive", "");
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(Positions(*renderer_, kCarSet, 4, OneInterval(12)), (std::vector<int>{4, 5, 5, 5}));
    EXPECT_FALSE(Pending());
}

TEST_F(OtherVectorAnimTest, SingleImageRangeIsShownWithoutTimedCalls) {
    MakeCar([](OtherVectorAnim&) {});
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(Positions(*renderer_, kCarSet, 3, OneInterval(12)), (std::vector<int>{1, 1, 1}));
}

// Creation falls back to the whole set, so three intervals lead from 1 to 4. Triggering the empty
// range has no such fallback: it cancels the pending call and leaves 4 on the renderer.
TEST_F(OtherVectorAnimTest, EmptyMovingRangeShowsNothingNew) {
    MakeCar([](OtherVectorAnim& a) { a.Move = {5, 2}; });
    EXPECT_EQ(Positions(*renderer_, kCarSet, 3, OneInterval(12)), (std::vector<int>{2, 3, 4}));
    anim_->SetTrigger("Move", "");
    EXPECT_FALSE(Pending());
    EXPECT_EQ(Positions(*renderer_, kCarSet, 3, OneInterval(12)), (std::vector<int>{4, 4, 4}));
}

TEST_F(OtherVectorAnimTest, OnCompleteRunsOncePerPlayOneIntervalAfterTheLastImage) {
    MakeCar([](OtherVectorAnim& a) {
        a.Move = {1, 4};
        a.loop = false;
        // Keeps Awake from playing, so OnComplete is in place before the first image and the
        // intervals count from Play.
        a.awake = false;
    });
    int completions = 0;
    anim_->OnComplete = [&] { ++completions; };
    anim_->Play(true);
    std::vector<std::pair<int, int>> timeline;  // (position, completions) after each interval
    for (int i = 0; i < 6; ++i) {
        Frame(OneInterval(12));
        timeline.emplace_back(Shown(), completions);
    }
    EXPECT_EQ(timeline, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 1}, {4, 1}}));
    // A finished animation can be played again and completes once more; four intervals are enough,
    // and the two extra would reveal a repeated call.
    anim_->Play(true);
    EXPECT_EQ(Shown(), 1);
    Positions(*renderer_, kCarSet, 6, OneInterval(12));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Shown(), 4);
}

TEST_F(OtherVectorAnimTest, RepeatingRangeNeverCompletes) {
    MakeCar([](OtherVectorAnim& a) { a.Move = {1, 3}; });
    int completions = 0;
    anim_->OnComplete = [&] { ++completions; };
    // From position 1, ten intervals wrap the three-image range three times, and no wrap may count
    // as a completion.
    Positions(*renderer_, kCarSet, 10, OneInterval(12));
    EXPECT_EQ(completions, 0);
}

TEST_F(OtherVectorAnimTest, SpeedSetAfterCreationAppliesFromTheNextPlay) {
    MakeCar([](OtherVectorAnim& a) { a.Move = {1, 12}; });
    anim_->speed = 1.5f;
    // The new speed has no effect yet; Play works out the rate again as 12 * 1.5 = 18 images a
    // second and restarts from position 1.
    EXPECT_FLOAT_EQ(anim_->secondsToWait, 1.0f / 12);
    anim_->Play(true);
    EXPECT_FLOAT_EQ(anim_->FPS, 18);
    EXPECT_FLOAT_EQ(anim_->secondsToWait, 1.0f / 18);
    EXPECT_EQ(Positions(*renderer_, kCarSet, 4, OneInterval(18)), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(OtherVectorAnimTest, WithoutTheRiderTheAnimatorStillPlays) {
    // Builds the scene by hand because MakeCar always adds the rider.
    Load([this](platform::Scene& scene) {
        platform::Object& car = scene.CreateObject("car");
        renderer_ = &car.AddComponent<platform::SpriteRenderer>();
        anim_ = &car.AddComponent<OtherVectorAnim>();
        anim_->spritePath = kCarSet.stem;
        anim_->firstFrame = 1;
        anim_->lastFrame = 12;
        anim_->Move = {1, 2};
    });
    EXPECT_EQ(anim_->zarvo, nullptr);
    EXPECT_EQ(Positions(*renderer_, kCarSet, 2, OneInterval(12)), (std::vector<int>{2, 1}));
}

class ProgressVectorAnimTest : public AnimScene {
protected:
    ProgressVectorAnim& MakeGauge(ImageSet set) {
        Load([this, set](platform::Scene& scene) {
            platform::Object& lives = scene.CreateObject("lives");
            renderer_ = &lives.AddComponent<platform::SpriteRenderer>();
            gauge_ = &lives.AddComponent<ProgressVectorAnim>();
            gauge_->spritePath = set.stem;
            gauge_->firstFrame = set.first;
            gauge_->lastFrame = set.last;
        });
        return *gauge_;
    }
    platform::SpriteRenderer* renderer_ = nullptr;
    ProgressVectorAnim* gauge_ = nullptr;
};

// Inputs: the image set and the index asked for, on a hidden gauge that showed index 0.
// Expected: the renderer is shown again and the position it shows.
struct GaugeCase {
    // The index asked for counts from 0 and the expected position from 1, so frame 5 of the lives
    // set is position 6.
    ImageSet set;
    int frame;
    int shown;
};

class ProgressVectorAnimPlay : public ProgressVectorAnimTest,
                               public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(ProgressVectorAnimPlay, ShowsTheImageAtTheIndex) {
    const GaugeCase& c = GetParam();
    MakeGauge(c.set);
    // Hidden first, so that the check below proves Play itself turns the renderer on, even for an
    // index outside the set.
    renderer_->SetEnabled(false);
    gauge_->Play(c.frame);
    EXPECT_TRUE(renderer_->enabled());
    EXPECT_EQ(PositionOf(*renderer_, c.set), c.shown);
}

// The lives set has indices 0 to 5, so 6 and -1 leave position 1 in place. A set of one image
// shows nothing even for index 0, hence position 0.
INSTANTIATE_TEST_SUITE_P(Indices, ProgressVectorAnimPlay,
                         ::testing::Values(GaugeCase{kLivesSet, 5, 6}, GaugeCase{kLivesSet, 2, 3},
                                           GaugeCase{kLivesSet, 6, 1},   // past the set: unchanged
                                           GaugeCase{kLivesSet, -1, 1},  // below: unchanged
                                           GaugeCase{kOneSet, 0, 0}));   // one image: nothing new

}  // namespace
}  // namespace zarvo::testing
