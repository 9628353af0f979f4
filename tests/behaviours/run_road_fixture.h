#pragma once

#include <cmath>
#include <string>

#include "data/game_data.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/collider2d.h"
#include "platform/resources/resources.h"
#include "platform/store/settings.h"
#include "run/deploy_items.h"
#include "run/item_controller.h"
#include "run/player_controller.h"
#include "run/vehicle_controller.h"
#include "scenes/register_scenes.h"
#include "support/engine_fixture.h"

namespace zarvo::testing {

/// A real level scene with its spawners switched off, so that a test puts on the road exactly
/// the traffic and items it needs, and touches them to the rider as the physics would.
class RoadRun : public testsupport::EngineTest {
protected:
    static constexpr float kFrame = 0.02f;  // one physics step a frame

    void SetUp() override {
        EngineTest::SetUp();
        StartEngine();
        RegisterScenes();
    }

    /// Loads "Level<n>Scene" with the road empty (road blocks still come if asked); Start has run.
    void Load(int level, int difficulty = 0, bool roadBlocks = false) {
        platform::Settings::SetInt("difficulty", difficulty);
        platform::SceneManager::LoadScene("Level" + std::to_string(level) + "Scene");
        engine.Frame(kFrame);
        engine.Frame(kFrame);
        platform::Find("traffic")->GetComponent<platform::Behaviour>()->StopAllCoroutines();
        if (!roadBlocks)
            platform::Find("roadblocks")->GetComponent<platform::Behaviour>()->StopAllCoroutines();
        platform::Find("Main Camera")->GetComponent<deployItems>()->SetEnabled(false);
    }
    void RunFor(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    /// Through the countdown until the rider rides at its speed.
    void RideOff() { RunFor(3.3f + 0.6f); }

    static PlayerController& Rider() { return *platform::Find("zarvo")->GetComponent<PlayerController>(); }
    static platform::Object& RiderObject() { return *platform::Find("zarvo"); }

    /// A copy of a template beside the rider (out of its reach), its Start run; lane -1 is the rider's.
    platform::Object& Make(const std::string& templatePath, int lane = -1) {
        platform::Object& obj = platform::Instantiate(*platform::Resources::LoadTemplate(templatePath));
        const int l = lane < 0 ? Rider().laneIndex : lane;
        if (auto* v = obj.GetComponent<VehicleController>()) v->laneIndex = l;
        if (auto* i = obj.GetComponent<ItemController>()) i->laneIndex = l;
        obj.transform().SetPosition({RiderObject().transform().position().x + 200, Rider().lanesPos[l], 0});
        engine.Frame(kFrame);
        return obj;
    }
    platform::Object& Vehicle(const char* type, int lane = -1) {
        return Make(std::string("Prefabs/Vehicles/") + type, lane);
    }
    platform::Object& Item(const char* type, int lane = -1) {
        return Make(std::string("Prefabs/Items/") + type, lane);
    }

    /// The rider and obj begin to touch: both sides hear of it, the rider first.
    static void Touch(platform::Object& obj) {
        platform::Collider2D& riderBox = *RiderObject().GetComponent<platform::Collider2D>();
        platform::Collider2D& other = *obj.GetComponent<platform::Collider2D>();
        Rider().OnTriggerEnter2D(other);
        for (auto* b : obj.GetComponents<platform::Behaviour>()) b->OnTriggerEnter2D(riderBox);
    }

    static bool Shows(const char* name) {
        return platform::Find(name)->GetComponent<platform::SpriteRenderer>()->enabled();
    }
    static int Score() { return platform::Settings::GetInt("score", 0); }
};

}  // namespace zarvo::testing
