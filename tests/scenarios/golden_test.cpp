// Whole runs of the game checked against committed golden files under tests/golden/: a seeded
// level run of the built-in player as dumps, and headless screenshots within a tolerance.
// With ZARVO_REFRESH_GOLDEN=1 (scripts/refresh-golden) each test writes its golden file instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/renderer.h"
#include "scenarios/runner_support.h"
#include "support/temp_folder.h"

namespace zarvo_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kGolden = fs::path(ZARVO_SOURCE_DIR) / "tests" / "golden";
const char* const kRefresh =
    "If the change is meant, run scripts/refresh-golden, look at the new files (git diff "
    "tests/golden) and commit them with the change.";

// Numbers of the dump carry 6 significant digits; a flip of the last one is not a change.
constexpr double kRelativeTolerance = 2e-5;
// A screenshot pixel differs when a channel is off by more than this (of 255).
constexpr int kChannelTolerance = 40;
// A screenshot matches while at most this share of its pixels differ.
constexpr double kDifferingShare = 0.0025;
constexpr std::size_t kReportedDifferences = 12;

bool Refreshing() {
    const char* refresh = std::getenv("ZARVO_REFRESH_GOLDEN");
    return refresh && std::string(refresh) == "1";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Where each value of actual strays from expected, as "path: expected X, got Y".
void Compare(const Json& expected, const Json& actual, const std::string& path,
             std::vector<std::string>& out) {
    if (out.size() >= kReportedDifferences) return;
    if (expected.is_number() && actual.is_number()) {
        const double e = expected.get<double>(), a = actual.get<double>();
        if (std::fabs(e - a) <= kRelativeTolerance * std::max({1.0, std::fabs(e), std::fabs(a)})) return;
    } else if (expected.is_object() && actual.is_object()) {
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (!actual.contains(it.key()))
                out.push_back(path + "/" + it.key() + ": gone");
            else
                Compare(it.value(), actual.at(it.key()), path + "/" + it.key(), out);
        }
        for (auto it = actual.begin(); it != actual.end(); ++it)
            if (!expected.contains(it.key()))
                out.push_back(path + "/" + it.key() + ": new, " + it.value().dump());
        return;
    } else if (expected.is_array() && actual.is_array() && expected.size() == actual.size()) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Objects of a dump read better by name than by index.
            std::string step = std::to_string(i);
            if (expected[i].is_object() && expected[i].contains("path"))
                step = expected[i]["path"].get<std::string>();
            Compare(expected[i], actual[i], path + "/" + step, out);
        }
        return;
    } else if (expected == actual) {
        return;
    }
    out.push_back(path + ": expected " + expected.dump() + ", got " + actual.dump());
}

// A seeded run of a level with the built-in player: every dump of the script against the golden
// file (the run's own folders written as <assets> and <data>, so any checkout compares).
struct DumpRun {
    const char* golden;
    const char* scene;
    const char* script;
};

const DumpRun kDumpRuns[] = {
    {"level1_autoplay.json", "Level1Scene", "level1_autoplay.script"},
};

TEST(Golden, SeededLevelRunsMatchTheirDumps) {
    for (const DumpRun& run : kDumpRuns) {
        SCOPED_TRACE(run.golden);
        testsupport::TempFolder data;
        RunResult r = RunZarvo({"--no-render", "--autoplay", "--scene", run.scene, "--seed", "1",
                                "--data-dir", data.path().string(), "--assets", ZARVO_ASSET_DIR},
                               testsupport::ReadFile(kGolden / run.script));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_FALSE(r.dumps.empty()) << r.out;
        Json actual = Json::array();
        for (const Json& d : r.dumps) {
            const std::string text =
                Replaced(Replaced(d.dump(), ZARVO_ASSET_DIR, "<assets>"), data.path().string(), "<data>");
            actual.push_back(Json::parse(text));
        }
        const fs::path golden = kGolden / run.golden;
        if (Refreshing()) {
            std::ofstream(golden, std::ios::binary) << actual.dump(1) << "\n";
            std::cout << "refreshed " << golden.string() << "\n";
            continue;
        }
        const Json expected = Json::parse(testsupport::ReadFile(golden), nullptr, false);
        ASSERT_FALSE(expected.is_discarded()) << golden << " is missing or not JSON. " << kRefresh;
        std::vector<std::string> differences;
        if (expected.size() != actual.size())
            differences.push_back("dumps: expected " + std::to_string(expected.size()) + ", got " +
                                  std::to_string(actual.size()));
        for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
            Compare(expected[i], actual[i], "dump " + std::to_string(i), differences);
        std::ostringstream report;
        for (const std::string& d : differences) report << "  " << d << "\n";
        EXPECT_TRUE(differences.empty())
            << "the run of " << run.scene << " no longer matches " << golden.string() << ":\n"
            << report.str() << kRefresh;
    }
}

