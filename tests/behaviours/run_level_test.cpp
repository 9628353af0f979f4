// The level run's opening: the countdown, the rider's lanes and jumps, the camera and the backdrop,
// played in real level scenes on the null renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/store/settings.h"
#include "platform/tween/tween.h"
#include "platform/ui/label.h"
#include "run/camera_controller.h"
#include "run/countdown.h"
#include "run/player_controller.h"
#include "scenes/level_scenes.h"
#include "scenes/register_scenes.h"
#include "support/engine_fixture.h"

namespace zarvo {
namespace {

using platform::Find;
using platform::Vec3;

// One physics step per frame keeps contacts and velocities easy to follow.
constexpr float kFrame = 0.02f;

class LevelRun : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        RegisterScenes();
    }

    void Load(const std::string& scene, int difficulty = 0) {
        platform::Settings::SetInt("difficulty", difficulty);
        platform::SceneManager::LoadScene(scene);
        engine.Frame(kFrame);  // the load happens at the end of this frame
        engine.Frame(kFrame);  // Start runs here
        startTime = platform::Time::time();
    }
    void RunFor(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    // Runs until the rider has started and its speed tween has finished.
    void RideOff() { RunFor(3.3f + 0.6f); }
    float SinceStart() const { return platform::Time::time() - startTime; }

    PlayerController& Rider() { return *Find("zarvo")->GetComponent<PlayerController>(); }
    Vec3 RiderPos() { return Find("zarvo")->transform().position(); }
    int RiderOrder() { return Find("zarvo")->GetComponent<platform::SpriteRenderer>()->sortingOrder; }

    // A ramp made right in front of the rider, in its lane.
    void RampAhead(float distance) {
        platform::Object& ramp = platform::SceneManager::ActiveScene().CreateObject("ramp");
        Vec3 p = RiderPos();
        ramp.transform().SetPosition({p.x + distance, Rider().lanesPos[Rider().laneIndex], 0});
        auto& box = ramp.AddComponent<platform::BoxCollider2D>();
        box.isTrigger = true;
        box.size = {1.0f, 0.8f};
        box.offset = {0, 0.4f};
    }
    void Swipe(float dy) {
        engine.Swipe({0, dy});
        engine.Frame(kFrame);
    }

    float startTime = 0;
};

TEST_F(LevelRun, CountdownShowsEachTextOnTimeAndStartsTheRiderOnGo) {
    Load("Level3Scene");
    auto* label = Find("countdown")->GetComponent<platform::Label>();
    // Each text appears one frame after its moment at the latest; the rider starts with "GO!".
    struct Change {
        std::string text;
        float at;
    };
    std::vector<Change> seen;
    float startedAt = -1;
    std::string last = label->text;
    while (SinceStart() < 4.0f) {
        engine.Frame(kFrame);
        if (label->text != last) seen.push_back({label->text, SinceStart()}), last = label->text;
        if (startedAt < 0 && Rider().started) startedAt = SinceStart();
    }
    const std::vector<Change> expected{{"3", 0.3f}, {"2", 1.3f}, {"1", 2.3f}, {"GO!", 3.3f}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].text, expected[i].text);
        EXPECT_NEAR(seen[i].at, expected[i].at, kFrame * 1.5f) << seen[i].text;
    }
    EXPECT_NEAR(startedAt, 3.3f, kFrame * 1.5f);
}

TEST_F(LevelRun, CountdownBeepsThreeTimesThenSaysLetsGo) {
    Load("Level2Scene");
    platform::Audio::TakePlayed();
    RunFor(3.5f);
    std::vector<platform::PlayedSound> cues;
    for (const platform::PlayedSound& p : platform::Audio::TakePlayed())
        if (p.clip == "beep" || p.clip == "letsgo") cues.push_back(p);
    ASSERT_EQ(cues.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cues[i].clip, "beep");
    EXPECT_EQ(cues[3].clip, "letsgo");
    EXPECT_TRUE(cues[3].oneShot);
    EXPECT_FLOAT_EQ(cues[3].volume, 0.5f);
}

