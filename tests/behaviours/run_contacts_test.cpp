// The rider's side of the road: crashes into traffic, sewers, passengers, the turbo and the level
// end with its stars, saved progress and leaderboard report, in real level scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "anim/progress_vector_anim.h"
#include "anim/vector_anim.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/gfx/camera.h"
#include "platform/input/gestures.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/services/games_service.h"
#include "platform/ui/label.h"
#include "run/points_animate.h"
#include "run_road_fixture.h"

namespace zarvo::testing {
namespace {

using platform::Find;

class Contacts : public RoadRun {};

// Inputs: a vehicle touching the riding rider in some situation. Expected: whether it costs a
// life, whether the run ends, and the lives lost after it.
TEST_F(Contacts, CrashRules) {
    struct Case {
        const char* what;
        const char* vehicle;
        int lane;         // -1: the rider's own
        float riseSpeed;  // the rider's upward speed at the contact
        bool immune;      // hit already set
        int livesBefore;
        bool crash;
        bool ended;
        int livesAfter;
    } cases[] = {
        {"same lane", "danfo", -1, 0, false, 0, true, false, 1},
        {"another lane", "danfo", 2, 0, false, 0, false, false, 0},
        {"rising at 10", "car", -1, 10, false, 0, false, false, 0},
        {"rising just under 10", "car", -1, 9.5f, false, 0, true, false, 1},
        {"while immune", "keke", -1, 0, true, 0, false, false, 0},
        {"traffic police", "lastma", -1, 0, false, 1, true, true, 5},
        {"the fifth crash", "danfo", -1, 0, false, 4, true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(2);
        RideOff();
        platform::Object& v = Vehicle(c.vehicle, c.lane);
        PlayerController& rider = Rider();
        rider.livesLost = c.livesBefore;
        rider.hit = c.immune;
        auto* body = RiderObject().GetComponent<platform::Rigidbody2D>();
        body->SetVelocity({body->velocity().x, c.riseSpeed});
        Touch(v);
        EXPECT_EQ(rider.livesLost, c.livesAfter);
        EXPECT_EQ(rider.ended, c.ended);
        // The vehicle plays its crash unless the rider was immune already (it does not look at
        // how fast the rider rises).
        EXPECT_EQ(v.GetComponent<VehicleController>()->hit, c.lane < 0 && !c.immune);
        if (!c.crash) continue;
        EXPECT_FLOAT_EQ(rider.speed, 0);
        EXPECT_TRUE(rider.hit);
        EXPECT_TRUE(Shows("lifelost"));
        EXPECT_EQ(Find("lives")->GetComponent<platform::SpriteRenderer>()->sprite->name,
                  "Sprites/lives_" + std::to_string(c.livesAfter + 1));
        // Only the traffic police stop where they were hit.
        EXPECT_EQ(v.GetComponent<VehicleController>()->speed == 0, std::string(c.vehicle) == "lastma");
        RunFor(1.7f);
        // A crash with lives left rides on after a second, immune for two; the last one stays down.
        if (c.ended) {
            EXPECT_FALSE(rider.started);
        } else {
            EXPECT_FLOAT_EQ(rider.speed, static_cast<float>(rider.playerSpeed));
            EXPECT_TRUE(rider.hit);
            RunFor(0.4f);
            EXPECT_FALSE(rider.hit);
        }
    }
}

// Inputs: a crash with lives left, and whether the run ends (as when the rival reaches the line)
// while the rider is down. Expected, 2.2 s after the crash: the speed, whether the rider is still
// immune and the state its animator shows. An ended run is not ridden on, and stays immune.
TEST_F(Contacts, ARunThatEndsWhileTheRiderIsDownIsNotRiddenOn) {
    struct Case {
        bool endsWhileDown;
        float speed;
        bool hit;
        int startFrame;  // of the animator's state: "End" 78, "Move" 1
    } cases[] = {{false, 30, false, 1}, {true, 0, true, 78}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endsWhileDown);
        Load(7);
        RideOff();
        PlayerController& rider = Rider();
        Touch(Vehicle("danfo"));
        ASSERT_EQ(rider.livesLost, 1);
        RunFor(0.3f);
        if (c.endsWhileDown) rider.ended = true;
        RunFor(1.9f);
        EXPECT_FLOAT_EQ(rider.speed, c.speed);
        EXPECT_EQ(rider.hit, c.hit);
        EXPECT_EQ(RiderObject().GetComponent<VectorAnim>()->startFrame, c.startFrame);
    }
}

// Inputs: the level and the rider's speed as it meets a ramp. Expected: the jump's gravity
// scale, the speed over five exactly (ten on the last road), and an upward kick of the speed.
TEST_F(Contacts, AJumpFallsFasterTheFasterTheRiderGoes) {
    struct Case {
        int level;
        float speed;
        float gravityScale;
    } cases[] = {
        {2, 30, 6}, {2, 23, 23.0f / 5}, {2, 0.15f, 0.15f / 5}, {2, 0.01f, 0.01f / 5}, {8, 0.15f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Load(c.level);
        RideOff();
        PlayerController& rider = Rider();
        rider.speed = c.speed;
        auto* body = RiderObject().GetComponent<platform::Rigidbody2D>();
        body->SetVelocity({c.speed, 0});
        platform::Object& ramp = platform::SceneManager::ActiveScene().CreateObject("ramp");
        ramp.AddComponent<platform::BoxCollider2D>().isTrigger = true;
        Touch(ramp);
        ASSERT_TRUE(rider.jumping);
        EXPECT_EQ(body->GetGravityScale(), c.gravityScale);
        EXPECT_EQ(body->velocity().y, c.speed);
    }
}

TEST_F(Contacts, ACrashInTheAirLandsTheRiderFirst) {
    Load(2);
    RideOff();
    PlayerController& rider = Rider();
    platform::Object& ramp = platform::SceneManager::ActiveScene().CreateObject("ramp");
    ramp.AddComponent<platform::BoxCollider2D>().isTrigger = true;
    Touch(ramp);
    ASSERT_TRUE(rider.jumping);
    RunFor(0.55f);  // past the jump's immune first half second, still rising
    ASSERT_FALSE(rider.hit);
    auto* body = RiderObject().GetComponent<platform::Rigidbody2D>();
    body->SetVelocity({body->velocity().x, -5});  // coming down onto a car
    Touch(Vehicle("car"));
    EXPECT_FALSE(rider.jumping);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 0);
    EXPECT_FLOAT_EQ(RiderObject().transform().position().y, rider.lanesPos[rider.laneIndex]);
    EXPECT_EQ(rider.livesLost, 1);
}

TEST_F(Contacts, SewersCostALifeOnlyOnTheLastRoadWithoutSlowingTheRider) {
    for (int level : {2, 8}) {
        SCOPED_TRACE(level);
        Load(level);
        RideOff();
        const float before = Rider().speed;
        Touch(Item("sewer"));
        EXPECT_EQ(Rider().livesLost, level == 8 ? 1 : 0);
        EXPECT_FLOAT_EQ(Rider().speed, before);
        if (level != 8) continue;
        EXPECT_TRUE(Rider().hit);
        RunFor(0.6f);
        EXPECT_FALSE(Rider().hit);
    }
}

TEST_F(Contacts, APassengerRidesFiveSecondsAndPaysTheFare) {
    Load(3);
    RideOff();
    platform::Object& psg = Item("psg");
    const int points = psg.GetComponent<ItemController>()->points;
    Touch(psg);
    EXPECT_TRUE(Rider().picked);
    EXPECT_EQ(Rider().animPrefix, "Psg");
    EXPECT_TRUE(Rider().psgRnd == "0" || Rider().psgRnd == "1");
    EXPECT_TRUE(Shows("psg_icon"));
    EXPECT_TRUE(Shows("psg_timer"));
    EXPECT_TRUE(Shows("psg_up"));
    EXPECT_FALSE(psg.GetComponent<platform::SpriteRenderer>()->enabled());
    EXPECT_EQ(Score(), points);

    // A second passenger is refused while the first rides, though its points count.
    platform::Object& second = Item("psg");
    const std::string look = Rider().psgRnd;
    Touch(second);
    EXPECT_EQ(Score(), 2 * points);
    EXPECT_EQ(Rider().psgRnd, look);

    RunFor(4.8f);
    EXPECT_TRUE(Rider().picked);
    for (int i = 0; i < 150 && Rider().picked; ++i) engine.Frame(kFrame);  // the timer ring runs out
    EXPECT_FALSE(Rider().picked);
    EXPECT_EQ(Score(), 2 * points + 300);
    EXPECT_EQ(Find("points")->GetComponent<platform::Label>()->text, "N" + std::to_string(Score()));
    EXPECT_FALSE(Shows("psg_icon"));
    EXPECT_FALSE(Shows("psg_timer"));
    EXPECT_EQ(Rider().animPrefix, "");
    // The fare floats up over the rider.
    bool fare = false;
    for (platform::Object* o : platform::SceneManager::ActiveScene().Objects())
        if (o->name == "points(Clone)" && o->GetComponent<platform::Label>()->text == "+300") fare = true;
    EXPECT_TRUE(fare);
}

TEST_F(Contacts, APassengerIsLostInACrash) {
    Load(3);
    RideOff();
    Touch(Item("psg"));
    const int before = Score();
    Touch(Vehicle("danfo"));
    EXPECT_FALSE(Rider().picked);
    EXPECT_FALSE(Shows("psg_icon"));
    EXPECT_FALSE(Shows("psg_timer"));
    RunFor(5.5f);
    EXPECT_EQ(Score(), before);
}

// Inputs: a tap of some count, with or without a boost held, with or without a turbo running.
// Expected: only a double tap with a boost held and no turbo running starts one.
TEST_F(Contacts, TurboStartsOnADoubleTapWithABoostHeld) {
    struct Case {
        int taps;
        bool boost;
        bool turboOn;
        bool starts;
    } cases[] = {
        {1, true, false, false},  {2, true, false, true}, {3, true, false, false},
        {2, false, false, false}, {2, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.taps) + " taps, boost " + std::to_string(c.boost) + ", turbo " +
                     std::to_string(c.turboOn));
        Load(2);
        RideOff();
        if (c.boost) Touch(Item("boost"));
        Rider().turbo = c.turboOn;
        platform::Audio::TakePlayed();
        platform::Gestures::RaiseTap(platform::Gestures::MakeTap(1, {960, 540}, c.taps, true));
        RunFor(0.6f);
        EXPECT_EQ(Rider().speed == Rider().turboSpeed, c.starts);
        EXPECT_EQ(Shows("boost_timer"), c.starts);
        if (!c.starts) continue;
        EXPECT_TRUE(Rider().turbo);
        EXPECT_TRUE(Shows("boost_up"));
        auto played = platform::Audio::TakePlayed();
        EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](auto& p) { return p.clip == "turbo"; }));
    }
}

