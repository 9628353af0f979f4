#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/game_data.h"
#include "data/settings_keys.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"
#include "support/child_guard.h"
#include "support/temp_folder.h"

namespace zarvo {
namespace {

constexpr int kKills = 40;

// The money of the n-th level end: every end beats the one before, so each end writes.
int Money(int end) {
    return 100 * (end + 1);
}
int LevelOf(int end) {
    return end % GameData::levelCount + 1;
}

// What a won level's end writes, as the rider's level end does: the result keys, then the
// updated record (best money and stars, the next level opened).
void WriteLevelEnd(int end) {
    Write(keys::score, Money(end));
    Write(keys::livesLost, end % 5);
    Write(keys::stars, 3 - end % 3);
    GameData data = GameData::Load();
    const auto i = static_cast<std::size_t>(LevelOf(end) - 1);
    data.levels[i].score = std::max(data.levels[i].score, Money(end));
    data.levels[i].stars = 3 - end % 3;
    if (i + 1 < data.levels.size()) data.levels[i + 1].locked = false;
    data.Store();
}

// The game in the child: level end after level end, carrying on from what the store holds,
// telling the parent each end that has returned.
[[noreturn]] void PlayForever(const std::string& path, int toldFd) {
    platform::Log::SetEcho(false);
    platform::Settings::Open(path);
    GameData::EnsureStored();
    int end = platform::Settings::GetInt("ends", 0);
    for (;; ++end) {
        WriteLevelEnd(end);
        platform::Settings::SetInt("ends", end + 1);
        (void)!write(toldFd, &end, sizeof end);
    }
}

// A game killed at random moments during many level ends keeps every end it had finished: the
// store opens clean, the record reads without repair, and no level's best money is below what
// an end before the kill wrote.
TEST(ProgressKill, KilledDuringLevelEndsLosesNoFinishedEnd) {
    testsupport::TempFolder folder("progress-kill");
    const std::string path = (folder / "settings.db").string();
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> waitMs(2, 40);
    int finished = -1;  // the last end the parent heard of
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        platform::Settings::Close();
        int told[2];
        ASSERT_EQ(pipe(told), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(told[0]);
            PlayForever(path, told[1]);
        }
        testsupport::ChildGuard guard{child};
        close(told[1]);
        int end = 0;
        // The first end of this life, then a random moment.
        ASSERT_EQ(read(told[0], &end, sizeof end), static_cast<ssize_t>(sizeof end));
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        while (read(told[0], &end, sizeof end) == static_cast<ssize_t>(sizeof end))
            finished = std::max(finished, end);
        close(told[0]);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        guard.pid = 0;

        platform::Log::SetEcho(false);
        platform::Log::TakeRecent();
        platform::Settings::Open(path);
        EXPECT_TRUE(platform::Log::TakeRecent().empty());
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            ASSERT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos);
        std::vector<std::string> repairs;
        const GameData data = GameData::Parse(Read(keys::gameData), repairs);
        ASSERT_TRUE(repairs.empty()) << repairs.front();
        EXPECT_GE(platform::Settings::GetInt("ends", 0), finished + 1);
        // Each level's best is at least the money of the last finished end on it.
        for (int level = 1; level <= GameData::levelCount; ++level) {
            int last = -1;
            for (int e = finished; e >= 0; --e) {
                if (LevelOf(e) == level) {
                    last = e;
                    break;
                }
            }
            if (last >= 0) {
                EXPECT_GE(data.levels[static_cast<std::size_t>(level - 1)].score, Money(last)) << level;
            }
        }
    }
    platform::Settings::Close();
    EXPECT_GT(finished, kKills);
}

// The real game, riding level 1 again and again with the built-in player: every ride ends the
// level (the result keys and the record are written), then a dump tells what the store holds.
constexpr int kGameKills = 6;
constexpr int kRides = 400;           // more than a kill ever waits for
constexpr int kFramesPerRide = 7200;  // the ride, its level end and the level-end screen
constexpr int kFirstRideWaitMs = 20000;
constexpr int kLongestKillWaitMs = 400;

