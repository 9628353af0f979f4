#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include "platform/gfx/renderer.h"
#include "scenarios/runner_support.h"
#include "support/temp_folder.h"

namespace zarvo_test {
namespace {

using Json = nlohmann::ordered_json;

const char* const kScript = R"(# a short scripted run of the engine's test scene
frames 1
dump
wait 0.6
swipe up
tap 2
frames 1
dump
set-int level 3
set-string name  Ada Obi
dump
quit
frames 1000
)";

const std::vector<std::string> kTestScene{"--no-render", "--scene", "EngineTestScene", "--seed", "7"};

// A scripted run of the test scene: every dump has the documented members, and the values follow
// from the fixed frame time (1/60 s) and the script.
TEST(Runner, DumpsTheTestScene) {
    RunResult r = RunZarvo(kTestScene, kScript);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u) << r.out;

    for (const Json& d : r.dumps) {
        std::vector<std::string> keys;
        for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "frame", "scene", "settings", "objects", "log"}));
        EXPECT_EQ(d["scene"], "EngineTestScene");
    }

    const Json& first = r.dumps[0];
    EXPECT_EQ(first["frame"], 1);
    EXPECT_NEAR(first["time"].get<double>(), 1.0 / 60, 1e-6);
    EXPECT_EQ(first["settings"], Json::parse(R"({"testStarts":1})"));
    const Json& mover = DumpObject(first, "mover");
    ASSERT_FALSE(mover.is_null());
    EXPECT_EQ(mover["path"], "mover");
    EXPECT_EQ(mover["active"], true);
    EXPECT_NEAR(mover["position"][0].get<double>(), -3 + 2.0 / 60, 1e-5);
    EXPECT_EQ(mover["position"][1], 1.0);
    EXPECT_EQ(mover["sortingOrder"], 4);
    EXPECT_TRUE(mover["sprite"].is_null());
    EXPECT_EQ(mover["rendererEnabled"], true);
    EXPECT_EQ(mover["color"], Json::parse("[1.0,0.5,0.25,1.0]"));
    const Json& fields = mover["components"]["EngineTestMover"];
    EXPECT_EQ(fields["updates"], 1);
    EXPECT_EQ(fields["fixedSteps"], 0) << "1/60 s does not fill one 0.02 s step";
    EXPECT_EQ(fields["marked"], false);
    EXPECT_EQ(fields["routineDone"], false);
    EXPECT_EQ(fields["note"], "idle");
    EXPECT_TRUE(mover["components"].contains("SpriteRenderer"));

    const Json& rider = DumpObject(first, "rider");
    EXPECT_EQ(rider["path"], "mover/rider");
    EXPECT_EQ(rider["scale"], Json::parse("[2.0,2.0,1.0]"));
    EXPECT_NEAR(rider["position"][0].get<double>(), mover["position"][0].get<double>() + 0.5, 1e-5);
    EXPECT_EQ(DumpObject(first, "hidden")["active"], false);
    EXPECT_EQ(DumpObject(first, "caption")["text"], "Engine test");
    EXPECT_EQ(DumpObject(first, "caption")["path"], "Canvas/caption");

    // 0.6 s later (36 frames) and one more frame: the timed call and the routine have run.
    const Json& second = r.dumps[1];
    EXPECT_EQ(second["frame"], 38);
    const Json& moved = DumpObject(second, "mover");
    EXPECT_NEAR(moved["position"][0].get<double>(), -3 + 2.0 * 38 / 60, 1e-4);
    const Json& later = moved["components"]["EngineTestMover"];
    EXPECT_EQ(later["updates"], 38);
    EXPECT_NEAR(later["fixedSteps"].get<int>(), 31, 1) << "38/60 s of 0.02 s steps";
    EXPECT_EQ(later["marked"], true);
    EXPECT_EQ(later["note"], "marked");
    EXPECT_EQ(later["routineDone"], true);
    EXPECT_EQ(second["settings"]["testMark"], "done");
    bool logged = false;
    for (const auto& line : second["log"])
        logged |= line.get<std::string>().find("mover marked") != std::string::npos;
    EXPECT_TRUE(logged) << second["log"].dump();

    const Json& input = DumpObject(second, "pad")["components"]["EngineTestInput"];
    EXPECT_EQ(input["swipes"], 1);
    EXPECT_EQ(input["lastSwipe"], Json::parse("[0.0,200.0]"));
    EXPECT_EQ(input["lastSwipeActive"], true);
    EXPECT_EQ(input["taps"], 1);
    EXPECT_EQ(input["lastTapCount"], 2);

    // Settings written by the script show at once, ints and strings apart; the frame stands still.
    const Json& third = r.dumps[2];
    EXPECT_EQ(third["frame"], 38);
    EXPECT_EQ(third["settings"],
              Json::parse(R"({"level":3,"name":"Ada Obi","testMark":"done","testStarts":1})"));
    EXPECT_EQ(third["log"], Json::array()) << "the log was drained by the previous dump";
}