TEST_F(Contacts, ATurboRiddenToItsEndPaysFiveHundred) {
    Load(2);
    RideOff();
    Touch(Item("boost"));
    const int before = Score();
    platform::Gestures::RaiseTap(platform::Gestures::MakeTap(1, {960, 540}, 2, true));
    RunFor(3.8f);
    EXPECT_TRUE(Rider().turbo);
    for (int i = 0; i < 150 && Rider().turbo; ++i) engine.Frame(kFrame);  // the timer ring runs out
    EXPECT_FALSE(Rider().turbo);
    RunFor(0.6f);
    EXPECT_EQ(Score(), before + 500);
    EXPECT_FALSE(Shows("boost_icon"));
    EXPECT_FLOAT_EQ(Rider().speed, static_cast<float>(Rider().playerSpeed));
}

TEST_F(Contacts, ATurboCutShortPaysNothing) {
    for (bool byCrash : {true, false}) {
        SCOPED_TRACE(byCrash ? "a crash" : "the end of the road");
        Load(2);
        RideOff();
        Touch(Item("boost"));
        platform::Gestures::RaiseTap(platform::Gestures::MakeTap(1, {960, 540}, 2, true));
        RunFor(1.0f);
        const int before = Score();
        if (byCrash) {
            Touch(Vehicle("danfo"));
            EXPECT_FALSE(Shows("boost_timer"));
        } else {
            Rider().ended = true;
        }
        RunFor(4.0f);
        EXPECT_EQ(Score(), before);
        if (byCrash) {
            // A boost still held survives a crash; a running turbo does not.
            EXPECT_FALSE(Shows("boost_icon"));
            EXPECT_FLOAT_EQ(Rider().speed, static_cast<float>(Rider().playerSpeed));
        }
    }
}

