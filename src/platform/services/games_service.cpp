/*
 * Signs in the system account as the player and keeps scores in a SQLite table, one row for each
 * stored report. ReportScore signs in and then inserts; BestScores reduces the rows to one best
 * for each user, which ShowLeaderboard passes to the overlay with the player's id. The player and
 * the database handle live in the shared state S(), and Db() opens the database at first use.
 * Outcomes reach callbacks through Services::Post, not inside the call.
 */
#include "platform/services/games_service.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/core/log.h"
#include "platform/services/leaderboard_overlay.h"
#include "platform/services/services.h"
#include "platform/store/store_file.h"

namespace platform {

namespace {

constexpr int kOverlayRows = 10;

struct State {
    GamesService::LocalUser user;
    bool available = true;
    StoreFile file;
    // Set at the first attempt to open, even a failed one, so Db() does not try again; StoreScore
    // asks for a reopening itself.
    bool opened = false;
};

State& S() {
    static State s;
    return s;
}

// The system account: the login name of the running user, else $USER.
bool SystemUser(GamesService::LocalUser& user) {
    std::string name;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) name = pw->pw_name;
    if (name.empty())
        if (const char* env = std::getenv("USER"); env && *env) name = env;
    if (name.empty()) return false;
    user.userName = name;
    // The numeric user id identifies the player, so a renamed account keeps its scores: uid 1000
    // gives "local:1000".
    user.id = "local:" + std::to_string(getuid());
    user.underage = false;
    user.authenticated = true;
    return true;
}

bool SignIn() {
    if (!S().available) {
        // Being unavailable also wipes an earlier sign-in, so localUser() no longer shows a
        // player.
        S().user = {};
        return false;
    }
    return S().user.authenticated || SystemUser(S().user);
}

// The last statement returns no rows, but it cannot be prepared when the table or one of its
// columns is missing.
constexpr StoreSchema kSchema = {
    "leaderboard",
    1,
    "CREATE TABLE scores ("
    " id INTEGER PRIMARY KEY,"
    " leaderboard TEXT NOT NULL,"
    " user_id TEXT NOT NULL,"
    " user_name TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " reported_at INTEGER NOT NULL);",
    "SELECT leaderboard, user_id, user_name, score, reported_at FROM scores LIMIT 0",
};

constexpr int kOpenWaitMs = 2000;  // at the first report or view, not inside a ride
constexpr int kWriteWaitMs = 4;    // a report made at a level end never holds up the frame

// Opens the database on first use through the same careful path as the settings store.
sqlite3* Db() {
    auto& s = S();
    if (s.opened) return s.file.db();
    s.opened = true;
    s.file.Open(GamesService::DatabasePath(), kSchema, kOpenWaitMs);
    StoreFile::SetWait(s.file.db(), kWriteWaitMs);
    return s.file.db();
}

std::string ColumnText(sqlite3_stmt* st, int column) {
    // SQLite returns a null pointer for an SQL NULL, and a std::string must not be built from
    // that.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? text : "";
}

bool StoreScore(std::int64_t score, const std::string& leaderboardId) {
    sqlite3* db = Db();
    auto& file = S().file;
    // A read-only or missing database may be writable again by now (space freed, lock gone).
    if (file.access() != StoreFile::Access::ReadWrite && file.ReopenForWriting(kWriteWaitMs)) {
        // Reopening can change the connection, so the handle is fetched again and its wait set
        // anew.
        db = file.db();
        StoreFile::SetWait(db, kWriteWaitMs);
    }
    if (!db || file.access() != StoreFile::Access::ReadWrite) {
        Log::Error("Leaderboard database: cannot store a score (" + file.problem() + ")");
        return false;
    }
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "INSERT INTO scores (leaderboard, user_id, user_name, score, reported_at) VALUES (?, ?, ?, ?, ?)";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Leaderboard database: ") + sqlite3_errmsg(db));
        return false;
    }
    const auto& u = S().user;
    // Parameters count from 1, and SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(st, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, u.id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, u.userName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 4, score);
    sqlite3_bind_int64(st, 5, static_cast<sqlite3_int64>(std::time(nullptr)));
    // An INSERT yields no rows, so success is SQLITE_DONE; another result, such as SQLITE_BUSY
    // from a lock that outlasts the wait, means the score was not stored.
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok) Log::Error(std::string("Leaderboard database: cannot store a score: ") + sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return ok;
}

}  // namespace

// Clearing opened lets the next Db() call open the database again, at the path DatabasePath gives
// by then.
void CloseLeaderboardStore() {
    S().file.Close();
    S().opened = false;
}

// The local layer is the only social service of the desktop, active from the start.
void GamesService::Activate() {}

void GamesService::Authenticate(Done callback) {
    bool ok = SignIn();
    if (!ok) Log::Warning("Games service: no local account to sign in");
    if (callback) Services::Post([callback, ok] { callback(ok); });
}

const GamesService::LocalUser& GamesService::localUser() {
    return S().user;
}

void GamesService::ReportScore(std::int64_t score, const std::string& leaderboardId, Done callback) {
    // The order matters: StoreScore writes the user that SignIn fills in, and a failed sign-in
    // leaves the database untouched.
    bool ok = SignIn() && StoreScore(score, leaderboardId);
    if (callback) Services::Post([callback, ok] { callback(ok); });
}

void GamesService::ShowLeaderboard(const std::string& leaderboardId) {
    // Nothing signs in here, so before the first sign-in the id passed on is empty.
    LeaderboardOverlay::Show(BestScores(leaderboardId, kOverlayRows), S().user.id);
}

std::vector<GamesService::Entry> GamesService::BestScores(const std::string& leaderboardId, int limit) {
    std::vector<Entry> out;
    sqlite3* db = Db();
    if (!db) return out;
    // An empty id switches the filter off and ranks over all leaderboards. Grouping gives one row
    // for each user: reports of 50, 80 and 70 yield 80. Users with equal bests are ordered by
    // their earliest report among the rows taken, whatever its score.
    const char* sql =
        "SELECT user_name, user_id, MAX(score) AS best FROM scores"
        " WHERE (?1 = '' OR leaderboard = ?1) GROUP BY user_id ORDER BY best DESC, MIN(reported_at) LIMIT ?2";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Leaderboard database: ") + sqlite3_errmsg(db));
        return out;
    }
    sqlite3_bind_text(st, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
    // SQLite reads a negative LIMIT as no limit, and 0 gives no rows.
    sqlite3_bind_int(st, 2, limit);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Entry e;
        // The rank is the position in the result, from 1, so equal scores still get different
        // ranks.
        e.rank = static_cast<int>(out.size()) + 1;
        e.userName = ColumnText(st, 0);
        e.userId = ColumnText(st, 1);
        e.score = sqlite3_column_int64(st, 2);
        out.push_back(e);
    }
    sqlite3_finalize(st);
    return out;
}

std::string GamesService::DatabasePath() {
    if (Services::DataDir().empty()) {
        Log::ErrorOnce("Games service: no data folder given; scores are kept for this run only");
        // SQLite's name for a database in memory, which is gone once its connection closes.
        return ":memory:";
    }
    return Services::DataDir() + "/leaderboard.db";
}

void GamesService::SetAvailable(bool available) {
    S().available = available;
}

// Restores availability as well, so a test that switched it off does not affect the next one.
void GamesService::Reset() {
    CloseLeaderboardStore();
    S().user = {};
    S().available = true;
}

}  // namespace platform
