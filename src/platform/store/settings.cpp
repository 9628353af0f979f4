#include "platform/store/settings.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;     // user_version of the store this code writes
constexpr int kBusyTimeoutMs = 2000;  // waits for another process holding the file
constexpr const char* kMemoryStore = ":memory:";

// One table: a key holds either an int or a string, never both. Made in one transaction so
// a process killed while creating it leaves either nothing or a whole store.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

enum Statement { kGetInt, kGetText, kHas, kSetInt, kSetText, kDelete, kDeleteAll, kAll, kStatementCount };

constexpr const char* kStatementSql[kStatementCount] = {
    "SELECT int_value FROM entries WHERE key = ?1 AND int_value IS NOT NULL",
    "SELECT text_value FROM entries WHERE key = ?1 AND text_value IS NOT NULL",
    "SELECT 1 FROM entries WHERE key = ?1",
    "INSERT INTO entries(key, int_value, text_value) VALUES (?1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
    "INSERT INTO entries(key, int_value, text_value) VALUES (?1, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
    "DELETE FROM entries WHERE key = ?1",
    "DELETE FROM entries",
    "SELECT key, int_value, text_value FROM entries ORDER BY key",
};

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* statements[kStatementCount] = {};
    std::string path;  // kMemoryStore when in memory
};

Store& S() {
    static Store store;
    return store;
}

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

void CloseStore(Store& s) {
    for (auto*& stmt : s.statements) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
    s.path.clear();
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : DbError(db);
    sqlite3_free(message);
    return false;
}

// Runs a query that yields one integer (a pragma); false when it fails.
bool QueryInt(sqlite3* db, const char* sql, long long& out, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = DbError(db);
        return false;
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        out = sqlite3_column_int64(stmt, 0);
    else
        error = rc == SQLITE_DONE ? "no result" : DbError(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW;
}

bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = DbError(db);
        return false;
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        error = rc == SQLITE_DONE ? "no result" : DbError(db);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW;
}

// Whether the opened file has exactly the columns this code reads.
bool HasOurTable(sqlite3* db, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM entries LIMIT 0", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        error = "not a settings store (" + DbError(db) + ")";
        return false;
    }
    sqlite3_finalize(stmt);
    return true;
}

// Opens path and makes sure it is a store of our schema (creating one in an empty file).
bool OpenStore(Store& s, const std::string& path, std::string& error, bool& locked) {
    locked = false;
    // Another process holding the file is no reason to set a good store aside.
    auto fail = [&] {
        if (s.db) {
            const int code = sqlite3_errcode(s.db) & 0xff;
            locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        }
        CloseStore(s);
        return false;
    };
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &s.db, flags, nullptr) != SQLITE_OK) {
        error = DbError(s.db);
        return fail();
    }
    s.path = path;
    sqlite3_busy_timeout(s.db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(s.db, 1);
    long long version = 0;
    std::string check;
    // The first read of the file is where garbage bytes show up (SQLITE_NOTADB).
    if (!QueryInt(s.db, "PRAGMA user_version", version, error) ||
        !QueryText(s.db, "PRAGMA quick_check", check, error)) {
        return fail();
    }
    if (check != "ok") {
        error = "damaged (" + check + ")";
        return fail();
    }
    // Nothing is written until the file is known to be ours (or empty), so a file set aside
    // keeps the bytes it had.
    bool fresh = false;
    if (version == 0) {
        long long tables = 0;
        if (!QueryInt(s.db, "SELECT count(*) FROM sqlite_schema", tables, error)) {
            return fail();
        }
        if (tables != 0) {
            error = "not a settings store (foreign tables, no version)";
            return fail();
        }
        fresh = true;
    } else if (version != kSchemaVersion) {
        error = "settings store of unknown version " + std::to_string(version);
        return fail();
    } else if (!HasOurTable(s.db, error)) {
        return fail();
    }
    if (path != kMemoryStore) {
        std::string mode;
        if (!QueryText(s.db, "PRAGMA journal_mode=WAL", mode, error) || mode != "wal") {
            if (error.empty()) error = "cannot use a write-ahead log (journal mode " + mode + ")";
            return fail();
        }
    }
    if (!Exec(s.db, "PRAGMA synchronous=FULL", error) || (fresh && !Exec(s.db, kCreateSchema, error))) {
        return fail();
    }
    for (int i = 0; i < kStatementCount; ++i) {
        if (sqlite3_prepare_v3(s.db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &s.statements[i],
                               nullptr) != SQLITE_OK) {
            error = DbError(s.db);
            return fail();
        }
    }
    return true;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Moves a file that is not a usable store out of the way, never over an earlier one.
bool SetAside(const std::string& path, std::string& movedTo) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::error_code ec;
    movedTo = base;
    for (int n = 2; fs::exists(movedTo, ec) || fs::exists(movedTo + "-wal", ec); ++n)
        movedTo = base + "-" + std::to_string(n);
    fs::rename(path, movedTo, ec);
    if (ec) return false;
    // A log left beside a broken file belongs to it, not to the fresh store.
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code sideEc;
        if (fs::exists(path + side, sideEc)) fs::rename(path + side, movedTo + side, sideEc);
        if (sideEc) fs::remove(path + side, sideEc);
    }
    return true;
}

