#include "platform/store/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store_file.h"
#include "support/child_guard.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public testsupport::EngineTest {
protected:
    std::string Path(const std::string& name = "settings.db") const { return (dir_ / name).string(); }
    std::vector<std::string> CorruptCopies() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool LoggedError(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    testsupport::TempFolder folder_{"settings"};
    const fs::path& dir_ = folder_.path();
};

// Ints and strings live apart: each type reads its own default for a key of the other type.
TEST_F(SettingsTest, TypesAndDefaults) {
    Settings::Open(Path());
    EXPECT_EQ(Settings::GetInt("level"), 0);
    EXPECT_EQ(Settings::GetInt("level", 7), 7);
    EXPECT_EQ(Settings::GetString("gameData"), "");
    EXPECT_EQ(Settings::GetString("gameData", "{}"), "{}");
    EXPECT_FALSE(Settings::HasKey("level"));

    Settings::SetInt("level", 3);
    Settings::SetString("gameData", "{\"levels\":[]}");
    EXPECT_EQ(Settings::GetInt("level", 9), 3);
    EXPECT_EQ(Settings::GetString("level", "none"), "none");
    EXPECT_EQ(Settings::GetInt("gameData", -1), -1);
    EXPECT_EQ(Settings::GetString("gameData"), "{\"levels\":[]}");
    EXPECT_TRUE(Settings::HasKey("level"));
    EXPECT_TRUE(Settings::HasKey("gameData"));

    // Writing the other type replaces the value: a key holds one value.
    Settings::SetString("level", "x");
    EXPECT_EQ(Settings::GetInt("level", -1), -1);
    EXPECT_EQ(Settings::GetString("level"), "x");

    // Extremes and awkward text survive as they are: keys and values are bound, never spliced into SQL.
    Settings::SetInt("min", -2147483647 - 1);
    Settings::SetInt("max", 2147483647);
    const std::string nasty = "it's \"quoted\"; DROP TABLE entries; --\n\xE2\x82\xA6 300";
    Settings::SetString("robert'); DROP TABLE entries;--", nasty);
    Settings::SetString("empty", "");
    EXPECT_EQ(Settings::GetInt("min"), -2147483647 - 1);
    EXPECT_EQ(Settings::GetInt("max"), 2147483647);
    EXPECT_EQ(Settings::GetString("robert'); DROP TABLE entries;--"), nasty);
    EXPECT_TRUE(Settings::HasKey("empty"));
    EXPECT_EQ(Settings::GetString("empty", "default"), "");

    Settings::DeleteKey("level");
    EXPECT_FALSE(Settings::HasKey("level"));
    EXPECT_TRUE(Settings::HasKey("max"));
    Settings::DeleteAll();
    EXPECT_TRUE(Settings::All().empty());
}

TEST_F(SettingsTest, AllListsEveryKeyInOrderWithIntsAsDecimal) {
    Settings::SetString("score", "N300");
    Settings::SetInt("level", 2);
    Settings::SetInt("difficulty", -1);
    const auto all = Settings::All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "difficulty");
    EXPECT_TRUE(all[0].isInt);
    EXPECT_EQ(all[0].intValue, -1);
    EXPECT_EQ(all[0].stringValue, "-1");
    EXPECT_EQ(all[1].key, "level");
    EXPECT_EQ(all[2].key, "score");
    EXPECT_FALSE(all[2].isInt);
    EXPECT_EQ(all[2].stringValue, "N300");
}

TEST_F(SettingsTest, WithoutOpenAStoreInMemoryWorksAndIsForgottenOnClose) {
    Settings::SetInt("level", 4);
    EXPECT_EQ(Settings::GetInt("level"), 4);
    Settings::Close();
    EXPECT_FALSE(Settings::HasKey("level"));
}

