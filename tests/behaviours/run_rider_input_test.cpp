// The rider's side of the one input path: swipes read by their upward travel, and the autopilot's
// gestures made exactly as a player's keys make them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/gestures.h"
#include "platform/input/input_system.h"
#include "platform/store/settings.h"
#include "platform/tween/tween.h"
#include "run/auto_pilot.h"
#include "run/player_controller.h"
#include "run/vehicle_controller.h"
#include "scenes/register_scenes.h"
#include "support/engine_fixture.h"

namespace zarvo {
namespace {

using platform::Find;
using platform::Vec2;

constexpr float kFrame = 0.02f;

std::string Fields(const platform::Finger& f) {
    std::ostringstream s;
    s << "id " << f.id << (f.isActive ? " active" : " lifted") << " start " << f.startPosition.x << ","
      << f.startPosition.y << " at " << f.position.x << "," << f.position.y << " delta "
      << f.swipeScaledDelta.x << "," << f.swipeScaledDelta.y << " taps " << f.tapCount;
    return s.str();
}

class RiderInput : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        RegisterScenes();
    }
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.Frame(kFrame);
    }
};

// Inputs: swipes in turn from lane 0, at every angle. Expected: only the sign of the swipe's
// upward travel counts, however far it goes sideways; a flat swipe, and one past the top or
// bottom lane, keeps the lane and still restarts the lane tweens.
TEST_F(RiderInput, ASwipeChangesLaneByTheSignOfItsUpwardTravel) {
    struct Step {
        Vec2 delta;
        int lane;
    } steps[] = {
        {{5, 70}, 1},      // mostly upward
        {{-70, 5}, 2},     // mostly sideways, a little upward
        {{70, -5}, 1},     // mostly sideways, a little downward
        {{-90, 0}, 1},     // flat: no lane
        {{100, 0.5f}, 2},  // the least upward drift
        {{0, 60}, 2},      // up from the top lane
        {{-60, -60}, 1},   // diagonal
        {{-80, -1}, 0},    // nearly flat, downward
        {{20, -90}, 0},    // down from the bottom lane
    };
    platform::SceneManager::LoadScene("Level2Scene");
    engine.Frame(kFrame);
    RunFor(3.3f + 0.6f);
    auto& rider = *Find("zarvo")->GetComponent<PlayerController>();
    ASSERT_TRUE(rider.started);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.delta.x) + ", " + std::to_string(s.delta.y));
        engine.Swipe(s.delta);
        engine.Frame(kFrame);
        EXPECT_EQ(rider.laneIndex, s.lane);
        EXPECT_TRUE(platform::Tween::IsTweening(*Find("zarvo")));
        RunFor(0.52f);
        EXPECT_NEAR(Find("zarvo")->transform().position().y, rider.lanesPos[s.lane], 1e-3f);
    }
}

// The autopilot steers round a vehicle in its lane and turbos on a held boost. Expected: its
// swipe and its double tap carry the very fields of the keyboard's Up and Space.
TEST_F(RiderInput, TheAutopilotSwipesAndTapsAsTheKeysDo) {
    platform::Screen::Configure(1920, 1080, 2);
    platform::Scene& scene = platform::SceneManager::ActiveScene();
    platform::Object& zarvo = scene.CreateObject("zarvo");
    auto& rider = zarvo.AddComponent<PlayerController>();
    rider.SetEnabled(false);  // steered by hand here: no level around it
    rider.started = true;
    platform::Object& icon = scene.CreateObject("boost_icon");
    icon.AddComponent<platform::SpriteRenderer>();
    rider.boost_icon = &icon;
    platform::Object& bus = scene.CreateObject("bus");
    bus.tag = "vehicle";
    bus.transform().SetPosition({5, rider.lanesPos[0], 0});
    auto& traffic = bus.AddComponent<VehicleController>();
    traffic.SetEnabled(false);  // parked in lane 0: no level to drive in
    traffic.laneIndex = 0;
    zarvo.transform().SetPosition({0, rider.lanesPos[0], 0});
    zarvo.AddComponent<AutoPilot>();

    std::vector<std::string> swipes, taps;
    platform::Gestures::OnSwipe(this, [&](const platform::Finger& f) { swipes.push_back(Fields(f)); });
    platform::Gestures::OnTap(this, [&](const platform::Finger& f) { taps.push_back(Fields(f)); });
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    ASSERT_EQ(swipes.size(), 1u);
    ASSERT_EQ(taps.size(), 1u);
    zarvo.SetActive(false);  // the autopilot stops looking

    platform::InputSystem::PressKey("up");
    platform::InputSystem::PressKey("space");
    ASSERT_EQ(swipes.size(), 2u);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(swipes[0], swipes[1]);
    EXPECT_EQ(taps[0], taps[1]);
}

}  // namespace
}  // namespace zarvo
