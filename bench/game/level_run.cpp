// Whole levels ridden by the built-in player with nothing drawn, as `zarvo --no-render --autoplay`
// plays them, many rides in one process so that the figure is not lost in start-up and in the
// noise of one short run. Each ride loads the level, and its frames from 61 to the one that
// leaves for the end screen are timed, in wall time and in the CPU time of the game's thread.
// The level's first 60 frames and its load are not timed. Prints one line a level:
//   level_run Level1Scene sim_per_wall=... sim_per_cpu=... (R rides, S simulated s in W wall s;
//   per ride median ... min ... max ...)
//
//   bench_level_run [--level NAME]... [--rides N] [--seed N] [--assets DIR]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/game_bench.h"
#include "platform/app/engine.h"
#include "platform/core/scene.h"
#include "scenes/register_scenes.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUntimedFrames = 60;         // the level's first second: the load settles
constexpr int kFrameLimit = 20 * 60 * 60;  // a ride of 20 simulated minutes has gone wrong

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Ride {
    double simSeconds = 0;  // of the timed frames
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

// Loads the level and rides it to the frame that asks for another scene; false when it never ends.
bool RideOnce(platform::Engine& engine, const std::string& level, Ride& ride) {
    platform::SceneManager::LoadScene(level);
    engine.Frame(engine.frameSeconds());  // the old scene's last frame; the level is built after it
    const float step = engine.frameSeconds();
    int frame = 0;
    for (; frame < kUntimedFrames && platform::SceneManager::ActiveSceneName() == level; ++frame)
        engine.Frame(step);
    const auto wallStart = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    int timed = 0;
    while (platform::SceneManager::ActiveSceneName() == level && frame < kFrameLimit) {
        engine.Frame(step);
        ++frame;
        ++timed;
    }
    ride.cpuSeconds = ThreadCpuSeconds() - cpuStart;
    ride.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    ride.simSeconds = timed * static_cast<double>(step);
    return frame < kFrameLimit && timed > 0;
}

using gamebench::Median;

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> levels;
    std::string assets = ZARVO_ASSET_DIR;
    int rides = 20;
    std::uint64_t seed = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) {
            levels.push_back(argv[++i]);
        } else if (a == "--rides" && i + 1 < argc) {
            rides = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: bench_level_run [--level NAME]... [--rides N] [--seed N] [--assets DIR]\n");
            return 2;
        }
    }
    if (levels.empty()) levels = {"Level1Scene", "Level4Scene", "Level8Scene"};

    zarvo::RegisterScenes();
    zarvo::Switches().autoplay = true;
    for (const std::string& level : levels) {
        if (!platform::SceneManager::IsRegistered(level)) {
            std::fprintf(stderr, "level_run: no scene named '%s'\n", level.c_str());
            return 2;
        }
    }
    // The options of `zarvo --headless --no-render`: nothing drawn, no draw list, no frame times,
    // the null sound, a settings store on disk as a player has.
    const testsupport::TempFolder data("level-run");
    platform::EngineOptions options;
    options.renderer = platform::RendererKind::Null;
    options.collectDrawList = false;
    options.timeFrames = false;
    options.sound = false;
    options.seed = seed;
    options.assetsDir = assets;
    options.dataDir = data.str();
    options.logName = "zarvo";
    platform::Engine engine;
    if (!gamebench::Start(engine, options, "level_run")) return 1;
    int code = 0;
    for (const std::string& level : levels) {
        Ride total;
        std::vector<double> perRide;
        bool ok = true;
        for (int r = 0; r < rides && ok; ++r) {
            Ride ride;
            ok = RideOnce(engine, level, ride);
            total.simSeconds += ride.simSeconds;
            total.wallSeconds += ride.wallSeconds;
            total.cpuSeconds += ride.cpuSeconds;
            if (ride.wallSeconds > 0) perRide.push_back(ride.simSeconds / ride.wallSeconds);
        }
        if (!ok || perRide.empty() || total.wallSeconds <= 0 || total.cpuSeconds <= 0) {
            std::printf("level_run %s failed (a ride did not reach the level's end)\n", level.c_str());
            code = 1;
            continue;
        }
        std::printf(
            "level_run %s sim_per_wall=%.0f sim_per_cpu=%.0f (%d rides, %.1f simulated s in %.3f wall s; "
            "per ride median %.0f min %.0f max %.0f)\n",
            level.c_str(), total.simSeconds / total.wallSeconds, total.simSeconds / total.cpuSeconds, rides,
            total.simSeconds, total.wallSeconds, Median(perRide),
            *std::min_element(perRide.begin(), perRide.end()),
            *std::max_element(perRide.begin(), perRide.end()));
        std::fflush(stdout);
    }
    engine.Shutdown();
    return code;
}
