#include "platform/services/games_service.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/core/log.h"
#include "platform/services/leaderboard_overlay.h"
#include "platform/services/services.h"

namespace platform {

namespace {

constexpr int kOverlayRows = 10;

struct State {
    GamesService::LocalUser user;
    bool available = true;
    sqlite3* db = nullptr;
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
    user.id = "local:" + std::to_string(getuid());
    user.underage = false;
    user.authenticated = true;
    return true;
}

bool SignIn() {
    if (!S().available) {
        S().user = {};
        return false;
    }
    return S().user.authenticated || SystemUser(S().user);
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Log::Error(std::string("Leaderboard database: ") + (err ? err : "error") + " in " + sql);
    sqlite3_free(err);
    return false;
}

sqlite3* Db() {
    auto& s = S();
    if (s.db) return s.db;
    std::string path = GamesService::DatabasePath();
    if (sqlite3_open(path.c_str(), &s.db) != SQLITE_OK) {
        Log::Error("Leaderboard database: cannot open " + path + ": " + sqlite3_errmsg(s.db));
        sqlite3_close(s.db);
        s.db = nullptr;
        return nullptr;
    }
    sqlite3_busy_timeout(s.db, 2000);
    // Every report is on disk when its callback says so, as with the settings store.
    if (!Exec(s.db, "PRAGMA journal_mode=WAL") || !Exec(s.db, "PRAGMA synchronous=FULL") ||
        !Exec(s.db,
              "CREATE TABLE IF NOT EXISTS scores ("
              " id INTEGER PRIMARY KEY,"
              " leaderboard TEXT NOT NULL,"
              " user_id TEXT NOT NULL,"
              " user_name TEXT NOT NULL,"
              " score INTEGER NOT NULL,"
              " reported_at INTEGER NOT NULL)")) {
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    return s.db;
}

bool StoreScore(std::int64_t score, const std::string& leaderboardId) {
    sqlite3* db = Db();
    if (!db) return false;
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "INSERT INTO scores (leaderboard, user_id, user_name, score, reported_at) VALUES (?, ?, ?, ?, ?)";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Leaderboard database: ") + sqlite3_errmsg(db));
        return false;
    }
    const auto& u = S().user;
    sqlite3_bind_text(st, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, u.id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, u.userName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 4, score);
    sqlite3_bind_int64(st, 5, static_cast<sqlite3_int64>(std::time(nullptr)));
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok) Log::Error(std::string("Leaderboard database: cannot store a score: ") + sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return ok;
}

}  // namespace

void CloseLeaderboardStore() {
    if (S().db) sqlite3_close(S().db);
    S().db = nullptr;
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
    bool ok = SignIn() && StoreScore(score, leaderboardId);
    if (callback) Services::Post([callback, ok] { callback(ok); });
}

void GamesService::ShowLeaderboard(const std::string& leaderboardId) {
    LeaderboardOverlay::Show(BestScores(leaderboardId, kOverlayRows), S().user.id);
}

std::vector<GamesService::Entry> GamesService::BestScores(const std::string& leaderboardId, int limit) {
    std::vector<Entry> out;
    sqlite3* db = Db();
    if (!db) return out;
    const char* sql =
        "SELECT user_name, user_id, MAX(score) AS best FROM scores"
        " WHERE (?1 = '' OR leaderboard = ?1) GROUP BY user_id ORDER BY best DESC, MIN(reported_at) LIMIT ?2";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Leaderboard database: ") + sqlite3_errmsg(db));
        return out;
    }
    sqlite3_bind_text(st, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, limit);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Entry e;
        e.rank = static_cast<int>(out.size()) + 1;
        e.userName = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        e.userId = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        e.score = sqlite3_column_int64(st, 2);
        out.push_back(e);
    }
    sqlite3_finalize(st);
    return out;
}

std::string GamesService::DatabasePath() {
    if (Services::DataDir().empty()) {
        Log::ErrorOnce("Games service: no data folder given; scores are kept for this run only");
        return ":memory:";
    }
    return Services::DataDir() + "/leaderboard.db";
}

void GamesService::SetAvailable(bool available) {
    S().available = available;
}

void GamesService::Reset() {
    CloseLeaderboardStore();
    S().user = {};
    S().available = true;
}

}  // namespace platform
