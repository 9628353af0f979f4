// What the game's drawn frames cost, offscreen (EGL) at 1920x1080: each scene's first frames
// after its load against its steady frames, for the title, a level's first load, a reload of it
// from the title and a restart of it. Prints one line per scene visit:
//   scene_frames IntroScene first_ms=... second_ms=... steady_ms=... (draw=... present=...) quads=...
//   draws=...
// and with --frames N, each of the first N frames of every visit; then the level's steady frames
// once it is ridden (past its countdown).
//
//   bench_scene_frames [--level NAME] [--steady N] [--frames N] [--assets DIR]
//   fair runs: LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen taskset -c 2,3 ...
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/game_bench.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/renderer.h"
#include "scenes/register_scenes.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FrameCost {
    double startS = 0;  // CLOCK_MONOTONIC, to line a frame up with a profile (perf -k CLOCK_MONOTONIC)
    double totalMs = 0;
    double drawMs = 0;     // collecting and submitting
    double presentMs = 0;  // the rasteriser finishing the frame
    platform::Renderer::Stats stats;
};

using gamebench::Median;

FrameCost DrawOne(platform::Engine& engine) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto start = Clock::now();
    engine.Frame(engine.frameSeconds());
    FrameCost f;
    f.startS = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    f.totalMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    f.drawMs = engine.lastFrameTimes().drawMs;
    f.presentMs = engine.lastFrameTimes().presentMs;
    f.stats = engine.renderer().lastFrame();
    return f;
}

// Loads scene (the load runs at the end of the frame that asks for it), then draws its frames.
void Visit(platform::Engine& engine, const std::string& scene, const std::string& label, int steady,
           int listed) {
    platform::SceneManager::LoadScene(scene);
    engine.Frame(engine.frameSeconds());
    std::vector<FrameCost> frames;
    for (int i = 0; i < 2 + steady; ++i) frames.push_back(DrawOne(engine));
    std::vector<double> total, draw, present;
    for (std::size_t i = 2; i < frames.size(); ++i) {
        total.push_back(frames[i].totalMs);
        draw.push_back(frames[i].drawMs);
        present.push_back(frames[i].presentMs);
    }
    const FrameCost& last = frames.back();
    std::printf(
        "scene_frames %s first_ms=%.1f (draw=%.1f present=%.1f) second_ms=%.1f steady_ms=%.1f (draw=%.1f "
        "present=%.1f, median of %d) quads=%d draws=%d\n",
        label.c_str(), frames[0].totalMs, frames[0].drawMs, frames[0].presentMs, frames[1].totalMs,
        Median(total), Median(draw), Median(present), steady, last.stats.quads, last.stats.drawCalls);
    for (int i = 0; i < std::min<int>(listed, static_cast<int>(frames.size())); ++i)
        std::printf("  frame %d at %.6f: %.1f ms (draw %.1f present %.1f) quads=%d draws=%d\n", i + 1,
                    frames[i].startS, frames[i].totalMs, frames[i].drawMs, frames[i].presentMs,
                    frames[i].stats.quads, frames[i].stats.drawCalls);
}

// The level already loaded, ridden on past its countdown (settle frames, not timed): its steady
// frames with the road moving, the traffic and the display.
void Ride(platform::Engine& engine, int settle, int steady) {
    for (int i = 0; i < settle; ++i) engine.Frame(engine.frameSeconds());
    std::vector<double> total, draw, present;
    FrameCost last;
    for (int i = 0; i < steady; ++i) {
        last = DrawOne(engine);
        total.push_back(last.totalMs);
        draw.push_back(last.drawMs);
        present.push_back(last.presentMs);
    }
    std::printf(
        "scene_frames riding steady_ms=%.1f (draw=%.1f present=%.1f, median of %d after %d frames) quads=%d "
        "draws=%d\n",
        Median(total), Median(draw), Median(present), steady, settle, last.stats.quads, last.stats.drawCalls);
}

}  // namespace

int main(int argc, char** argv) {
    std::string level = "Level1Scene";
    std::string assets = ZARVO_ASSET_DIR;
    int steady = 20, listed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) {
            level = argv[++i];
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--steady" && i + 1 < argc) {
            steady = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--frames" && i + 1 < argc) {
            listed = std::max(0, std::atoi(argv[++i]));
        } else {
            std::fprintf(
                stderr,
                "usage: bench_scene_frames [--level NAME] [--steady N] [--frames N] [--assets DIR]\n");
            return 2;
        }
    }
    platform::Log::SetEcho(false);
    zarvo::RegisterScenes();
    const testsupport::TempFolder data("scene-frames");
    const platform::EngineOptions options = gamebench::DrawnOptions(assets, data.str());
    platform::Engine engine;
    if (!gamebench::Start(engine, options, "scene_frames")) return 1;
    Visit(engine, "IntroScene", "title", steady, listed);
    Visit(engine, level, "first_load", steady, listed);
    Visit(engine, "IntroScene", "title_again", steady, listed);
    Visit(engine, level, "reload", steady, listed);
    Visit(engine, level, "restart", steady, listed);
    Ride(engine, 300, steady);
    engine.Shutdown();
    return 0;
}
