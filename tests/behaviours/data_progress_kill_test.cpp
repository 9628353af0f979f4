#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/game_data.h"
#include "data/settings_keys.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"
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

struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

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
        ChildGuard guard{child};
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
            for (int e = finished; e >= 0; --e)
                if (LevelOf(e) == level) {
                    last = e;
                    break;
                }
            if (last >= 0)
                EXPECT_GE(data.levels[static_cast<std::size_t>(level - 1)].score, Money(last)) << level;
        }
    }
    platform::Settings::Close();
    EXPECT_GT(finished, kKills);
}

}  // namespace
}  // namespace zarvo