TEST_F(Contacts, AHeldBoostSurvivesACrash) {
    Load(2);
    RideOff();
    Touch(Item("boost"));
    Touch(Vehicle("danfo"));
    EXPECT_TRUE(Shows("boost_icon"));
}

// The level end. Inputs: the level, the run (money, lives lost, difficulty), what the record held
// before and the sign-in state. Expected: the keys the level-end screen reads, the record, and
// what went to the leaderboard.
TEST_F(Contacts, LevelEndTable) {
    struct Case {
        const char* what;
        int level;
        int score;
        int livesLost;
        int difficulty;
        LevelInfo before;  // the level's own entry
        int otherScore;    // level 1's best (a level played on difficulty otherDifficulty)
        int otherDifficulty;
        int loginSuccess;
        bool available;   // the games service signs in
        int storedScore;  // "score" after
        int stars;
        LevelInfo after;
        bool nextOpen;
        std::vector<std::string> log;  // in order
    } cases[] = {
        {"a success",
         2,
         5000,
         1,
         0,
         {false, 0, 0, 0},
         0,
         0,
         1,
         true,
         5000,
         2,
         {false, 5000, 2, 0},
         true,
         {"Reporting score 5000 on leaderboard mr_zarvo_hd_leaderboard", "Reported score successfully"}},
        {"below the minimum",
         2,
         100,
         0,
         0,
         {false, 0, 0, 0},
         0,
         0,
         1,
         true,
         100,
         3,
         {false, 0, 0, 0},
         false,
         {}},
        {"the last road's bonus",
         8,
         5000,
         0,
         0,
         {false, 0, 0, 0},
         0,
         0,
         1,
         true,
         15000,
         3,
         {false, 15000, 3, 0},
         false,
         {"Reporting score 15000 on leaderboard mr_zarvo_hd_leaderboard", "Reported score successfully"}},
        {"a better score with more lives lost",
         2,
         6000,
         3,
         0,
         {false, 4000, 3, 0},
         0,
         0,
         1,
         true,
         6000,
         1,
         {false, 6000, 1, 0},
         true,
         {"Reporting score 6000 on leaderboard mr_zarvo_hd_leaderboard", "Reported score successfully"}},
        {"a lower score",
         2,
         5000,
         0,
         1,
         {false, 9000, 2, 0},
         700,
         0,
         1,
         true,
         5000,
         3,
         {false, 9000, 2, 1},
         true,
         {"Reporting score 700 on leaderboard mr_zarvo_hd_leaderboard", "Reported score successfully"}},
        {"an easier level left out of the total",
         2,
         5000,
         0,
         0,
         {false, 0, 0, 0},
         2000,
         1,
         1,
         true,
         5000,
         3,
         {false, 5000, 3, 0},
         true,
         {"Reporting score 5000 on leaderboard mr_zarvo_hd_leaderboard", "Reported score successfully"}},
        {"signing in first",
         2,
         5000,
         0,
         0,
         {false, 0, 0, 0},
         0,
         0,
         0,
         true,
         5000,
         3,
         {false, 5000, 3, 0},
         true,
         {"Authentication successful", "Reported score successfully"}},
        {"a failed sign-in",
         2,
         5000,
         0,
         0,
         {false, 0, 0, 0},
         0,
         0,
         0,
         false,
         5000,
         3,
         {false, 5000, 3, 0},
         true,
         {"Authentication failed"}},
        {"all lives lost",
         2,
         5000,
         5,
         0,
         {false, 0, 0, 0},
         0,
         0,
         1,
         true,
         5000,
         0,
         {false, 0, 0, 0},
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.level, c.difficulty);
        GameData record = GameData::MakeDefault();
        record.levels[0] = {false, c.otherScore, 1, c.otherDifficulty};
        record.levels[static_cast<size_t>(c.level - 1)] = c.before;
        record.Store();
        platform::Settings::SetInt("loginSuccess", c.loginSuccess);
        platform::GamesService::SetAvailable(c.available);
        RideOff();
        platform::Settings::SetInt("score", c.score);
        Rider().livesLost = c.livesLost;
        Rider().ended = true;
        platform::Log::TakeRecent();
        RunFor(0.5f);

        EXPECT_FALSE(Rider().started);
        EXPECT_EQ(platform::Settings::GetInt("livesLost", -1), c.livesLost);
        EXPECT_EQ(platform::Settings::GetInt("stars", -1), c.stars);
        EXPECT_EQ(Score(), c.storedScore);
        const GameData now = GameData::Load();
        const LevelInfo& entry = now.levels[static_cast<size_t>(c.level - 1)];
        EXPECT_EQ(entry.score, c.after.score);
        EXPECT_EQ(entry.stars, c.after.stars);
        EXPECT_EQ(entry.difficulty, c.after.difficulty);
        if (c.level < 8) {
            EXPECT_EQ(!now.levels[static_cast<size_t>(c.level)].locked, c.nextOpen);
        } else {
            // The last road opens nothing: the roads between stay as they were.
            for (size_t i = 1; i + 1 < now.levels.size(); ++i) EXPECT_TRUE(now.levels[i].locked) << i;
        }
        std::vector<std::string> said;
        for (const std::string& line : platform::Log::TakeRecent())
            for (const char* want :
                 {"Reporting score", "Reported score", "Failed to report", "Authentication"})
                if (line.find(want) != std::string::npos) said.push_back(line.substr(line.find(want)));
        EXPECT_EQ(said, c.log);
        if (c.loginSuccess == 0) {
            EXPECT_EQ(platform::Settings::GetInt("loginSuccess", -1), c.available ? 1 : 0);
        }

        // The end animation a second in, the level-end screen two seconds in.
        RunFor(1.0f);
        EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "Level" + std::to_string(c.level) + "Scene");
        RunFor(1.0f);
        EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "LevelEndScene");
    }
}

