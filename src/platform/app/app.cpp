#include "platform/app/app.h"

#include <SDL.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string_view>

#include "platform/app/engine.h"
#include "platform/app/script.h"
#include "platform/app/script_runner.h"
#include "platform/app/web_page.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {

namespace {

constexpr std::uint64_t kDefaultSeed = 1;
constexpr int kDefaultFrameRate = 60;  // frames per second
constexpr int kExitInitFailed = 1;
constexpr int kExitBadInput = 2;

void OnSignal(int) {
    Engine::InterruptFromSignal();
}

struct CommandLine {
    bool headless = false;
    bool noRender = false;
    std::string scene;
    std::string seed = std::to_string(kDefaultSeed);
    std::string dataDir;
    std::string screen = "1920x1080";
    std::string frameRate = std::to_string(kDefaultFrameRate);
    std::string script;
    std::string assets;
    bool noVsync = false;
};

// The road's things follow the view's width, so the view's size and shape are bounded.
constexpr int kMinScreenSide = 64;    // pixels
constexpr int kMaxScreenSide = 7680;  // pixels
constexpr int kMaxAspect = 4;         // the longer side at most 4 times the shorter
constexpr int kMinFrameRate = 1;      // frames per second
constexpr int kMaxFrameRate = 1000;   // frames per second

// A decimal number made of digits only, within [lo, hi].
bool ParseBounded(std::string_view text, std::uint64_t lo, std::uint64_t hi, std::uint64_t& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && text.front() != '+' && out >= lo &&
           out <= hi;
}

bool ParseScreen(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    std::uint64_t w = 0, h = 0;
    if (!ParseBounded(std::string_view(text).substr(0, x), kMinScreenSide, kMaxScreenSide, w) ||
        !ParseBounded(std::string_view(text).substr(x + 1), kMinScreenSide, kMaxScreenSide, h))
        return false;
    if (w > h * kMaxAspect || h > w * kMaxAspect) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string DefaultDataDir(const AppConfig& config) {
    char* pref = SDL_GetPrefPath(config.dataOrganisation.c_str(), config.dataApplication.c_str());
    if (!pref) return ".";
    std::string dir(pref);
    SDL_free(pref);
    return dir;
}

std::string DefaultAssetsDir() {
    char* base = SDL_GetBasePath();
    if (!base) return "assets";
    std::string dir = std::string(base) + "assets";
    SDL_free(base);
    return dir;
}

// Plays on real time until the window closes; the window's present holds the frame rate.
void RunWindowed(Engine& engine) {
#ifdef __EMSCRIPTEN__
    // Never returns: the engine lives on in static storage and the browser drives the frames.
    RunInPage(engine);
#endif
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!engine.quitRequested()) {
        const auto now = Clock::now();
        engine.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
}

// Without a window or script the fixed clock runs until interrupted.
void RunFixed(Engine& engine) {
    while (!engine.quitRequested()) engine.Frame(engine.frameSeconds());
}

}  // namespace

int RunApp(int argc, char** argv, const AppConfig& config) {
    const std::string& firstScene = config.firstScene;
    const std::string prefix = config.name + ": ";
    CLI::App cli{config.description, config.name};
    CommandLine o;
    cli.set_version_flag("--version", config.name + " " + config.version);
    cli.add_flag("--headless", o.headless, "Draw offscreen: no window");
    cli.add_flag("--no-render", o.noRender, "Draw nothing at all; needs no display");
    CLI::Option* sceneOption =
        cli.add_option("--scene", o.scene, "Scene to start in (default " + firstScene + ")")
            ->type_name("NAME");
    cli.add_option("--seed", o.seed, "Seed of the random generator, 0 to 2^64-1")
        ->type_name("N")
        ->capture_default_str();
    CLI::Option* dataDirOption =
        cli.add_option("--data-dir", o.dataDir,
                       "Folder of the settings store and log (default: the user's data folder)")
            ->type_name("DIR");
    cli.add_option("--screen", o.screen, "Logical screen size in pixels")
        ->type_name("WxH")
        ->capture_default_str();
    cli.add_option("--frame-rate", o.frameRate, "Target frames per second; headless runs step 1/HZ s a frame")
        ->type_name("HZ")
        ->capture_default_str();
    cli.add_option("--script", o.script, "Run a scenario script (a file, or - for standard input), then stop")
        ->type_name("FILE|-");
    for (const AppConfig::Flag& flag : config.flags) cli.add_flag(flag.name, *flag.value, flag.help);
    CLI::Option* assetsOption =
        cli.add_option("--assets", o.assets, "Asset folder (default: assets beside the binary)")
            ->type_name("DIR");
    cli.add_flag("--no-vsync", o.noVsync, "Do not wait for the display's refresh");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with their text on standard output.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli.exit(e);
        std::cerr << prefix << e.what() << "\n" << prefix << "run with --help to see the options\n";
        return kExitBadInput;
    }