// The same seed and script print the same bytes; another seed changes the random draw.
TEST(Runner, SameSeedAndScriptGiveIdenticalOutput) {
    RunResult a = RunZarvo(kTestScene, kScript);
    RunResult b = RunZarvo(kTestScene, kScript);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);

    auto rolls = [](const RunResult& r) {
        return DumpObject(r.dumps.at(0), "mover")["components"]["EngineTestMover"]["roll"].get<int>();
    };
    bool differs = false;
    for (const char* seed : {"8", "9", "10"}) {
        RunResult c =
            RunZarvo({"--no-render", "--scene", "EngineTestScene", "--seed", seed}, "frames 1\ndump\n");
        ASSERT_EQ(c.exitCode, 0) << c.err;
        differs |= rolls(c) != rolls(a);
    }
    EXPECT_TRUE(differs) << "three other seeds all drew the same number";
}

// The store lives in the data folder and outlives the process.
TEST(Runner, SettingsPersistInTheDataFolder) {
    testsupport::TempFolder data;
    const std::vector<std::string> args{"--no-render", "--scene", "EngineTestScene", "--data-dir",
                                        data.path().string()};
    ASSERT_EQ(RunZarvo(args, "set-string name Ada\nframes 1\n").exitCode, 0);
    RunResult again = RunZarvo(args, "frames 1\ndump\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    ASSERT_EQ(again.dumps.size(), 1u);
    EXPECT_EQ(again.dumps[0]["settings"]["name"], "Ada");
    EXPECT_EQ(again.dumps[0]["settings"]["testStarts"], 2);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "settings.db"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "zarvo.log"));
}

// A load takes effect before the next command; the new scene's objects replace the old ones.
TEST(Runner, LoadSwitchesScenes) {
    RunResult r = RunZarvo(kTestScene, "frames 2\nload IntroScene\ndump\nframes 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    for (const Json& d : r.dumps) {
        EXPECT_EQ(d["scene"], "IntroScene");
        EXPECT_TRUE(DumpObject(d, "mover").is_null());
        EXPECT_EQ(DumpObject(d, "logo")["components"]["UiImage"]["sprite"], "UI/logo");
    }
}

// A script line that cannot run stops the run with its line number; earlier dumps are kept.
TEST(Runner, ScriptErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"dump\nframes 1\njump 3\ndump\n", "line 3: unknown command 'jump'"},
        {"dump\n# fine\n\nwait soon\n", "line 4: wait needs a number"},
        {"dump\nload NoSuchScene\n", "line 2: load: no scene named 'NoSuchScene'"},
        {"dump\nclick nobody\n", "line 2: click: no active object named 'nobody'"},
        {"dump\nclick hidden\n", "line 2: click: no active object named 'hidden'"},
        {"dump\nlocate hidden\n", "line 2: locate: no active object named 'hidden'"},
        {"dump\nscreenshot out.png\n", "line 2: screenshot needs a renderer"},
        {"dump\nframes 1\nkey zz\n", "line 3: unknown key 'zz'"},
        {"dump\nset-int level two\n", "line 2: set-int value must be an integer"},
        {"dump\nswipe sideways\n", "line 2: swipe direction must be up, down, left or right"},
        {"dump\ntap 0\n", "line 2: tap count must be at least 1"},
        {"dump\nfocus away\n", "line 2: focus must be out or in"},
        {"dump\nquit now\n", "line 2: usage: quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunResult r = RunZarvo(kTestScene, c.script);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.dumps.size(), 1u) << "the dump before the bad line is printed";
    }
}