TEST_F(LevelRun, EveryLevelSceneFindsAllItsArtAndSound) {
    // Every renderer shows a picture and every source and clip field holds a sound once the
    // rider is away: a name the asset folder lacks would leave one empty.
    for (int level = 1; level <= 8; ++level) {
        Load("Level" + std::to_string(level) + "Scene");
        RideOff();
        for (platform::Object* obj : platform::SceneManager::ActiveScene().Objects()) {
            for (auto* r : obj->GetComponents<platform::SpriteRenderer>())
                EXPECT_NE(r->sprite, nullptr) << "level " << level << ": " << obj->name;
            for (auto* a : obj->GetComponents<platform::AudioSource>())
                EXPECT_NE(a->clip, nullptr) << "level " << level << ": " << obj->name;
        }
        EXPECT_NE(Find("Countdown")->GetComponent<Countdown>()->letsGo, nullptr);
        for (platform::AudioClip* clip : {Rider().crash, Rider().turboSnd, Rider().ching})
            EXPECT_NE(clip, nullptr) << "level " << level;
    }
}

TEST_F(LevelRun, CountdownFadesGoAtFourPointThreeSeconds) {
    Load("Level1Scene");
    auto* label = Find("countdown")->GetComponent<platform::Label>();
    RunFor(4.25f);
    EXPECT_EQ(label->text, "GO!");
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    RunFor(0.2f);
    EXPECT_LT(label->color.a, 1.0f);
    RunFor(0.3f);
    EXPECT_NEAR(label->color.a, 0.0f, 1e-4f);
}

TEST(CountdownInstruction, NamesTheScoreToReach) {
    // The race counts in thousands of Naira; a road with a bonus announces it on a new line.
    struct Case {
        bool racesRival;
        int completionBonus;
        int minScore;
        std::string sceneText;
        std::string expected;
    } cases[] = {
        {false, 0, 3000, "Collect NXXX to complete level", "Collect N3000 to complete level"},
        {false, 0, 4000, "XXX and XXX", "4000 and 4000"},
        {true, 0, 6000, "ignored XXX", "Race Dravik and make \n6K to complete level"},
        {true, 0, 6500, "", "Race Dravik and make \n6.5K to complete level"},
        {false, 10000, 6500, "Collect NXXX", "Collect N6500\n N10K bonus on completion"},
    };
    for (const Case& c : cases) {
        LevelParameters road;
        road.racesRival = c.racesRival;
        road.completionBonus = c.completionBonus;
        road.minScore = c.minScore;
        EXPECT_EQ(Countdown::InstructionText(road, c.sceneText), c.expected) << c.expected;
    }
}

TEST(LevelTable, OnlyTheRaceAndTheLastRoadHaveRulesOfTheirOwn) {
    // Dravik races on Allen Avenue with faster traffic; Magodo rides on turbo through standing
    // traffic and sewers for a bonus; every other road is ordinary.
    for (const LevelSetting& s : LevelSettings()) {
        const bool race = s.level == 7, last = s.level == 8;
        EXPECT_EQ(s.racesRival, race) << s.level;
        EXPECT_EQ(s.ridesOnTurbo, last) << s.level;
        EXPECT_EQ(s.sewersBite, last) << s.level;
        EXPECT_EQ(s.completionBonus, last ? 10000 : 0) << s.level;
        EXPECT_FLOAT_EQ(s.trafficSpeed, race ? 12.0f : last ? 0.0f : 10.0f) << s.level;
    }
}

TEST_F(LevelRun, SpeedsFollowLevelAndDifficulty) {
    struct Case {
        const char* scene;
        int difficulty;
        float riding;
        int turboSpeed, dravikSpeed, level8Speed;
        bool turbo;
    } cases[] = {
        {"Level2Scene", 0, 30, 45, 38, 37, false},
        {"Level2Scene", 1, 23, 38, 31, 30, false},
        {"Level8Scene", 0, 37, 45, 38, 37, true},
        {"Level8Scene", 1, 30, 38, 31, 30, true},
    };
    for (const Case& c : cases) {
        Load(c.scene, c.difficulty);
        RideOff();
        PlayerController& rider = Rider();
        EXPECT_FLOAT_EQ(rider.speed, c.riding) << c.scene << " difficulty " << c.difficulty;
        EXPECT_EQ(rider.turboSpeed, c.turboSpeed);
        EXPECT_EQ(rider.dravikSpeed, c.dravikSpeed);
        EXPECT_EQ(rider.level8Speed, c.level8Speed);
        EXPECT_EQ(rider.turbo, c.turbo);
        EXPECT_NEAR(Find("zarvo")->GetComponent<platform::Rigidbody2D>()->velocity().x, c.riding, 1e-3f);
    }
}

