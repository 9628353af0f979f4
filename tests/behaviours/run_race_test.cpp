// The race on level 7: the rival first at the line ends the rider's run as lost.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/rider_vector_anim.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/store/settings.h"
#include "run/player_controller.h"
#include "scenes/register_scenes.h"
#include "support/engine_fixture.h"

namespace zarvo {
namespace {

using platform::Find;

constexpr float kFrame = 0.02f;

class Race : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        RegisterScenes();
        platform::SceneManager::LoadScene("Level7Scene");
        RunFor(4.0f);  // past "GO!": both riders are off
    }
    void RunFor(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    static PlayerController& Rider() { return *Find("zarvo")->GetComponent<PlayerController>(); }
    static platform::Object& Rival() { return *Find("dravik"); }
};

TEST_F(Race, TheRivalFirstAtTheLineEndsTheRunAsLost) {
    ASSERT_TRUE(Rider().started);
    ASSERT_EQ(Rider().livesLost, 0);
    const float line = Rider().FinishX();
    ASSERT_LT(Rider().transform().position().x, line - 100);
    // Dravik half a second short of the line, riding at his race speed.
    platform::Object& rival = Rival();
    rival.transform().SetPosition(
        {line - 0.5f * static_cast<float>(Rider().dravikSpeed), rival.transform().position().y, 0});

    RunFor(0.7f);
    EXPECT_TRUE(Rider().ended);
    EXPECT_FALSE(Rider().started);  // the rider's end of run has run, once
    EXPECT_EQ(Rider().livesLost, 5);
    EXPECT_EQ(platform::Settings::GetInt("livesLost", -1), 5);
    EXPECT_EQ(platform::Settings::GetInt("stars", -1), 0);
    // He stops at the line.
    EXPECT_FLOAT_EQ(rival.GetComponent<platform::Rigidbody2D>()->velocity().x, 0);

    RunFor(2.1f);
    EXPECT_EQ(platform::SceneManager::ActiveScene().name(), "LevelEndScene");
    EXPECT_EQ(platform::Settings::GetInt("livesLost", -1), 5);
    EXPECT_EQ(platform::Settings::GetInt("stars", -1), 0);
}

TEST_F(Race, TheRiderFirstAtTheLineLeavesTheRivalOutOfIt) {
    const float line = Rider().FinishX();
    Rider().transform().SetPosition({line - 1, Rider().transform().position().y, 0});
    Rider().hit = true;  // no traffic in the way of the last metre
    RunFor(0.2f);
    EXPECT_TRUE(Rider().ended);
    EXPECT_LT(Rival().transform().position().x, line);
    EXPECT_LT(Rider().livesLost, 5);
    EXPECT_GT(platform::Settings::GetInt("stars", -1), 0);
}

}  // namespace
}  // namespace zarvo