TEST_F(SettingsTest, ReopeningKeepsValuesAndTheFileCarriesItsSchemaVersion) {
    Settings::Open(Path());
    Settings::SetInt("level", 5);
    Settings::SetString("gameData", "{}");
    Settings::Close();
    // Closed: the in-memory store does not see the file.
    EXPECT_FALSE(Settings::HasKey("level"));
    Settings::Open(Path());
    EXPECT_EQ(Settings::GetInt("level"), 5);
    EXPECT_EQ(Settings::GetString("gameData"), "{}");
    Settings::Close();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto pragma = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    };
    EXPECT_EQ(pragma("PRAGMA user_version"), "1");
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
    sqlite3_close(db);
    EXPECT_TRUE(CorruptCopies().empty());
}

// A store opened on a worker (as the engine opens it while its window comes up) reads and
// writes as one opened at once, whatever the first use is: that use waits for the open.
TEST_F(SettingsTest, AStoreOpenedInTheBackgroundIsWholeAtItsFirstUse) {
    Settings::Open(Path());
    Settings::SetInt("level", 5);
    Settings::Close();
    struct FirstUse {
        const char* what;
        void (*use)();
    };
    const FirstUse uses[] = {
        {"a read", [] { EXPECT_EQ(Settings::GetInt("level"), 5); }},
        {"a key test", [] { EXPECT_TRUE(Settings::HasKey("level")); }},
        {"a write", [] { Settings::SetInt("stars", 3); }},
        {"the list", [] { EXPECT_EQ(Settings::All().size(), 2u); }},
        {"a save", [] { Settings::Save(); }},
    };
    for (const FirstUse& first : uses) {
        SCOPED_TRACE(first.what);
        Settings::BeginOpen(Path());
        first.use();
        EXPECT_EQ(Settings::GetInt("level"), 5);
        Settings::SetInt("stars", 3);
        Settings::Close();
        Settings::Open(Path());
        EXPECT_EQ(Settings::GetInt("level"), 5) << "nothing of the file was lost";
        EXPECT_EQ(Settings::GetInt("stars"), 3) << "the write reached the file";
        Settings::Close();
    }
}

// The address space this process has mapped, in bytes.
rlim_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A store too large for the memory left throws in the worker's open. The game goes on in memory
// with the reason in the log, as when the file cannot be read, and the file is left whole.
TEST_F(SettingsTest, AnOpenThatRunsOutOfMemoryOnTheWorkerLeavesTheFileWhole) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's allocator aborts rather than throw at a memory cap";
    constexpr std::size_t kBig = 64u << 20;
    constexpr int kNoRoomToCap = 77;
    Settings::Open(Path());
    Settings::SetInt("level", 5);
    Settings::SetString("replay", std::string(kBig, 'r'));
    Settings::Close();
    const auto size = fs::file_size(Path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for the worker's stack and the value as the file gives it, not for a second copy.
        rlimit now{};
        getrlimit(RLIMIT_AS, &now);
        const rlimit room{AddressSpaceInUse() + (24u << 20) + kBig * 3 / 2, now.rlim_max};
        if (room.rlim_cur > room.rlim_max || setrlimit(RLIMIT_AS, &room) != 0) _exit(kNoRoomToCap);
        Log::SetEcho(false);
        Log::TakeRecent();
        Settings::BeginOpen(Path());
        const bool inMemory = Settings::GetInt("level", -1) == -1;
        Settings::SetInt("level", 6);
        const auto lines = Log::TakeRecent();
        // Where the cap falls depends on how this process is laid out: the value's copy throws,
        // or SQLite runs out first and says so; either way the store must be in memory.
        const bool told = (LoggedError(lines, std::string("(") + std::bad_alloc().what() + ")") ||
                           LoggedError(lines, "(out of memory)")) &&
                          LoggedError(lines, "running on a store in memory");
        Settings::Close();
        _exit(inMemory && told ? 0 : 1);
    }
    testsupport::ChildGuard guard{child};
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.pid = 0;
    ASSERT_TRUE(WIFEXITED(status)) << "the open ended the game, signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kNoRoomToCap)
        GTEST_SKIP() << "this machine's memory limit leaves no room for the cap";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the store was not in memory, or the log said nothing";
    EXPECT_EQ(fs::file_size(Path()), size);
    Settings::Open(Path());
    EXPECT_EQ(Settings::GetInt("level"), 5);
    EXPECT_EQ(Settings::GetString("replay").size(), kBig);
}