TEST_F(Contacts, AMarkAtTheTopEdgeShowsWhereAJumpCarriedTheRider) {
    Load(2);
    RideOff();
    platform::Object& mark = *Find("jumpmarker");
    auto* label = mark.GetComponent<platform::Label>();
    engine.Frame(kFrame);
    EXPECT_FALSE(label->enabled());
    // Wholly above the view, then back in it.
    platform::Object& rider = RiderObject();
    const float top = platform::Camera::main()->orthographicSize;
    rider.transform().SetPosition({rider.transform().position().x, top + 3, 0});
    Rider().speed = 0;
    engine.Frame(kFrame);
    rider.transform().SetPosition({rider.transform().position().x, top + 3, 0});
    engine.Frame(kFrame);
    EXPECT_TRUE(label->enabled());
    const float riderX = platform::Camera::main()->WorldToScreenPoint(rider.transform().position()).x;
    EXPECT_NEAR(mark.transform().position().x, riderX, 1.0f);
    EXPECT_GT(mark.transform().position().y, platform::Screen::height() - 60);
    rider.transform().SetPosition({rider.transform().position().x, Rider().lanesPos[0], 0});
    engine.Frame(kFrame);
    EXPECT_FALSE(label->enabled());
}

TEST_F(Contacts, ARunThatEndsInTheAirComesDownInItsLane) {
    Load(2);
    RideOff();
    platform::Object& ramp = platform::SceneManager::ActiveScene().CreateObject("ramp");
    ramp.AddComponent<platform::BoxCollider2D>().isTrigger = true;
    Touch(ramp);
    RunFor(0.3f);
    ASSERT_TRUE(Rider().jumping);
    Rider().ended = true;
    RunFor(1.5f);
    EXPECT_FALSE(Rider().jumping);
    EXPECT_FLOAT_EQ(RiderObject().transform().position().y, Rider().lanesPos[Rider().laneIndex]);
    EXPECT_FLOAT_EQ(RiderObject().transform().rotation(), 0);
    EXPECT_TRUE(Rider().hit);
}