TEST_F(LevelRun, DravikSetsOffWithTheRiderOnLevelSeven) {
    // He waits through the countdown and leaves on "GO!" at the rival's speed for the difficulty.
    for (auto [difficulty, rivalSpeed] : {std::pair{0, 38.0f}, std::pair{1, 31.0f}}) {
        Load("Level7Scene", difficulty);
        auto* body = Find("dravik")->GetComponent<platform::Rigidbody2D>();
        RunFor(3.2f);
        EXPECT_FLOAT_EQ(body->velocity().x, 0);
        RunFor(0.7f);
        EXPECT_NEAR(body->velocity().x, rivalSpeed, 1e-3f) << "difficulty " << difficulty;
    }
    Load("Level6Scene");
    EXPECT_EQ(Find("dravik"), nullptr);
}

TEST_F(LevelRun, RiderStartsAtTheLeftEdgeOfTheViewInItsLane) {
    Load("Level1Scene");
    platform::Camera* cam = platform::Camera::main();
    const float left = cam->ViewportToWorldPoint({0, 0, 0}).x;
    EXPECT_NEAR(RiderPos().x, left, 1e-3f);
    EXPECT_NEAR(RiderPos().y, -2.0f, 1e-4f);
    EXPECT_EQ(RiderOrder(), 6);
}

TEST_F(LevelRun, SwipesChangeLaneWithinTheRoad) {
    // Swipes in order from lane 0; flat swipes and swipes past an edge keep the lane
    // but still restart the tweens towards it.
    struct Step {
        float dy;
        int lane;
    } steps[] = {{-120, 0}, {150, 1}, {0, 1}, {90, 2}, {200, 2}, {-80, 1}, {-80, 0}};
    Load("Level4Scene");
    RideOff();
    PlayerController& rider = Rider();
    for (const Step& s : steps) {
        Swipe(s.dy);
        EXPECT_EQ(rider.laneIndex, s.lane) << "dy " << s.dy;
        EXPECT_EQ(RiderOrder(), rider.depth[s.lane]);
        EXPECT_TRUE(platform::Tween::IsTweening(*Find("zarvo")));
        RunFor(0.52f);
        EXPECT_NEAR(RiderPos().y, rider.lanesPos[s.lane], 1e-3f);
        const float scale = Find("zarvo")->transform().localScale().x;
        EXPECT_NEAR(scale, rider.lanesScale[s.lane], 1e-3f);
        EXPECT_NEAR(Find("ground")->transform().position().y, rider.lanesPos[s.lane], 1e-4f);
    }
}

TEST_F(LevelRun, RampJumpKickAndGravityDependOnLevel) {
    // Elsewhere the kick equals the speed and gravity scales with it; level 8 uses gravity 10.
    struct Case {
        const char* scene;
        float gravityScale;
        float kick;
    } cases[] = {{"Level2Scene", 6, 30}, {"Level8Scene", 10, 37}};
    for (const Case& c : cases) {
        Load(c.scene);
        RideOff();
        RampAhead(1.5f);
        auto* body = Find("zarvo")->GetComponent<platform::Rigidbody2D>();
        for (int i = 0; i < 50 && !Rider().jumping; ++i) engine.Frame(kFrame);
        ASSERT_TRUE(Rider().jumping) << c.scene;
        EXPECT_FLOAT_EQ(body->GetGravityScale(), c.gravityScale) << c.scene;
        EXPECT_NEAR(body->velocity().y, c.kick, 0.5f) << c.scene;
        EXPECT_TRUE(Rider().hit);
    }
}