// A file that is not a store is moved aside (never over an earlier copy) and a fresh store starts.
TEST_F(SettingsTest, ABrokenFileIsKeptAsideAndReplaced) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary) << std::string(3000, '\x5a') << "not a database";
         }},
        {"another program's database",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a store of a later version",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE entries(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT);"
                          "PRAGMA user_version = 9",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"our version with the wrong columns",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE entries(k TEXT, v TEXT); PRAGMA user_version = 1", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings::Close();
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        // Twice in a row, within the same second: the second copy must not replace the first.
        for (int round = 1; round <= 2; ++round) {
            Settings::Close();
            fs::remove(Path());
            c.make(Path());
            const std::string original = [&] {
                std::ifstream in(Path(), std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
            }();
            Settings::Open(Path());
            const auto lines = Log::TakeRecent();
            EXPECT_TRUE(LoggedError(lines, ".corrupt-")) << "round " << round;
            const auto copies = CorruptCopies();
            ASSERT_EQ(copies.size(), static_cast<std::size_t>(round));
            // The newest copy holds the broken file's bytes, untouched.
            std::string newest;
            for (const auto& name : copies) {
                std::ifstream in(dir_ / name, std::ios::binary);
                std::string bytes(std::istreambuf_iterator<char>(in), {});
                if (bytes == original) newest = name;
            }
            EXPECT_FALSE(newest.empty());
            EXPECT_EQ(copies.front().rfind("settings.db.corrupt-", 0), 0u);
            // The fresh store works and lasts.
            Settings::SetInt("level", round);
            Settings::Close();
            Settings::Open(Path());
            EXPECT_EQ(Settings::GetInt("level"), round);
            EXPECT_TRUE(Log::TakeRecent().empty());
        }
    }
}

TEST_F(SettingsTest, AStoreThatCannotBeMadeFallsBackToMemory) {
    // The data folder is a plain file: nothing can be opened, moved or made under it.
    std::ofstream(Path("data")) << "a file, not a folder";
    Settings::Open(Path("data") + "/settings.db");
    EXPECT_FALSE(Log::TakeRecent().empty());
    Settings::SetInt("level", 2);
    EXPECT_EQ(Settings::GetInt("level"), 2);
}

TEST_F(SettingsTest, AStoreHeldByAnotherProcessIsNotSetAside) {
    Settings::Open(Path());
    Settings::SetInt("level", 6);
    Settings::Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE entries SET int_value = 7",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Settings::Open(Path());
    EXPECT_TRUE(LoggedError(Log::TakeRecent(), "held by another process"));
    // What could not be read is never written over: the change is kept in memory only.
    Settings::SetInt("level", 1);
    EXPECT_EQ(Settings::GetInt("level"), 1);
    EXPECT_TRUE(CorruptCopies().empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Settings::Open(Path());
    EXPECT_EQ(Settings::GetInt("level"), 6);
}

// Reads a key straight from the file, as the next start would.
std::string FileValue(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string out = "<unreadable>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT coalesce(int_value, text_value) FROM entries WHERE key = ?1", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        out = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                                             : "<none>";
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// A store held by another process during play: the write returns at once, is kept, and lands
// when the lock frees; one still kept at quit waits for the lock there.
TEST_F(SettingsTest, AWriteWhileAnotherProcessHoldsTheStoreIsKeptNotWaitedForOrDropped) {
    Settings::Open(Path());
    Settings::SetInt("level", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto start = std::chrono::steady_clock::now();
    Settings::SetInt("level", 2);
    Settings::SetString("gameData", "{\"music\":0}");
    const auto waited = std::chrono::steady_clock::now() - start;
    // The old store waited out a 2 s lock on every write, freezing the ride.
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    EXPECT_EQ(Settings::GetInt("level"), 2);
    EXPECT_TRUE(Settings::HasUnwrittenChanges());
    const auto lines = Log::TakeRecent();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("changes are kept") != std::string::npos; }),
        1);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    Settings::Save();
    EXPECT_FALSE(Settings::HasUnwrittenChanges());
    EXPECT_EQ(FileValue(Path(), "level"), "2");
    EXPECT_EQ(FileValue(Path(), "gameData"), "{\"music\":0}");

    // Held again; this time the lock frees while the game is quitting.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Settings::SetInt("level", 3);
    EXPECT_TRUE(Settings::HasUnwrittenChanges());
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    Settings::Close();
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(FileValue(Path(), "level"), "3");
}