TEST_F(Contacts, EveryHappeningOnTheRoadIsHeard) {
    // Inputs: what the rider meets. Expected: the clips played (a vehicle's crash is one of its own).
    auto heard = [] {
        std::vector<std::string> clips;
        for (const platform::PlayedSound& p : platform::Audio::TakePlayed()) clips.push_back(p.clip);
        return clips;
    };
    auto has = [](const std::vector<std::string>& clips, const std::string& clip) {
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    };
    Load(8);
    RideOff();
    for (const char* item : {"psg", "boost", "pothole"}) {
        heard();
        Touch(Item(item));
        EXPECT_TRUE(has(heard(), item)) << item;
    }
    heard();
    Touch(Item("sewer"));
    const auto sewer = heard();
    EXPECT_TRUE(has(sewer, "sewer"));
    EXPECT_TRUE(has(sewer, "lifelost"));
    RunFor(0.6f);
    heard();
    Touch(Vehicle("danfo"));
    RunFor(0.2f);
    const auto crash = heard();
    EXPECT_TRUE(has(crash, "crash"));
    EXPECT_TRUE(has(crash, "lifelost"));
    EXPECT_TRUE(has(crash, "vehicle_crash1") || has(crash, "vehicle_crash2") || has(crash, "vehicle_crash3"));
}

