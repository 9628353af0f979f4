// Physics steps per second with 300 bodies, each step one whole frame of the main loop (null
// renderer, one fixed step a frame: sync in, Box2D step, write back, contacts delivered): once as 300 boxes
// piling onto a ground, once as 300 trigger riders sweeping through 300 trigger items without bodies, as a
// level's road does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace {

using namespace platform;

constexpr int kBodies = 300;
constexpr int kWarmupSteps = 200;     // lets the pile settle
constexpr int kMeasuredSteps = 3000;  // one minute of game time at 50 steps per second
constexpr int kRepeats = 3;           // the median is reported, the machine being shared
constexpr int kColumns = 30;
constexpr float kSpacing = 1.2f;   // world units between bodies
constexpr float kRiderSpeed = 20;  // world units per second

long contacts = 0;

class Counter : public Cloneable<Counter, Behaviour> {
public:
    void OnTriggerEnter2D(Collider2D&) override { ++contacts; }
    void OnCollisionEnter2D(Collision2D&) override { ++contacts; }
    ZARVO_TYPE_NAME(Counter)
};

void Pile(Scene& scene) {
    Object& ground = scene.CreateObject("ground");
    ground.AddComponent<BoxCollider2D>().size = {kColumns * kSpacing + 10, 1};
    for (int i = 0; i < kBodies; ++i) {
        Object& o = scene.CreateObject("box" + std::to_string(i));
        float x = (i % kColumns - kColumns / 2) * kSpacing;
        float y = 2 + (i / kColumns) * kSpacing;
        o.transform().SetPosition({x, y, 0});
        o.AddComponent<BoxCollider2D>();
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<Counter>();
    }
}

void Road(Scene& scene) {
    for (int i = 0; i < kBodies; ++i) {
        Object& rider = scene.CreateObject("rider" + std::to_string(i));
        rider.transform().SetPosition({0, i * kSpacing, 0});
        rider.AddComponent<BoxCollider2D>().isTrigger = true;
        Rigidbody2D& rb = rider.AddComponent<Rigidbody2D>();
        rb.gravityScale = 0;
        rb.SetVelocity({kRiderSpeed, 0});
        rider.AddComponent<Counter>();
        Object& item = scene.CreateObject("item" + std::to_string(i));
        item.transform().SetPosition({10 + (i % kColumns) * kSpacing * 20, i * kSpacing, 0});
        item.AddComponent<CircleCollider2D>().isTrigger = true;
        item.AddComponent<Counter>();
    }
}

double StepsPerSecond(Engine& engine, const std::string& sceneName) {
    // A frame as long as one fixed step holds exactly one.
    auto FixedStep = [&engine] { engine.Frame(Time::fixedDeltaTime); };
    std::vector<double> runs;
    for (int r = 0; r < kRepeats; ++r) {
        SceneManager::LoadScene(sceneName);
        SceneManager::ApplyPendingLoad();
        for (int i = 0; i < kWarmupSteps; ++i) FixedStep();
        contacts = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMeasuredSteps; ++i) FixedStep();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        runs.push_back(kMeasuredSteps / seconds);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

}  // namespace

int main() {
    Log::SetEcho(false);
    SceneManager::Register("PhysicsPile", Pile);
    SceneManager::Register("PhysicsRoad", Road);
    Engine engine;
    if (!engine.Init(EngineOptions{})) return 1;
    const double pile = StepsPerSecond(engine, "PhysicsPile");
    std::printf("physics_bodies: %.0f steps/s (%.1f us a step), %d dynamic boxes piled on a ground\n", pile,
                1e6 / pile, kBodies);
    const double road = StepsPerSecond(engine, "PhysicsRoad");
    std::printf(
        "physics_bodies: %.0f steps/s (%.1f us a step), %d trigger riders through %d trigger items, "
        "%ld enters in the last run\n",
        road, 1e6 / road, kBodies, kBodies, contacts);
    return 0;
}