// Bad command lines are refused before anything runs.
TEST(Runner, BadCommandLinesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--no-render", "--scene", "Nowhere"}, "no scene named 'Nowhere'"},
        {{"--no-render", "--screen", "1920"}, "--screen must be WxH"},
        {{"--no-render", "--screen", "0x1080"}, "--screen must be WxH"},
        {{"--no-render", "--frame-rate", "0"}, "--frame-rate must be a whole number"},
        {{"--no-render", "--frame-rate", "1001"}, "--frame-rate must be a whole number"},
        {{"--no-render", "--frame-rate", "30.5"}, "--frame-rate must be a whole number"},
        {{"--no-render", "--frame-rate", "sixty"}, "--frame-rate must be a whole number"},
        {{"--no-render", "--script", "/nonexistent/script.txt"}, "cannot read script"},
        {{"--no-render", "--bogus"}, "bogus"},
        {{"--no-render", "stray"}, "stray"},
        {{"--no-render", "--scene", ""}, "--scene needs a scene name"},
        {{"--no-render", "--screen", "640x360", "--screen", "800x600"}, "--screen"},
        // Out of range: refused, never wrapped or clamped (these once became 1x10 and 2^64-1).
        {{"--no-render", "--screen", "4294967297x10"}, "--screen must be WxH"},
        {{"--no-render", "--screen", "-1920x1080"}, "--screen must be WxH"},
        // The road's things follow the view's width: a view too wide or too big is refused.
        {{"--no-render", "--screen", "99999x1"}, "--screen must be WxH"},
        {{"--no-render", "--screen", "7000x1000"}, "4 times the shorter"},
        {{"--no-render", "--screen", "20000x10000"}, "--screen must be WxH"},
        {{"--no-render", "--seed", "-1"}, "--seed must be a whole number"},
        {{"--no-render", "--seed", "18446744073709551616"}, "--seed must be a whole number"},
        {{"--no-render", "--seed", "1e23"}, "--seed must be a whole number"},
        {{"--no-render", "--seed", "12abc"}, "--seed must be a whole number"},
        // An empty folder would mean the player's real data folder.
        {{"--no-render", "--data-dir", ""}, "--data-dir needs a folder"},
        {{"--no-render", "--assets", ""}, "--assets needs a folder"},
        {{"--no-render", "--script", ZARVO_SOURCE_DIR}, "is a folder"},
        // A folder that is not there would show a game without pictures, and log each of them.
        {{"--no-render", "--assets", "/nonexistent/assets"}, "--assets needs an asset folder"},
        // A data folder that cannot hold the store would lose everything the game writes.
        {{"--no-render", "--data-dir", "/proc/zarvo-data"}, "--data-dir needs a folder"},
        {{"--no-render", "--data-dir", ZARVO_SOURCE_DIR "/README.md"}, "--data-dir needs a folder"},
    };
    // Every refusal has the same shape: the program's name, the reason, exit code 2.
    for (const Case& c : cases) {
        RunResult r = RunZarvo(c.args, "dump\n");
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_EQ(r.err.rfind("zarvo: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // The edges of the ranges still run.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--no-render", "--seed", "18446744073709551615", "--screen", "64x256"},
          std::vector<std::string>{"--no-render", "--seed", "0", "--screen", "7680x1920"}}) {
        RunResult r = RunZarvo(args, "dump\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.dumps.size(), 1u);
    }
}

// A script saved with a byte-order mark runs from its first line.
TEST(Runner, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    RunResult r = RunZarvo(kTestScene,
                           "\xEF\xBB\xBF"
                           "frames 2\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0]["frame"], 2);
}

TEST(Runner, HelpAndVersion) {
    RunResult help = RunZarvo({"--help"}, "");
    EXPECT_EQ(help.exitCode, 0);
    // Each option with the argument the usage line gives it.
    for (const char* option : {"--headless", "--no-render", "--scene NAME", "--seed N=1", "--data-dir DIR",
                               "--screen WxH=1920x1080", "--frame-rate HZ=60", "--script FILE|-",
                               "--autoplay", "--assets DIR", "--no-vsync", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " in\n" << help.out;

    RunResult version = RunZarvo({"--version"}, "");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("zarvo ", 0), 0u) << version.out;
}

// --no-render touches no display: it runs where no video driver could open.
TEST(Runner, NoRenderNeedsNoDisplay) {
    RunResult r =
        RunZarvo(kTestScene, "frames 3\ndump\n", {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0]["frame"], 3);
}

// A script that ends without quit stops the run; a script file works as standard input does.
TEST(Runner, ScriptFileEndsTheRun) {
    testsupport::TempFolder dir;
    const auto file = dir.path() / "run.txt";
    { std::ofstream(file) << "frames 5\ndump"; }
    std::vector<std::string> args = kTestScene;
    args.insert(args.end(), {"--script", file.string()});
    RunResult r = RunZarvo(args, "");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0]["frame"], 5);
}