    EngineOptions options;
    if (!ParseScreen(o.screen, options.screenWidth, options.screenHeight)) {
        std::cerr << prefix << "--screen must be WxH with sides from " << kMinScreenSide << " to "
                  << kMaxScreenSide << " pixels, the longer at most " << kMaxAspect
                  << " times the shorter, e.g. 1920x1080, not '" << ShownScriptWord(o.screen) << "'\n";
        return kExitBadInput;
    }
    std::uint64_t frameRate = 0;
    if (!ParseBounded(o.frameRate, kMinFrameRate, kMaxFrameRate, frameRate)) {
        std::cerr << prefix << "--frame-rate must be a whole number of frames per second from "
                  << kMinFrameRate << " to " << kMaxFrameRate << ", not '" << ShownScriptWord(o.frameRate)
                  << "'\n";
        return kExitBadInput;
    }
    if (!ParseBounded(o.seed, 0, std::numeric_limits<std::uint64_t>::max(), options.seed)) {
        std::cerr << prefix << "--seed must be a whole number from 0 to "
                  << std::numeric_limits<std::uint64_t>::max() << ", not '" << ShownScriptWord(o.seed)
                  << "'\n";
        return kExitBadInput;
    }
    // An empty folder name would quietly mean the player's own data folder, or the current one.
    if (dataDirOption->count() > 0 && o.dataDir.empty()) {
        std::cerr << prefix << "--data-dir needs a folder name\n";
        return kExitBadInput;
    }
    if (assetsOption->count() > 0 && o.assets.empty()) {
        std::cerr << prefix << "--assets needs a folder name\n";
        return kExitBadInput;
    }
    // A game started on a wrong asset folder would show nothing and log every missing picture.
    std::error_code assetsError;
    if (!o.assets.empty() && !std::filesystem::is_directory(o.assets, assetsError)) {
        std::cerr << prefix << "--assets needs an asset folder, and '" << ShownScriptWord(o.assets)
                  << "' is not one\n";
        return kExitBadInput;
    }
    if (sceneOption->count() > 0 && o.scene.empty()) {
        std::cerr << prefix << "--scene needs a scene name\n";
        return kExitBadInput;
    }
    const std::string scene = o.scene.empty() ? firstScene : o.scene;
    if (!SceneManager::IsRegistered(scene)) {
        std::cerr << prefix << "no scene named '" << scene << "'\n";
        return kExitBadInput;
    }
    std::ifstream scriptFile;
    if (!o.script.empty() && o.script != "-") {
        std::error_code folderError;
        if (std::filesystem::is_directory(o.script, folderError)) {
            std::cerr << prefix << "--script needs a file, and '" << ShownScriptWord(o.script)
                      << "' is a folder\n";
            return kExitBadInput;
        }
        scriptFile.open(o.script);
        if (!scriptFile) {
            std::cerr << prefix << "cannot read script '" << o.script << "'\n";
            return kExitBadInput;
        }
    }

    // The folder the player named must hold the store and log, or nothing written would be kept.
    if (!o.dataDir.empty()) {
        std::error_code made;
        std::filesystem::create_directories(o.dataDir, made);
        std::error_code isFolder;
        if (!std::filesystem::is_directory(o.dataDir, isFolder)) {
            std::cerr << prefix << "--data-dir needs a folder that exists or can be made, and '"
                      << ShownScriptWord(o.dataDir) << "' is not one"
                      << (made ? " (" + made.message() + ")" : std::string()) << "\n";
            return kExitBadInput;
        }
    }

    options.renderer = o.noRender   ? RendererKind::Null
                       : o.headless ? RendererKind::GlHeadless
                                    : RendererKind::GlWindow;
    // Nobody looks at the frames of a run that draws nothing, nor at how long they took.
    options.collectDrawList = !o.noRender;
    options.timeFrames = !o.noRender;
    options.frameRate = static_cast<int>(frameRate);
    options.dataDir = o.dataDir.empty() ? DefaultDataDir(config) : o.dataDir;
    options.assetsDir = o.assets.empty() ? DefaultAssetsDir() : o.assets;
#ifndef __EMSCRIPTEN__
    // A program copied away from its build has no pictures or sounds to show.
    std::error_code besideError;
    if (o.assets.empty() && !std::filesystem::is_directory(options.assetsDir, besideError)) {
        std::cerr << prefix << "no asset folder at '" << options.assetsDir
                  << "' beside the program; give one with --assets DIR\n";
        return kExitInitFailed;
    }
#endif
    options.vsync = !o.noVsync;
    // A run that draws nothing plays nothing either: the null sound keeps the same state.
    options.sound = !o.noRender;
    options.title = config.title;
    options.logName = config.name;
    options.services = config.services;
    options.firstScene = scene;

    // Without SA_RESTART a script read from a terminal stops waiting for its next line too.
    struct sigaction stop {};
    stop.sa_handler = OnSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);

#ifdef __EMSCRIPTEN__
    static Engine engine;  // outlives this call: the page's frames go on after it returns
#else
    Engine engine;
#endif
    if (!engine.Init(options)) {
        std::cerr << prefix << "could not start (see the log above)\n";
        engine.Shutdown();
        SDL_Quit();
        return kExitInitFailed;
    }

    int code = 0;
    if (!o.script.empty()) {
        ScriptRunner runner(engine, std::cout);
        try {
            runner.Run(o.script == "-" ? std::cin : scriptFile);
        } catch (const ScriptError& e) {
            std::cerr << prefix << e.what() << '\n';
            code = kExitBadInput;
        }
    } else if (options.renderer == RendererKind::GlWindow) {
        RunWindowed(engine);
    } else {
        RunFixed(engine);
    }
    engine.Shutdown();
    SDL_Quit();
    return code;
}

}  // namespace platform
