// Loading the game's scenes, offscreen (EGL) at 1920x1080: the title's first frame after the
// process started (the engine starting on the title, as the game does: it builds the title and
// reads its pages while the GL context comes up, so engine= holds build+pages), a level's first load, a
// reload of the same level from the title, a restart of it (the level loaded again from itself, as its pause
// menu does), the texture bytes the drawn level holds and the process's peak memory. A load counts from the
// end of the frame that asked for it (where the engine acts on the request) until the new scene's first frame
// is drawn: the scene built, its atlas pages in, that frame drawn and finished. Prints one line a figure,
// each with where its time or memory goes:
//   level_load title_first_frame_ms=... (since the process started: start=... engine=... build+pages=...
//   frame=...) level_load first_load_ms=... (build+pages=... frame=...) reload_ms=... restart_ms=...
//   level_load reload_setup_ms=... restart_setup_ms=... (the scene's own set-up within them)
//   level_load texture_bytes=... peak_rss_mib=... (after the engine started with the title: rss=...
//   of it files=... textures=...)
//   level_load steps first_load: build=...ms pages=...ms ... (the first load and one reload split)
//   level_load memory engine=... title: ... first_load: unload=peak/rss build=... pages=... frame=...
// (MiB: the highest resident set within each step, then what is resident at its end, and the
// texture bytes held at the end of the load), and last the level ridden by the built-in player
// for --ride seconds of game time, drawn, with its music and sounds playing (the peak of a level
// is there: its music, the display's text and what a run brings in after its first frame):
//   level_load memory ... ride: 8s=peak/rss
//   level_load resident after the ride: total=... llvm=... gl_driver=... other_files=... heap=...
//   anonymous=... (what is resident then, by mapping: see ResidentByMapping)
// Sound plays as in the game: through SDL_mixer on the device SDL_AUDIODRIVER names (dummy here).
//
//   bench_level_load [--level NAME] [--runs N] [--ride S] [--assets DIR]
//   (the median of N reloads, default 5; a ride of S seconds, default 8)
// The bench starts itself once more, with the time it did so in its environment, so that the
// process's start (its program and libraries loaded, then main) is timed to the microsecond: the
// kernel's own record of a start has a 10 ms grain. Where it cannot, that record is used.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/game_bench.h"
#include "platform/app/engine.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/renderer.h"
#include "scenes/register_scenes.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kExecStamp = "ZARVO_BENCH_EXEC_NS";

std::int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Seconds since the process started, from the kernel's record of its start (10 ms grain).
double SecondsSinceKernelStart() {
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

// A field of /proc/self/status ("VmHWM", "VmRSS", "RssFile"), MiB.
double StatusMib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024;
    return -1;
}

// What is resident now, by where it lies (/proc/self/smaps), MiB: the shader compiler's
// library, the rest of Mesa's GL driver, every other file mapped (the program, its libraries,
// caches), the main heap, and the other anonymous memory (Mesa's textures and frame buffers,
// large blocks, worker threads' heaps and stacks).
struct Resident {
    double llvm = 0, driver = 0, files = 0, heap = 0, anon = 0;
    double total() const { return llvm + driver + files + heap + anon; }
};
Resident ResidentByMapping() {
    Resident r;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    while (std::getline(smaps, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            const double mib = std::strtod(line.c_str() + 4, nullptr) / 1024;
            if (name.find("libLLVM") != std::string::npos)
                r.llvm += mib;
            else if (name.find("_dri.so") != std::string::npos)
                r.driver += mib;
            else if (name == "[heap]")
                r.heap += mib;
            else if (!name.empty() && name[0] == '/')
                r.files += mib;
            else
                r.anon += mib;
            continue;
        }
        // A mapping's first line: address range, permissions, offset, device, inode, [name].
        const std::size_t dash = line.find('-');
        if (dash == std::string::npos || dash == 0 || line.find(':') < dash) continue;
        std::size_t field = 0, pos = 0;
        while (field < 5 && pos != std::string::npos) {
            pos = line.find_first_not_of(' ', line.find(' ', pos));
            ++field;
        }
        name = pos == std::string::npos ? "" : line.substr(pos);
    }
    return r;
}