// click presses and releases at the object's screen point: a canvas button gets a click, an
// object with a collider gets its press and its release; key up is a swipe on the desktop.
TEST(Runner, ClickAndKeyReachTheScene) {
    RunResult r =
        RunZarvo(kTestScene, "frames 1\nclick go\nframes 2\nclick pad\nframes 2\nkey up\nframes 2\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    const Json& input = DumpObject(r.dumps[0], "pad")["components"]["EngineTestInput"];
    EXPECT_EQ(input["buttonClicks"], 1);
    EXPECT_EQ(input["presses"], 1);
    EXPECT_EQ(input["pressReleases"], 1);
    EXPECT_EQ(input["swipes"], 1);
    EXPECT_GT(input["lastSwipe"][1].get<double>(), 0);
}

// locate prints where click presses, in screen pixels from the bottom-left: the title's play
// button sits 20 px below the centre of the 1920x1080 screen, and on a smaller screen the
// canvas scales it with the screen.
TEST(Runner, LocateGivesTheScreenPointOfAClick) {
    struct Case {
        const char* screen;
        double x, y;
    };
    const Case cases[] = {{"1920x1080", 960, 520}, {"960x540", 480, 260}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        RunResult r = RunZarvo({"--no-render", "--screen", c.screen}, "frames 1\nlocate SelectLevel\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Json at = Json::parse(r.out.substr(r.out.find("{\"locate\"")));
        EXPECT_EQ(at["locate"], "SelectLevel");
        EXPECT_NEAR(at["x"].get<double>(), c.x, 0.5);
        EXPECT_NEAR(at["y"].get<double>(), c.y, 0.5);
    }
}