// Inputs: amounts shown over the rider. Expected: a plus sign for a gain, and the amount in
// plain decimal: the shortest digits that read back the same, no exponent, no rounding.
TEST(PointsText, SignsGainsAndLossesInPlainDecimal) {
    struct Case {
        float points;
        const char* text;
    } cases[] = {
        {300, "+300"},
        {-50, "-50"},
        {0, "0"},
        {-0.0f, "0"},
        {2.5f, "+2.5"},
        {-0.5f, "-0.5"},
        {0.1f, "+0.1"},
        {299.75f, "+299.75"},
        {1234567, "+1234567"},
        {16777216, "+16777216"},
        {1e10f, "+10000000000"},
        {3e10f, "+30000000000"},
        {-123.456f, "-123.456"},
        {1.5e-5f, "+0.000015"},
        {-2e-7f, "-0.0000002"},
        {std::numeric_limits<float>::infinity(), "+inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(PointsAnimate::PointsText(c.points), c.text) << c.points;
}

// Inputs: colour texts as items and rewards carry them. Expected: the colour, or nothing, when
// the floating money keeps its template's colour.
TEST(PointsText, ColoursParseAsHtmlColourTexts) {
    struct Case {
        const char* text;
        std::optional<platform::Color> colour;
    };
    const Case cases[] = {
        {"#FEC633", platform::Color{0xFE / 255.0f, 0xC6 / 255.0f, 0x33 / 255.0f, 1}},
        {"#fec633", platform::Color{0xFE / 255.0f, 0xC6 / 255.0f, 0x33 / 255.0f, 1}},
        {"#FF000080", platform::Color{1, 0, 0, 0x80 / 255.0f}},
        {"#F80", platform::Color{1, 0x88 / 255.0f, 0, 1}},
        {"#F808", platform::Color{1, 0x88 / 255.0f, 0, 0x88 / 255.0f}},
        // The sixteen colour names, in any case.
        {"black", platform::Color{0, 0, 0, 1}},
        {"silver", platform::Color{0xC0 / 255.0f, 0xC0 / 255.0f, 0xC0 / 255.0f, 1}},
        {"gray", platform::Color{0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f, 1}},
        {"white", platform::Color{1, 1, 1, 1}},
        {"maroon", platform::Color{0x80 / 255.0f, 0, 0, 1}},
        {"red", platform::Color{1, 0, 0, 1}},
        {"purple", platform::Color{0x80 / 255.0f, 0, 0x80 / 255.0f, 1}},
        {"fuchsia", platform::Color{1, 0, 1, 1}},
        {"green", platform::Color{0, 0x80 / 255.0f, 0, 1}},
        {"lime", platform::Color{0, 1, 0, 1}},
        {"olive", platform::Color{0x80 / 255.0f, 0x80 / 255.0f, 0, 1}},
        {"yellow", platform::Color{1, 1, 0, 1}},
        {"navy", platform::Color{0, 0, 0x80 / 255.0f, 1}},
        {"blue", platform::Color{0, 0, 1, 1}},
        {"teal", platform::Color{0, 0x80 / 255.0f, 0x80 / 255.0f, 1}},
        {"aqua", platform::Color{0, 1, 1, 1}},
        {"Teal", platform::Color{0, 0x80 / 255.0f, 0x80 / 255.0f, 1}},
        {"FUCHSIA", platform::Color{1, 0, 1, 1}},
        // Not colours: the template's colour stays.
        {"", std::nullopt},
        {"grey", std::nullopt},
        {"orange", std::nullopt},
        {"re", std::nullopt},
        {"redd", std::nullopt},
        {" red", std::nullopt},
        {"#red", std::nullopt},
        {"FEC633", std::nullopt},
        {"#FEC63", std::nullopt},
        {"#GEC633", std::nullopt},
        {"#FEC633FF00", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<platform::Color> got = PointsAnimate::ParseHtmlColor(c.text);
        ASSERT_EQ(got.has_value(), c.colour.has_value()) << c.text;
        if (!got) continue;
        EXPECT_NEAR(got->r, c.colour->r, 1e-6f) << c.text;
        EXPECT_NEAR(got->g, c.colour->g, 1e-6f) << c.text;
        EXPECT_NEAR(got->b, c.colour->b, 1e-6f) << c.text;
        EXPECT_NEAR(got->a, c.colour->a, 1e-6f) << c.text;
    }
}

TEST_F(Contacts, TheFareFloatsUpAThirdOfTheScreenWholeOnScreenAndGoes) {
    Load(2);
    RideOff();
    PointsAnimate::showPoints(300, RiderObject(), "#FEC633");
    platform::Object* label = nullptr;
    for (platform::Object* o : platform::SceneManager::ActiveScene().Objects())
        if (o->name == "points(Clone)") label = o;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->transform().parent(), &Find("Canvas")->transform());
    auto* text = label->GetComponent<platform::Label>();
    EXPECT_EQ(text->text, "+300");
    EXPECT_FLOAT_EQ(text->fontSize, 0.04f * static_cast<float>(platform::Screen::width()));
    EXPECT_NEAR(text->color.r, 0xFE / 255.0f, 1e-3f);
    EXPECT_NEAR(text->color.b, 0x33 / 255.0f, 1e-3f);
    // The rider rides at the left edge: the text still shows whole, its plus sign too.
    const float x = label->transform().position().x;
    EXPECT_GE(x - PointsAnimate::kGlyphWidthPerFont * text->fontSize * 2, 0);
    const float y = label->transform().position().y;
    RunFor(0.46f);
    EXPECT_NEAR(label->transform().position().y, y + platform::Screen::height() / 3, 40);
    RunFor(0.1f);
    for (platform::Object* o : platform::SceneManager::ActiveScene().Objects())
        EXPECT_NE(o->name, "points(Clone)");
}

TEST(StarsTable, FromLivesLost) {
    const int expected[] = {3, 2, 2, 1, 1, 0};
    for (int lost = 0; lost <= 5; ++lost) EXPECT_EQ(PlayerController::StarsFor(lost), expected[lost]) << lost;
}

}  // namespace
}  // namespace zarvo::testing