// Seconds since this program started: since it started itself again, or else by the kernel's record.
double SecondsSinceProcessStart() {
    const char* stamp = std::getenv(kExecStamp);
    if (!stamp) return SecondsSinceKernelStart();
    return static_cast<double>(MonotonicNs() - std::strtoll(stamp, nullptr, 10)) / 1e9;
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The process's highest resident set since the last reading, which starts the next step afresh
// (Linux 4.0 and later clear the mark on "5"). The highest of all readings is the process's peak.
struct MemoryMark {
    double highest = 0;
    double Read() {
        const double peak = StatusMib("VmHWM");
        highest = std::max(highest, peak);
        std::ofstream("/proc/self/clear_refs") << "5";
        return peak;
    }
};
MemoryMark memory;

struct Step {
    double peakMib = 0, rssMib = 0;
    void End() {
        peakMib = memory.Read();
        rssMib = StatusMib("VmRSS");
    }
};

struct Load {
    double buildMs = 0;  // the old scene let go, the new one built, its pages in
    double frameMs = 0;  // the new scene's first frame, drawn and finished
    double pagesMs = 0;  // of buildMs: from the scene built to its pages in
    Step unload, build, pages, frame;
    std::size_t textureBytes = 0;
    platform::SceneLoadTimes setUp;  // the scene's own part: unload, builder, Awake, first Start
    double total() const { return buildMs + frameMs; }
};

// Where the load being timed stands: set by hooks that run before the engine's own, so that the
// scene's build and its pages are told apart.
Load* loading = nullptr;
Clock::time_point unloaded, built;

void HookSteps() {
    platform::Lifecycle::OnSceneUnloaded([](platform::Scene&) {
        if (!loading) return;
        loading->unload.End();
        unloaded = Clock::now();
    });
    platform::Lifecycle::OnSceneLoaded([](platform::Scene&) {
        if (!loading) return;
        loading->build.End();
        built = Clock::now();
    });
}

// A requested load happens at the end of one frame (the old scene's last); the next frame draws
// the new scene.
Load LoadAndDraw(platform::Engine& engine, const std::string& scene) {
    Load load;
    platform::SceneManager::LoadScene(scene);
    memory.Read();
    loading = &load;
    engine.Frame(engine.frameSeconds());
    const auto start = Clock::now();
    loading = nullptr;
    load.pagesMs = Ms(built, start);
    load.pages.End();
    load.buildMs = engine.lastFrameTimes().finishMs;
    load.textureBytes = engine.renderer().textureBytes();
    engine.Frame(engine.frameSeconds());
    load.frameMs = Ms(start, Clock::now());
    load.frame.End();
    load.setUp = platform::SceneManager::LastLoadTimes();
    return load;
}

void PrintSteps(const char* name, const Load& l) {
    std::printf(" %s: build=%.1fms pages=%.1fms frame=%.1fms", name, l.buildMs - l.pagesMs, l.pagesMs,
                l.frameMs);
}

void PrintMemory(const char* name, const Load& l) {
    std::printf(" %s: unload=%.1f/%.1f build=%.1f/%.1f pages=%.1f/%.1f frame=%.1f/%.1f textures=%.1f", name,
                l.unload.peakMib, l.unload.rssMib, l.build.peakMib, l.build.rssMib, l.pages.peakMib,
                l.pages.rssMib, l.frame.peakMib, l.frame.rssMib, l.textureBytes / 1048576.0);
}

using gamebench::Median;

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv(kExecStamp)) {
        setenv(kExecStamp, std::to_string(MonotonicNs()).c_str(), 1);
        execv("/proc/self/exe", argv);
        unsetenv(kExecStamp);
    }
    std::string level = "Level1Scene";
    std::string assets = ZARVO_ASSET_DIR;
    int runs = 5;
    float rideSeconds = 8;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) {
            level = argv[++i];
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--ride" && i + 1 < argc) {
            rideSeconds = std::max(0.0f, static_cast<float>(std::atof(argv[++i])));
        } else {
            std::fprintf(stderr,
                         "usage: bench_level_load [--level NAME] [--runs N] [--ride S] [--assets DIR]\n");
            return 2;
        }
    }
    platform::Log::SetEcho(false);
    // The level is ridden as `zarvo --autoplay` rides it.
    zarvo::Switches().autoplay = true;
    zarvo::RegisterScenes();
    HookSteps();
    const testsupport::TempFolder data("level-load");
    platform::EngineOptions options = gamebench::DrawnOptions(assets, data.str());
    options.firstScene = "IntroScene";
    options.sound = true;
    const double startMs = SecondsSinceProcessStart() * 1000;
    const auto engineStart = Clock::now();
    platform::Engine engine;
    Load title;
    loading = &title;
    if (!gamebench::Start(engine, options, "level_load")) return 1;
    const auto engineEnd = Clock::now();
    loading = nullptr;
    const double engineMs = Ms(engineStart, engineEnd);
    // The title's pages, read while the GL context came up, are uploaded at the end of the engine's
    // start: its pages= step holds the GL context's start too.
    title.buildMs = Ms(unloaded, engineEnd);
    title.pagesMs = Ms(built, engineEnd);
    title.pages.End();
    title.textureBytes = engine.renderer().textureBytes();
    const double engineRss = StatusMib("VmRSS");
    const double engineFiles = StatusMib("RssFile");
    const double enginePeak = memory.Read();
    engine.Frame(engine.frameSeconds());
    title.frameMs = Ms(engineEnd, Clock::now());
    title.frame.End();
    title.setUp = platform::SceneManager::LastLoadTimes();
    const double titleMs = SecondsSinceProcessStart() * 1000;

    const Load first = LoadAndDraw(engine, level);
    const std::size_t textureBytes = engine.renderer().textureBytes();
    std::vector<double> reloads, restarts, reloadSetUps, restartSetUps;
    Load backToTitle, reload, restart;
    for (int r = 0; r < runs; ++r) {
        backToTitle = LoadAndDraw(engine, "IntroScene");
        reload = LoadAndDraw(engine, level);
        reloads.push_back(reload.total());
        reloadSetUps.push_back(reload.setUp.SetUpMs());
        restart = LoadAndDraw(engine, level);
        restarts.push_back(restart.total());
        restartSetUps.push_back(restart.setUp.SetUpMs());
    }
    // The restarted level, ridden: its countdown, then the run with its music.
    memory.Read();
    const int rideFrames = static_cast<int>(rideSeconds / engine.frameSeconds() + 0.5f);
    for (int f = 0; f < rideFrames; ++f) engine.Frame(engine.frameSeconds());
    Step ride;
    ride.End();
    const Resident resident = ResidentByMapping();
    const double rideTextures = engine.renderer().textureBytes() / 1048576.0;
    const double rideFrameCopy = engine.renderer().frameCopyBytes() / 1048576.0;
    const double peak = std::max(memory.highest, memory.Read());
    engine.Shutdown();

    std::printf(
        "level_load title_first_frame_ms=%.1f (since the process started: start=%.1f engine=%.1f "
        "build+pages=%.1f frame=%.1f)\n",
        titleMs, startMs, engineMs, title.buildMs, title.frameMs);
    std::printf(
        "level_load first_load_ms=%.1f (build+pages=%.1f frame=%.1f) reload_ms=%.1f restart_ms=%.1f "
        "(%s, load + first frame; reload from the title, restart from the level, medians of %d)\n",
        first.total(), first.buildMs, first.frameMs, Median(reloads), Median(restarts), level.c_str(), runs);
    std::printf(
        "level_load reload_setup_ms=%.2f restart_setup_ms=%.2f (the scene's own part of each: the old "
        "scene let go, the new one built, its Awake and its first frame's Start; medians of %d)\n",
        Median(reloadSetUps), Median(restartSetUps), runs);
    std::printf(
        "level_load texture_bytes=%zu peak_rss_mib=%.1f (after the engine started with the title: "
        "rss=%.1f of it files=%.1f textures=%.1f)\n",
        textureBytes, peak, engineRss, engineFiles, title.textureBytes / 1048576.0);
    std::printf("level_load steps");
    PrintSteps("title", title);
    PrintSteps("first_load", first);
    PrintSteps("reload", reload);
    PrintSteps("restart", restart);
    std::printf(" (the last of each)\n");
    std::printf("level_load memory engine=%.1f/%.1f", enginePeak, engineRss);
    PrintMemory("title", title);
    PrintMemory("first_load", first);
    PrintMemory("back_to_title", backToTitle);
    PrintMemory("reload", reload);
    PrintMemory("restart", restart);
    std::printf(" ride: %.0fs=%.1f/%.1f", rideSeconds, ride.peakMib, ride.rssMib);
    std::printf(" (MiB: highest/at the end of each step; the last of each)\n");
    std::printf(
        "level_load resident after the ride: total=%.1f llvm=%.1f gl_driver=%.1f other_files=%.1f heap=%.1f "
        "anonymous=%.1f (of it textures=%.1f frame_copy=%.1f) (MiB, /proc/self/smaps)\n",
        resident.total(), resident.llvm, resident.driver, resident.files, resident.heap, resident.anon,
        rideTextures, rideFrameCopy);
    return 0;
}