// The pause keys and the focus commands reach the scene as the window's own events would:
// Escape goes back and pauses, P pauses, and each focus change is heard once.
TEST(Runner, PauseKeysAndFocusCommandsReachTheScene) {
    RunResult r =
        RunZarvo(kTestScene,
                 "frames 1\nkey escape\nkey p\nfocus out\nframes 1\nfocus out\nfocus in\nframes 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    const Json& input = DumpObject(r.dumps[0], "pad")["components"]["EngineTestInput"];
    EXPECT_EQ(input["pauses"], 2);
    EXPECT_EQ(input["backs"], 1);
    EXPECT_EQ(input["focusChanges"], "out in");
    RunResult bad = RunZarvo(kTestScene, "focus sideways\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("script line 1"), std::string::npos) << bad.err;
}

// --headless draws offscreen: a screenshot shows the title still behind its closed circle mask
// (the mask opens when the sign-in has answered), and the run keeps the fixed clock.
TEST(Runner, HeadlessScreenshotShowsTheFrame) {
    testsupport::TempFolder dir;
    const auto png = dir.path() / "intro.png";
    RunResult r =
        RunZarvo({"--headless", "--screen", "640x360"}, "frames 2\nscreenshot " + png.string() + "\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_NEAR(r.dumps[0]["time"].get<double>(), 2.0 / 60, 1e-6);
    platform::Image image;
    ASSERT_TRUE(platform::LoadImageFile(png.string(), image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 360);
    for (auto [x, y] : {std::pair{5, 5}, std::pair{320, 180}, std::pair{634, 354}}) {
        const std::uint8_t* dark = image.Pixel(x, y);
        EXPECT_NEAR(dark[0], 26, 3) << x << "," << y;
        EXPECT_NEAR(dark[1], 16, 3) << x << "," << y;
        EXPECT_NEAR(dark[2], 32, 3) << x << "," << y;
    }

    // A screenshot with no frame drawn, or into a folder that is not there, stops at its line.
    struct Case {
        std::string script;
        const char* message;
    };
    const Case bad[] = {
        {"screenshot " + (dir.path() / "early.png").string() + "\n",
         "line 1: screenshot: no frame of this scene has been drawn"},
        {"frames 1\nload EngineTestScene\nscreenshot " + (dir.path() / "early.png").string() + "\n",
         "line 3: screenshot: no frame of this scene has been drawn"},
        {"frames 1\nscreenshot " + (dir.path() / "no/such/folder.png").string() + "\n",
         "line 2: screenshot: could not write"},
    };
    for (const Case& c : bad) {
        RunResult failed = RunZarvo({"--headless", "--screen", "640x360"}, c.script);
        EXPECT_EQ(failed.exitCode, 2);
        EXPECT_NE(failed.err.find(c.message), std::string::npos) << failed.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "early.png"));
}

// In a window the game runs on real time: a wait of 0.4 s takes about that long, in frames
// the display allows.
TEST(Runner, WindowedRunsOnRealTime) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (scripts/test runs the tests under Xvfb)";
    // The first frame opens the window and uploads the art, which a busy machine may take longer
    // than the wait: the wait counts from after it.
    RunResult r = RunZarvo({"--screen", "640x360"}, "frames 1\nwait 0.4\ndump\n", {"SDL_VIDEODRIVER=x11"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_GE(r.dumps[0]["frame"].get<int>(), 2);
    EXPECT_GT(r.dumps[0]["time"].get<double>(), 0.1);
    EXPECT_LT(r.dumps[0]["time"].get<double>(), 5.0);
}

// Where no display answers, a windowed game stops at once and says so, instead of playing on
// where nobody can see it.
TEST(Runner, AWindowWithoutADisplayIsRefused) {
    RunResult r = RunZarvo({"--screen", "640x360"}, "frames 1\ndump\n",
                           {"-DISPLAY", "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot open a window: no display answers"), std::string::npos) << r.err;
    EXPECT_TRUE(r.dumps.empty());
}

// A program copied away from its asset folder says where it looked, and stops.
TEST(Runner, AProgramWithoutItsAssetsSaysWhereItLooked) {
    testsupport::TempFolder dir;
    const auto copy = dir.path() / "zarvo";
    std::filesystem::copy_file(ZARVO_BINARY, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const auto err = dir.path() / "err.txt";
    const std::string command = copy.string() + " --no-render --data-dir " + (dir.path() / "data").string() +
                                " --script - </dev/null 2>" + err.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = testsupport::ReadFile(err);
    EXPECT_NE(text.find("no asset folder at '" + (dir.path() / "assets").string() + "'"), std::string::npos)
        << text;
}

// The frame rate sets the fixed frame time, the screen size the canvas, and --autoplay reaches
// game code through the app options.
TEST(Runner, OptionsShapeTheRun) {
    RunResult plain = RunZarvo(kTestScene, "frames 3\ndump\n");
    RunResult shaped = RunZarvo({"--no-render", "--scene", "EngineTestScene", "--frame-rate", "30",
                                 "--screen", "1280x720", "--autoplay", "--assets", ZARVO_ASSET_DIR},
                                "frames 3\ndump\n");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(shaped.exitCode, 0) << shaped.err;
    ASSERT_EQ(plain.dumps.size(), 1u);
    ASSERT_EQ(shaped.dumps.size(), 1u);
    EXPECT_NEAR(plain.dumps[0]["time"].get<double>(), 3.0 / 60, 1e-6);
    EXPECT_NEAR(shaped.dumps[0]["time"].get<double>(), 3.0 / 30, 1e-6);
    EXPECT_EQ(DumpObject(plain.dumps[0], "Canvas")["position"], Json::parse("[960.0,540.0,0.0]"));
    EXPECT_EQ(DumpObject(shaped.dumps[0], "Canvas")["position"], Json::parse("[640.0,360.0,0.0]"));
    EXPECT_EQ(DumpObject(plain.dumps[0], "mover")["components"]["EngineTestMover"]["autoplay"], false);
    EXPECT_EQ(DumpObject(shaped.dumps[0], "mover")["components"]["EngineTestMover"]["autoplay"], true);
}

// A run without a script plays until it is told to stop; SIGTERM ends it cleanly with what the
// game wrote kept in the store.
TEST(Runner, StopsCleanlyOnSigterm) {
    testsupport::TempFolder data;
    std::string binary = ZARVO_BINARY;
    std::vector<std::string> args{binary,       "--no-render",       "--scene", "EngineTestScene",
                                  "--data-dir", data.path().string()};
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // The mover logs its mark half a second of game time after its Start wrote the key.
    auto marked = [&] {
        std::ifstream log(data.path() / "zarvo.log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        return text.find("mover marked") != std::string::npos;
    };
    for (int i = 0; i < 500 && !marked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(marked());
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    RunResult again =
        RunZarvo({"--no-render", "--scene", "EngineTestScene", "--data-dir", data.path().string()}, "dump\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    ASSERT_EQ(again.dumps.size(), 1u);
    EXPECT_EQ(again.dumps[0]["settings"]["testStarts"], 1)
        << "the stopped run's write is kept; this run has not started yet";
}

}  // namespace
}  // namespace zarvo_test
