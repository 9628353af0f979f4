// Frames per second of the main loop (null renderer, null sound) while 200 tweens run: a mix
// of the kinds the screens use (moves, scales, fades, anchored slides, values with on-update),
// once as long tweens and once as short ones that restart from their on-complete, as the
// lane changes and pop-ups of a level do.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace {

using platform::Ease;
using platform::Object;
using platform::Tween;

constexpr int kTweens = 200;
constexpr int kKinds = 5;
constexpr int kWarmupFrames = 60;
constexpr int kMeasuredFrames = 20000;
constexpr int kRepeats = 3;             // the median of these is reported, the machine being shared
constexpr float kLongSeconds = 100000;  // outlasts the measurement
constexpr float kShortSeconds = 0.25f;  // about 15 frames at 60 Hz
float sink = 0;                         // keeps the on-update work from being optimised away

// Each restart heads the other way.
void FlipSide(Object& obj) {
    const platform::Vec3 p = obj.transform().position();
    obj.transform().SetPosition({p.x > 50 ? 0.0f : 100.0f, p.y, p.z});
}

void StartTween(Object& obj, int kind, float seconds, bool restart) {
    const Ease eases[] = {Ease::Linear, Ease::EaseOutSine, Ease::EaseOutBack, Ease::EaseInBack};
    const Ease ease = eases[kind % 4];
    const float to = obj.transform().position().x > 50 ? 0.0f : 100.0f;
    platform::TweenHandle handle = [&] {
        switch (kind) {
            case 0:
                return Tween::MoveY(obj, to, seconds);
            case 1:
                return Tween::Scale(obj, {to / 50, to / 50, 1}, seconds);
            case 2:
                return Tween::Alpha(obj, to / 100, seconds);
            case 3:
                return Tween::MoveAnchoredX(obj, to, seconds);
            default:
                return Tween::Value(&obj, 0, to, seconds).SetOnUpdate([](float v) { sink += v; });
        }
    }();
    handle.SetEase(ease);
    if (restart) {
        Object* target = &obj;
        handle.SetOnComplete([target, kind, seconds] {
            FlipSide(*target);
            StartTween(*target, kind, seconds, true);
        });
    }
}

// seconds 0: the same objects with no tweens, the baseline the other two compare with.
void Build(platform::Scene& scene, float seconds, bool restart) {
    for (int i = 0; i < kTweens; ++i) {
        Object& obj = scene.CreateObject("tweened" + std::to_string(i));
        const int kind = i % kKinds;
        if (kind == 2) obj.AddComponent<platform::SpriteRenderer>();
        if (kind == 3) obj.AddComponent<platform::RectTransform>();
        if (seconds > 0) StartTween(obj, kind, seconds, restart);
    }
}

double MeasureFps(platform::Engine& engine, const std::string& scene) {
    platform::SceneManager::LoadScene(scene);
    engine.Frame(engine.frameSeconds());  // the load happens at the end of this frame
    for (int i = 0; i < kWarmupFrames; ++i) engine.Frame(engine.frameSeconds());
    std::vector<double> fps;
    for (int r = 0; r < kRepeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMeasuredFrames; ++i) engine.Frame(engine.frameSeconds());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fps.push_back(kMeasuredFrames / seconds);
    }
    std::sort(fps.begin(), fps.end());
    return fps[fps.size() / 2];
}

}  // namespace

int main() {
    platform::SceneManager::Register("NoTweens", [](platform::Scene& s) { Build(s, 0, false); });
    platform::SceneManager::Register("LongTweens", [](platform::Scene& s) { Build(s, kLongSeconds, false); });
    platform::SceneManager::Register("RestartingTweens",
                                     [](platform::Scene& s) { Build(s, kShortSeconds, true); });

    platform::Engine engine;
    platform::EngineOptions options;
    options.renderer = platform::RendererKind::Null;
    if (!engine.Init(options)) return 1;
    for (const char* scene : {"NoTweens", "LongTweens", "RestartingTweens"}) {
        const double fps = MeasureFps(engine, scene);
        std::printf(
            "tweens: %.0f frames/s, scene %s, %d tweens live (Engine::Frame, null renderer, median of %d "
            "runs of %d frames)\n",
            fps, scene, Tween::Count(), kRepeats, kMeasuredFrames);
    }
    engine.Shutdown();
    return sink == -1.0f ? 2 : 0;
}