// A kept change that can never land is named in the log at quit, not dropped in silence.
TEST_F(SettingsTest, AChangeThatCannotLandByQuitIsLogged) {
    Settings::Open(Path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Settings::SetInt("stars", 3);
    Log::TakeRecent();
    Settings::Close();
    EXPECT_TRUE(LoggedError(Log::TakeRecent(), "\"stars\""));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// Inputs: a write while another process holds the store, over "level" = 5 and "name" = "x".
// Expected: only a write that changes what the store holds waits to land; the same value
// again is already there. The file ends with the written value.
TEST_F(SettingsTest, OnlyAChangedValueWaitsToBeWritten) {
    struct Case {
        const char* key;
        bool isInt;
        int number;
        const char* text;
        bool waits;
        const char* inFile;
    };
    const Case cases[] = {
        {"level", true, 5, "", false, "5"},  {"level", true, 6, "", true, "6"},
        {"level", false, 0, "5", true, "5"}, {"name", false, 0, "x", false, "x"},
        {"name", true, 0, "", true, "0"},    {"name", false, 0, "", true, ""},
        {"fresh", true, 0, "", true, "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) +
                     (c.isInt ? " int " + std::to_string(c.number) : " text " + std::string(c.text)));
        const std::string path = Path("same-" + std::to_string(n++) + ".db");
        Settings::Open(path);
        Settings::SetInt("level", 5);
        Settings::SetString("name", "x");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        if (c.isInt)
            Settings::SetInt(c.key, c.number);
        else
            Settings::SetString(c.key, c.text);
        EXPECT_EQ(Settings::HasUnwrittenChanges(), c.waits);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        Settings::Close();
        EXPECT_EQ(FileValue(path, c.key), c.inFile);
    }
    Log::TakeRecent();
}

// Root ignores file modes, so the troubled cases run in a child as an ordinary user.
void BecomeOrdinaryUser() {
    constexpr uid_t kNobody = 65534;
    if (geteuid() != 0) return;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) std::_Exit(3);
}

void ChownTree(const fs::path& dir) {
    constexpr uid_t kNobody = 65534;
    if (geteuid() != 0) return;
    (void)!chown(dir.c_str(), kNobody, kNobody);
    for (const auto& e : fs::recursive_directory_iterator(dir))
        (void)!chown(e.path().c_str(), kNobody, kNobody);
}

struct TroubleCase {
    const char* what;
    bool rollbackJournal;
    void (*trouble)(const fs::path& dir, const std::string& path);
    void (*mend)(const fs::path& dir, const std::string& path);
};

const std::string kProgress = "{\"music\":0,\"levels\":[{\"locked\":false,\"score\":4200}]}";

// The game's side of a troubled start, in the child; returns what went wrong ("" when nothing).
std::string RunTroubled(const TroubleCase& c, const fs::path& dir, const std::string& path) {
    std::string wrong;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) wrong += what + "\n";
    };
    BecomeOrdinaryUser();
    Log::TakeRecent();
    c.trouble(dir, path);
    Settings::Open(path);
    check(Settings::GetString("gameData") == kProgress, "the progress was not read");
    check(Settings::GetInt("level") == 5, "level was not read");
    Settings::SetInt("level", 6);
    Settings::SetInt("stars", 2);
    Settings::Save();
    check(Settings::GetInt("level") == 6, "a change was not kept");
    check(Settings::HasUnwrittenChanges(), "a change claims to be written");
    const auto lines = Log::TakeRecent();
    check(lines.size() == 1, std::to_string(lines.size()) + " log lines instead of one");
    c.mend(dir, path);
    Settings::Save();
    check(!Settings::HasUnwrittenChanges(), "changes did not land once the trouble passed");
    Settings::Close();
    if (!wrong.empty())
        for (const auto& l : lines) wrong += "  log: " + l + "\n";
    return wrong;
}

