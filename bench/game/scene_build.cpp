// The game's own set-up of a scene, with nothing drawn (null renderer, no pages read): the old
// scene let go, the new one built, its Awake and its first frame's Start. For each level, a
// restart (the level loaded from itself) and a reload (from the title), medians of N loads:
//   scene_build Level1Scene restart_setup_ms=... (unload=... build=... awake=... start=...)
//   reload_setup_ms=... (...)
//
//   bench_scene_build [--runs N] [--assets DIR] [LEVEL...]   (default: every level, 21 runs)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/game_bench.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "scenes/register_scenes.h"
#include "support/temp_folder.h"

namespace {

constexpr int kLevels = 8;
constexpr int kWarmupLoads = 2;  // the first loads build the templates and parse the definitions

struct Samples {
    std::vector<double> unload, build, awake, start, setUp;
    void Add(const platform::SceneLoadTimes& t) {
        unload.push_back(t.unloadMs);
        build.push_back(t.buildMs);
        awake.push_back(t.awakeMs);
        start.push_back(t.startMs);
        setUp.push_back(t.SetUpMs());
    }
};

using gamebench::Median;

// The load happens at the end of one frame; the next is the new scene's first, with its Start.
platform::SceneLoadTimes LoadScene(platform::Engine& engine, const std::string& scene) {
    platform::SceneManager::LoadScene(scene);
    engine.Frame(engine.frameSeconds());
    engine.Frame(engine.frameSeconds());
    return platform::SceneManager::LastLoadTimes();
}

void Print(const char* what, const Samples& s) {
    std::printf(" %s_setup_ms=%.3f (unload=%.3f build=%.3f awake=%.3f start=%.3f)", what, Median(s.setUp),
                Median(s.unload), Median(s.build), Median(s.awake), Median(s.start));
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = ZARVO_ASSET_DIR;
    int runs = 21;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!a.empty() && a[0] != '-') {
            levels.push_back(a);
        } else {
            std::fprintf(stderr, "usage: bench_scene_build [--runs N] [--assets DIR] [LEVEL...]\n");
            return 2;
        }
    }
    if (levels.empty())
        for (int n = 1; n <= kLevels; ++n) levels.push_back("Level" + std::to_string(n) + "Scene");

    platform::Log::SetEcho(false);
    zarvo::RegisterScenes();
    const testsupport::TempFolder data("scene-build");
    platform::EngineOptions options;
    options.renderer = platform::RendererKind::Null;
    options.sound = false;
    options.assetsDir = assets;
    options.dataDir = data.str();
    platform::Engine engine;
    if (!gamebench::Start(engine, options, "scene_build")) return 1;
    LoadScene(engine, "IntroScene");
    for (const std::string& level : levels) {
        if (!platform::SceneManager::IsRegistered(level)) {
            std::fprintf(stderr, "scene_build: no scene named %s\n", level.c_str());
            return 2;
        }
        for (int w = 0; w < kWarmupLoads; ++w) LoadScene(engine, level);
        Samples restarts, reloads;
        for (int r = 0; r < runs; ++r) {
            restarts.Add(LoadScene(engine, level));
            LoadScene(engine, "IntroScene");
            reloads.Add(LoadScene(engine, level));
        }
        std::printf("scene_build %s", level.c_str());
        Print("restart", restarts);
        Print("reload", reloads);
        std::printf(" (medians of %d, nothing drawn)\n", runs);
    }
    engine.Shutdown();
    return 0;
}
