// Loading the game's scenes, offscreen (EGL) at 1920x1080: the title's first frame after the
// process started, a level's first load (its scene built, its atlas pages in, its first frame
// drawn), a reload of the same level, the texture bytes the drawn level holds and the process's
// peak memory. Prints one line a figure:
//   level_load title_first_frame_ms=... (since the process started)
//   level_load first_load_ms=... reload_ms=... (Level1Scene, load + first frame)
//   level_load texture_bytes=... peak_rss_mib=...
//
//   bench_level_load [--level NAME] [--runs N] [--assets DIR]   (the median of N reloads; default 5)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/renderer.h"
#include "scenes/register_scenes.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since the process started, from the kernel's record of its start (10 ms grain).
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22 (starttime) counts clock ticks after boot; fields after the command's ")" are plain.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::size_t pos = close + 2;
    while (pos < text.size()) {
        const std::size_t end = text.find(' ', pos);
        fields.push_back(text.substr(pos, end - pos));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    if (fields.size() < 20) return -1;
    const double startTicks = std::strtod(fields[19].c_str(), nullptr);
    std::ifstream uptime("/proc/uptime");
    double up = 0;
    uptime >> up;
    return up - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double PeakRssMib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
    return -1;
}

// A requested load happens at the end of one frame; the next frame draws the new scene.
double LoadAndDraw(platform::Engine& engine, const std::string& scene) {
    const auto start = Clock::now();
    platform::SceneManager::LoadScene(scene);
    engine.Frame(engine.frameSeconds());
    engine.Frame(engine.frameSeconds());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string level = "Level1Scene";
    std::string assets = ZARVO_ASSET_DIR;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) {
            level = argv[++i];
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: bench_level_load [--level NAME] [--runs N] [--assets DIR]\n");
            return 2;
        }
    }
    platform::Log::SetEcho(false);
    zarvo::RegisterScenes();
    const testsupport::TempFolder data("level-load");
    platform::EngineOptions options;
    options.renderer = platform::RendererKind::GlHeadless;
    options.assetsDir = assets;
    options.dataDir = data.str();
    options.vsync = false;
    platform::Engine engine;
    if (!engine.Init(options)) {
        std::fprintf(stderr, "level_load: the engine did not start\n");
        return 1;
    }
    platform::SceneManager::LoadScene("IntroScene");
    engine.Frame(engine.frameSeconds());
    engine.Frame(engine.frameSeconds());
    const double titleMs = SecondsSinceProcessStart() * 1000;

    const double firstMs = LoadAndDraw(engine, level);
    const std::size_t textureBytes = engine.renderer().textureBytes();
    std::vector<double> reloads;
    for (int r = 0; r < runs; ++r) {
        LoadAndDraw(engine, "IntroScene");
        reloads.push_back(LoadAndDraw(engine, level));
    }
    std::sort(reloads.begin(), reloads.end());
    const double peak = PeakRssMib();
    engine.Shutdown();

    std::printf("level_load title_first_frame_ms=%.0f (since the process started)\n", titleMs);
    std::printf(
        "level_load first_load_ms=%.1f reload_ms=%.1f (%s, load + first frame, median of %d reloads)\n",
        firstMs, reloads[reloads.size() / 2], level.c_str(), runs);
    std::printf("level_load texture_bytes=%zu peak_rss_mib=%.1f\n", textureBytes, peak);
    return 0;
}