// Trouble that is not damage (a read-only file or folder, a full disk): the progress is read
// as it is, nothing is set aside, the cause is logged once, and changes land once the trouble
// passes.
TEST_F(SettingsTest, ATroubledStoreIsReadAsItIsAndWrittenOnceItCanBe) {
    const TroubleCase cases[] = {
        {"a read-only store file in rollback-journal mode", true,
         [](const fs::path&, const std::string& path) { chmod(path.c_str(), 0444); },
         [](const fs::path&, const std::string& path) { chmod(path.c_str(), 0644); }},
        {"a read-only data folder", false,
         [](const fs::path& dir, const std::string&) { chmod(dir.c_str(), 0555); },
         [](const fs::path& dir, const std::string&) { chmod(dir.c_str(), 0755); }},
        {"a full disk at start", false,
         [](const fs::path&, const std::string&) {
             signal(SIGXFSZ, SIG_IGN);
             rlimit none{0, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &none);
         },
         [](const fs::path&, const std::string&) {
             rlimit all{RLIM_INFINITY, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &all);
         }},
    };
    for (const TroubleCase& c : cases) {
        SCOPED_TRACE(c.what);
        Settings::Close();
        chmod(dir_.c_str(), 0755);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        Settings::Open(Path());
        Settings::SetString("gameData", kProgress);
        Settings::SetInt("level", 5);
        Settings::Close();
        if (c.rollbackJournal) {
            sqlite3* db = nullptr;
            sqlite3_open(Path().c_str(), &db);
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        ASSERT_FALSE(fs::exists(Path() + "-wal"));
        ChownTree(dir_);
        EXPECT_EXIT(
            {
                const std::string wrong = RunTroubled(c, dir_, Path());
                std::fputs(wrong.c_str(), stderr);
                std::_Exit(wrong.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        chmod(dir_.c_str(), 0755);
        EXPECT_TRUE(CorruptCopies().empty());
        EXPECT_EQ(FileValue(Path(), "gameData"), kProgress);
        EXPECT_EQ(FileValue(Path(), "level"), "6");
        EXPECT_EQ(FileValue(Path(), "stars"), "2");
    }
}

// A damaged store whose write-ahead log cannot be moved with it is left whole: the log may hold
// the player's last committed writes.
TEST_F(SettingsTest, ADamagedStoreWhoseLogCannotMoveIsLeftWhole) {
    std::ofstream(Path(), std::ios::binary) << std::string(4096, '\x5a');
    const std::string log(8192, '\x11');
    std::ofstream(Path() + "-wal", std::ios::binary) << log;
    StoreFile::SetMoverForTests([](const std::string& from, const std::string& to) {
        if (from.size() > 4 && from.compare(from.size() - 4, 4, "-wal") == 0) return false;
        std::error_code ec;
        fs::rename(from, to, ec);
        return !ec;
    });
    Settings::Open(Path());
    StoreFile::SetMoverForTests({});
    EXPECT_TRUE(LoggedError(Log::TakeRecent(), "cannot be moved aside"));
    Settings::SetInt("level", 2);
    Settings::Close();
    EXPECT_TRUE(CorruptCopies().empty());
    ASSERT_TRUE(fs::exists(Path() + "-wal"));
    std::ifstream in(Path() + "-wal", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), log);
    EXPECT_EQ(fs::file_size(Path()), 4096u);
}

// Integers written by someone else that do not fit an int read as the wrong type: the reader's
// default, one error in the log, and the stored value is left as it is.
TEST_F(SettingsTest, IntegersWiderThanAnIntReadAsTheDefault) {
    struct Case {
        const char* stored;
        int expected;  // with a default of -7
    };
    const Case cases[] = {
        // In range: read as they are.
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        // Out of range: never truncated (9999999999 once came back as 1410065407).
        {"9999999999", -7},
        {"2147483648", -7},
        {"-2147483649", -7},
        {"-9223372036854775808", -7},
        // Not an integer at all.
        {"1.5", -7},
        {"x'00'", -7},
    };
    Settings::Open(Path());
    Settings::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string sql =
            "INSERT INTO entries VALUES ('k" + std::to_string(i) + "', " + cases[i].stored + ", NULL)";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);
    Settings::Open(Path());
    Log::TakeRecent();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        const std::string key = "k" + std::to_string(i);
        EXPECT_EQ(Settings::GetInt(key, -7), cases[i].expected);
        EXPECT_TRUE(Settings::HasKey(key));
        const auto lines = Log::TakeRecent();
        EXPECT_EQ(lines.size(), cases[i].expected == -7 ? 1u : 0u);
    }
    Settings::Close();
    EXPECT_EQ(FileValue(Path(), "k2"), "9999999999");
}

// The child writes keys k0..k(n-1), each int then its string, round after round. Every commit
// is durable and in order, so whatever moment it dies at, the store holds a prefix of the
// writes: each value is its round's new value or the round before's.
constexpr int kKeys = 40;
constexpr int kKills = 25;

// The values in write order: k0, s0, k1, s1, ... (0 for a key not yet written).
std::vector<int> ReadRounds() {
    std::vector<int> rounds;
    for (int k = 0; k < kKeys; ++k) {
        rounds.push_back(Settings::GetInt("k" + std::to_string(k), 0));
        const std::string s = Settings::GetString("s" + std::to_string(k), "round 0");
        rounds.push_back(s.rfind("round ", 0) == 0 ? std::atoi(s.c_str() + 6) : -1);
    }
    return rounds;
}

// Carries on where the killed writer stopped, so the store stays a prefix of one sequence.
[[noreturn]] void WriteForever(const std::string& path, int readyFd) {
    Settings::Open(path);
    const std::vector<int> rounds = ReadRounds();
    int round = rounds[0];
    std::size_t next = 0;
    while (next < rounds.size() && rounds[next] == round) ++next;
    if (next == rounds.size()) {
        ++round;
        next = 0;
    }
    bool told = false;
    for (;;) {
        const std::string k = std::to_string(next / 2);
        if (next % 2 == 0)
            Settings::SetInt("k" + k, round);
        else
            Settings::SetString("s" + k, "round " + std::to_string(round));
        if (!told) {
            (void)!write(readyFd, "x", 1);
            told = true;
        }
        if (++next == rounds.size()) {
            next = 0;
            ++round;
        }
    }
}

TEST_F(SettingsTest, KilledWhileWritingLeavesEachValueOldOrNew) {
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> waitMs(1, 60);
    int lastTotal = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        Settings::Close();
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            WriteForever(Path(), ready[1]);
        }
        testsupport::ChildGuard guard{child};
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        guard.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status));

        Log::TakeRecent();
        Settings::Open(Path());
        EXPECT_TRUE(Log::TakeRecent().empty()) << "kill " << kill;
        ASSERT_TRUE(CorruptCopies().empty()) << "kill " << kill;
        // Values in write order must step down by at most one round, once.
        const std::vector<int> rounds = ReadRounds();
        const int newest = rounds.front();
        ASSERT_GE(newest, 1);
        int drops = 0;
        for (std::size_t i = 1; i < rounds.size(); ++i) {
            ASSERT_TRUE(rounds[i] == rounds[i - 1] || rounds[i] == rounds[i - 1] - 1)
                << "kill " << kill << " at " << i;
            if (rounds[i] != rounds[i - 1]) ++drops;
        }
        ASSERT_LE(drops, 1) << "kill " << kill;
        // Nothing committed before this kill was lost.
        int total = 0;
        for (int r : rounds) total += r;
        EXPECT_GE(total, lastTotal) << "kill " << kill;
        lastTotal = total;
    }
}

}  // namespace
}  // namespace platform