// Starts the game on the script with its output on a pipe; the pid, and the pipe's reading end.
pid_t StartGame(const std::string& dataDir, const std::string& script, int& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const char* argv[] = {ZARVO_BINARY, "--headless",   "--no-render", "--scene",    "Level1Scene",
                              "--autoplay", "--seed",       "3",           "--data-dir", dataDir.c_str(),
                              "--script",   script.c_str(), nullptr};
        execv(ZARVO_BINARY, const_cast<char* const*>(argv));
        _exit(127);
    }
    close(pipeFds[1]);
    out = pipeFds[0];
    return child;
}

// Reads what the game printed, until the deadline (or the end of its output when there is none).
void ReadOutput(int fd, std::string& text, std::optional<std::chrono::steady_clock::time_point> until) {
    char buffer[65536];
    for (;;) {
        int waitMs = -1;
        if (until) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            waitMs = static_cast<int>(left.count());
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// The record in the last whole dump line of the output; nullopt when there is none.
std::optional<GameData> LastDumpedRecord(const std::string& text) {
    std::optional<GameData> last;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const auto line = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
        if (line.is_discarded() || !line.contains("settings") || !line["settings"].contains("gameData"))
            continue;
        std::vector<std::string> repairs;
        last = GameData::Parse(line["settings"]["gameData"].get<std::string>(), repairs);
    }
    return last;
}

// The game itself killed at random moments while it rides level after level: the saved progress
// opens clean, reads without repair, and keeps every level's best money and every opened level
// that a dump had shown before the kill.
TEST(ProgressKill, TheGameKilledAroundItsLevelEndsKeepsItsProgress) {
    testsupport::TempFolder folder("game-kill");
    const std::string dataDir = (folder / "data").string();
    const std::string script = (folder / "rides.txt").string();
    {
        std::ofstream out(script);
        for (int ride = 0; ride < kRides; ++ride)
            out << (ride ? "load Level1Scene\n" : "") << "frames " << kFramesPerRide << "\ndump\n";
    }
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> waitMs(0, kLongestKillWaitMs);
    std::optional<GameData> shown;  // the newest record a dump showed
    for (int kill = 0; kill < kGameKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int out = -1;
        const pid_t child = StartGame(dataDir, script, out);
        ASSERT_GT(child, 0);
        testsupport::ChildGuard guard{child};
        std::string text;
        // The first level end of this run, then a random moment among the next ones.
        const auto started = std::chrono::steady_clock::now();
        while (text.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() - started < std::chrono::milliseconds(kFirstRideWaitMs))
            ReadOutput(out, text, std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
        ASSERT_NE(text.find('\n'), std::string::npos) << "the game never reached a level end";
        ReadOutput(out, text, std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        ReadOutput(out, text, std::nullopt);
        close(out);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        guard.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped before the kill";
        if (auto record = LastDumpedRecord(text)) shown = record;
        ASSERT_TRUE(shown.has_value());

        platform::Log::SetEcho(false);
        platform::Log::TakeRecent();
        platform::Settings::Open((folder / "data" / "settings.db").string());
        EXPECT_TRUE(platform::Log::TakeRecent().empty());
        for (const auto& e : std::filesystem::directory_iterator(folder / "data"))
            ASSERT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos);
        std::vector<std::string> repairs;
        const GameData stored = GameData::Parse(Read(keys::gameData), repairs);
        platform::Settings::Close();
        ASSERT_TRUE(repairs.empty()) << repairs.front();
        for (std::size_t i = 0; i < shown->levels.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1));
            EXPECT_GE(stored.levels[i].score, shown->levels[i].score);
            if (!shown->levels[i].locked) {
                EXPECT_FALSE(stored.levels[i].locked);
            }
        }
    }
    // The rides earned something to keep.
    EXPECT_GT(shown->levels[0].score, 0);
}

}  // namespace
}  // namespace zarvo