void OpenInMemory(Store& s) {
    CloseStore(s);
    std::string error;
    bool locked = false;
    if (!OpenStore(s, kMemoryStore, error, locked))
        Log::Error("Settings: cannot make an in-memory store: " + error);
}

// The statement of kind k, ready to bind; opens the in-memory store on first use.
sqlite3_stmt* Prepared(Statement k) {
    Store& s = S();
    if (!s.db) OpenInMemory(s);
    sqlite3_stmt* stmt = s.statements[k];
    if (stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    return stmt;
}

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

void RunWrite(sqlite3_stmt* stmt, const std::string& what) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) Log::Error("Settings: " + what + " failed: " + DbError(S().db));
    sqlite3_reset(stmt);
}

}  // namespace

void Settings::Open(const std::string& path) {
    Store& s = S();
    CloseStore(s);
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string error;
    bool locked = false;
    if (OpenStore(s, path, error, locked)) return;
    if (locked) {
        Log::Error("Settings: " + path + " is held by another process (" + error +
                   "); using a store in memory");
        OpenInMemory(s);
        return;
    }
    std::string movedTo;
    if (!SetAside(path, movedTo)) {
        Log::Error("Settings: cannot open " + path + " (" + error +
                   ") nor move it aside; using a store in memory");
        OpenInMemory(s);
        return;
    }
    Log::Error("Settings: " + path + " is not a readable store (" + error + "); kept as " + movedTo +
               ", starting a fresh store");
    std::string again;
    if (!OpenStore(s, path, again, locked)) {
        Log::Error("Settings: cannot create " + path + " (" + again + "); using a store in memory");
        OpenInMemory(s);
    }
}

void Settings::Close() {
    CloseStore(S());
}

int Settings::GetInt(const std::string& key, int defaultValue) {
    sqlite3_stmt* stmt = Prepared(kGetInt);
    if (!stmt) return defaultValue;
    BindKey(stmt, key);
    const int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : defaultValue;
    sqlite3_reset(stmt);
    return value;
}

void Settings::SetInt(const std::string& key, int value) {
    sqlite3_stmt* stmt = Prepared(kSetInt);
    if (!stmt) return;
    BindKey(stmt, key);
    sqlite3_bind_int(stmt, 2, value);
    RunWrite(stmt, "writing \"" + key + "\"");
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
    sqlite3_stmt* stmt = Prepared(kGetText);
    if (!stmt) return defaultValue;
    BindKey(stmt, key);
    std::string value = defaultValue;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_reset(stmt);
    return value;
}

void Settings::SetString(const std::string& key, const std::string& value) {
    sqlite3_stmt* stmt = Prepared(kSetText);
    if (!stmt) return;
    BindKey(stmt, key);
    sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    RunWrite(stmt, "writing \"" + key + "\"");
}

bool Settings::HasKey(const std::string& key) {
    sqlite3_stmt* stmt = Prepared(kHas);
    if (!stmt) return false;
    BindKey(stmt, key);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_reset(stmt);
    return found;
}

void Settings::DeleteKey(const std::string& key) {
    sqlite3_stmt* stmt = Prepared(kDelete);
    if (!stmt) return;
    BindKey(stmt, key);
    RunWrite(stmt, "deleting \"" + key + "\"");
}

void Settings::DeleteAll() {
    sqlite3_stmt* stmt = Prepared(kDeleteAll);
    if (!stmt) return;
    RunWrite(stmt, "deleting every key");
}

void Settings::Save() {
    Store& s = S();
    if (!s.db || s.path == kMemoryStore) return;
    // Each write is already committed; folding the log into the file keeps it small.
    sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

std::vector<Settings::Entry> Settings::All() {
    std::vector<Entry> out;
    sqlite3_stmt* stmt = Prepared(kAll);
    if (!stmt) return out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Entry e;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        e.key.assign(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        e.isInt = sqlite3_column_type(stmt, 1) != SQLITE_NULL;
        e.intValue = e.isInt ? sqlite3_column_int(stmt, 1) : 0;
        if (!e.isInt) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            e.stringValue.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
        } else {
            e.stringValue = std::to_string(e.intValue);
        }
        out.push_back(std::move(e));
    }
    sqlite3_reset(stmt);
    return out;
}

}  // namespace platform