// Headless screenshots against reference pictures, within a tolerance: the software GL's rounding
// may move a few edge pixels, a change of what is drawn moves many.
struct Shot {
    const char* golden;
    const char* scene;
    const char* script;
    bool autoplay;
};

const Shot kShots[] = {
    {"level1_countdown.png", "Level1Scene", "level1_countdown.script", false},
    {"level7_race.png", "Level7Scene", "level7_race.script", true},
    {"level3_paused.png", "Level3Scene", "level3_paused.script", false},
};

TEST(Golden, HeadlessScreenshotsMatchTheirReferences) {
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.golden);
        testsupport::TempFolder work;
        const fs::path png = work.path() / shot.golden;
        std::vector<std::string> args{"--headless", "--scene", shot.scene, "--seed",       "1",
                                      "--screen",   "640x360", "--assets", ZARVO_ASSET_DIR};
        if (shot.autoplay) args.push_back("--autoplay");
        RunResult r =
            RunZarvo(args, Replaced(testsupport::ReadFile(kGolden / shot.script), "{out}", png.string()));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        platform::Image actual;
        ASSERT_TRUE(platform::LoadImageFile(png.string(), actual)) << "no screenshot written\n" << r.err;
        const fs::path golden = kGolden / shot.golden;
        if (Refreshing()) {
            fs::copy_file(png, golden, fs::copy_options::overwrite_existing);
            std::cout << "refreshed " << golden.string() << "\n";
            continue;
        }
        platform::Image expected;
        ASSERT_TRUE(platform::LoadImageFile(golden.string(), expected))
            << golden << " is missing. " << kRefresh;
        ASSERT_EQ(actual.width, expected.width) << kRefresh;
        ASSERT_EQ(actual.height, expected.height) << kRefresh;

        // The differing pixels, marked in red over a faded copy of the reference.
        platform::Image diff = expected;
        long differing = 0;
        for (int y = 0; y < expected.height; ++y) {
            for (int x = 0; x < expected.width; ++x) {
                const std::uint8_t* a = actual.Pixel(x, y);
                std::uint8_t* d = diff.Pixel(x, y);
                int worst = 0;
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(d[c])));
                const bool off = worst > kChannelTolerance;
                differing += off;
                for (int c = 0; c < 3; ++c)
                    d[c] = off ? (c == 0 ? 255 : 0) : static_cast<std::uint8_t>(d[c] / 4);
                d[3] = 255;
            }
        }
        const double share = static_cast<double>(differing) / (double(expected.width) * expected.height);
        if (share <= kDifferingShare) continue;
        const fs::path keep = fs::path(ZARVO_BINARY).parent_path() / "golden-failures";
        fs::create_directories(keep);
        fs::copy_file(png, keep / shot.golden, fs::copy_options::overwrite_existing);
        platform::SavePng(diff, (keep / ("diff-" + std::string(shot.golden))).string());
        std::ostringstream percent;
        percent << std::fixed << std::setprecision(2) << share * 100 << "%, allowed " << kDifferingShare * 100
                << "%";
        ADD_FAILURE() << shot.scene << " draws " << differing << " pixels (" << percent.str() << ") unlike "
                      << golden.string()
                      << ". This run's picture and a map of the changes: " << (keep / shot.golden).string()
                      << ", " << (keep / ("diff-" + std::string(shot.golden))).string() << ". " << kRefresh;
    }
}

}  // namespace
}  // namespace zarvo_test
