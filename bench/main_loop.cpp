// Frames per second of the main loop, null renderer and null sound: a scene of 1,000 idle
// behaviours, and one of 200 running tweens.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/app/engine.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween.h"

namespace {

constexpr int kIdleBehaviours = 1000;
constexpr int kTweens = 200;
constexpr int kWarmupFrames = 60;
constexpr int kMeasuredFrames = 3000;
// The tweens must outlast 60 warm-up and 3,000 measured frames; 1000 s over 3,060 frames allows
// steps of up to about 0.33 s each.
constexpr float kTweenSeconds = 1000;  // long enough to run through the whole measurement

// Both updates are overridden with empty bodies, so the measured cost is the engine's work of
// calling them, not work done inside them.
class Idle : public platform::Cloneable<Idle, platform::Behaviour> {
public:
    void Update() override {}
    void FixedUpdate() override {}
    ZARVO_TYPE_NAME(Idle)
};

// Each frame is given the engine's fixed frame length rather than the elapsed time, so the loop
// runs flat out and the result is throughput: 3,000 frames in 0.5 s give 6,000.
double MeasureFps(platform::Engine& engine, const std::string& scene) {
    platform::SceneManager::LoadScene(scene);
    // LoadScene only files a request; applying it here puts every warm-up frame in the new scene.
    platform::SceneManager::ApplyPendingLoad();
    for (int i = 0; i < kWarmupFrames; ++i) engine.Frame(engine.frameSeconds());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) engine.Frame(engine.frameSeconds());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return kMeasuredFrames / seconds;
}

}  // namespace

int main() {
    platform::SceneManager::Register("IdleBench", [](platform::Scene& scene) {
        for (int i = 0; i < kIdleBehaviours; ++i)
            scene.CreateObject("idle" + std::to_string(i)).AddComponent<Idle>();
    });
    // The builder runs when the scene is loaded, so the tweens start inside MeasureFps, not here.
    platform::SceneManager::Register("TweenBench", [](platform::Scene& scene) {
        for (int i = 0; i < kTweens; ++i) {
            platform::Object& obj = scene.CreateObject("tweened" + std::to_string(i));
            platform::Tween::MoveX(obj, 100, kTweenSeconds).SetEase(platform::Ease::EaseOutSine);
        }
    });

    platform::Engine engine;
    platform::EngineOptions options;
    options.renderer = platform::RendererKind::Null;
    if (!engine.Init(options)) return 1;
    const double idleFps = MeasureFps(engine, "IdleBench");
    std::printf("main_loop: %.0f frames/s with %d idle behaviours (null renderer, %d frames)\n", idleFps,
                kIdleBehaviours, kMeasuredFrames);
    const double tweenFps = MeasureFps(engine, "TweenBench");
    // The live count is read before Shutdown, with the tween scene still loaded; a count below
    // kTweens would mean some ended early.
    std::printf(
        "main_loop: %.0f frames/s with %d running tweens (null renderer, %d frames), %d tweens live\n",
        tweenFps, kTweens, kMeasuredFrames, platform::Tween::Count());
    engine.Shutdown();
    return 0;
}