TEST_F(LevelRun, JumpRisesAndLandsBackInLane) {
    Load("Level2Scene");
    RideOff();
    RampAhead(1.5f);
    const float lane = Rider().lanesPos[0];
    float top = lane;
    bool landed = false;
    bool wasJumping = false;
    bool bounced = false;  // the first touch of the ground throws the rider up once more
    for (int i = 0; i < 400 && !landed; ++i) {
        engine.Frame(kFrame);
        top = std::max(top, RiderPos().y);
        wasJumping = wasJumping || Rider().jumping;
        bounced = bounced || (Rider().jumping && Rider().groundCount == 1 &&
                              Find("zarvo")->GetComponent<platform::Rigidbody2D>()->velocity().y > 0);
        landed = wasJumping && !Rider().jumping;
    }
    ASSERT_TRUE(landed);
    EXPECT_TRUE(bounced);
    // v^2 / 2g with v 30 and g 6 x 9.81, less the few steps before the ramp's contact.
    EXPECT_NEAR(top - lane, 7.6f, 0.4f);
    EXPECT_NEAR(RiderPos().y, lane, 1e-4f);
    EXPECT_EQ(Rider().groundCount, 0);
    EXPECT_FALSE(Find("ground")->GetComponent<platform::Collider2D>()->enabled());
    EXPECT_TRUE(Find("zarvo")->GetComponent<platform::BoxCollider2D>()->isTrigger);
    EXPECT_FLOAT_EQ(Find("zarvo")->GetComponent<platform::Rigidbody2D>()->GetGravityScale(), 0);
}

TEST_F(LevelRun, RampInTheMiddleOfALaneChangeFinishesItAtOnce) {
    Load("Level3Scene");
    RideOff();
    Swipe(150);
    RunFor(0.1f);
    ASSERT_LT(RiderPos().y, Rider().lanesPos[1] - 0.5f);
    Rider().OnTriggerEnter2D(*[&] {
        platform::Object& ramp = platform::SceneManager::ActiveScene().CreateObject("ramptruck");
        return &ramp.AddComponent<platform::BoxCollider2D>();
    }());
    EXPECT_TRUE(Rider().jumping);
    EXPECT_NEAR(RiderPos().y, Rider().lanesPos[1], 1e-4f);
    EXPECT_EQ(RiderOrder(), Rider().depth[1]);
}

TEST_F(LevelRun, SwipesWhileAirborneAreLost) {
    Load("Level1Scene");
    RideOff();
    RampAhead(1.5f);
    for (int i = 0; i < 50 && !Rider().jumping; ++i) engine.Frame(kFrame);
    ASSERT_TRUE(Rider().jumping);
    Swipe(150);
    EXPECT_EQ(Rider().laneIndex, 0);
    for (int i = 0; i < 400 && Rider().jumping; ++i) engine.Frame(kFrame);
    ASSERT_FALSE(Rider().jumping);
    Swipe(150);
    EXPECT_EQ(Rider().laneIndex, 1);
}

TEST_F(LevelRun, RunEndsAtTheEndOfTheRoad) {
    Load("Level1Scene");
    RideOff();
    PlayerController& rider = Rider();
    const float end = rider.worldBounds.x * static_cast<float>(rider.worldLength);
    EXPECT_NEAR(Find("finishline")->transform().position().x, end + 1, 1e-3f);
    platform::Object& zarvo = *Find("zarvo");
    zarvo.transform().SetPosition({end - 2.0f, RiderPos().y, 0});
    engine.Frame(kFrame);
    EXPECT_FALSE(rider.ended);
    RunFor(0.1f);  // 30 units a second covers the last two in well under this
    EXPECT_TRUE(rider.ended);
    EXPECT_GE(RiderPos().x, end);
}

TEST_F(LevelRun, CameraClosesTheGapBySmoothSpeed) {
    // Per physics step the camera closes smoothSpeed of the gap, clamped to 0..1; y is held at 0.
    struct Case {
        float smooth;
        float closes;
    } cases[] = {{1, 1}, {0, 0}, {0.3f, 0.3f}, {2.5f, 1}, {-1, 0}};
    for (const Case& c : cases) {
        Load("Level1Scene");
        auto* follower = platform::Camera::main()->object().GetComponent<CameraController>();
        follower->smoothSpeed = c.smooth;
        platform::Object& cam = platform::Camera::main()->object();
        cam.transform().SetPosition({cam.transform().position().x, 3, -10});
        platform::Object& zarvo = *Find("zarvo");
        zarvo.transform().SetPosition({RiderPos().x + 10, RiderPos().y, 0});
        const float before = cam.transform().position().x;
        const float target = RiderPos().x + follower->offset.x;
        engine.Frame(kFrame);
        const float after = cam.transform().position().x;
        EXPECT_NEAR(after - before, (target - before) * c.closes, 1e-3f) << "smoothSpeed " << c.smooth;
        EXPECT_FLOAT_EQ(cam.transform().position().y, 0);
    }
}

}  // namespace
}  // namespace zarvo
