#include "platform/store/settings.h"

#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/store_file.h"

namespace platform {

namespace {

// One table: a key holds either an int or a string, never both.
constexpr StoreSchema kSchema = {
    "settings store",
    1,
    "CREATE TABLE entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID;",
    "SELECT key, int_value, text_value FROM entries LIMIT 0",
    // The game writes during play (the score at every pick-up): a write is in the file at once
    // and survives the game being killed; Save puts it on the disk.
    false,
};

constexpr int kOpenWaitMs = 2000;      // at start, before any frame: another process may be finishing
constexpr int kFrameWaitMs = 4;        // a write during play waits at most this long for a lock
constexpr int kQuitWaitMs = 2000;      // the last chance for changes kept back during play
constexpr double kRetrySeconds = 1.0;  // how often kept-back changes try to land again

constexpr const char* kSetIntSql =
    "INSERT INTO entries(key, int_value, text_value) VALUES (?1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL";
constexpr const char* kSetTextSql =
    "INSERT INTO entries(key, int_value, text_value) VALUES (?1, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value";
constexpr const char* kDeleteSql = "DELETE FROM entries WHERE key = ?1";

// A value as the file holds it. An integer too wide for an int is kept as it is (so it is never
// written back clipped) and reads as a key of the wrong type.
struct Value {
    enum class Kind { Int, Text, Unreadable } kind = Kind::Int;
    long long number = 0;
    std::string text;
};

using Clock = std::chrono::steady_clock;

struct Store {
    StoreFile file;
    bool onFile = false;  // Open was called and Close was not
    // Changes may be written to the file: it was read, or there was none to read.
    bool mayWrite = true;
    std::map<std::string, Value> values;
    // Changes not yet in the file, by key; nullopt deletes. clearAll empties the file first.
    std::map<std::string, std::optional<Value>> pending;
    bool clearAll = false;
    std::string loggedProblem;
    Clock::time_point lastAttempt{};
    Clock::time_point lastReopen{};
    // The writes' statements, compiled once for the open file: a pick-up writes the score.
    std::map<const char*, sqlite3_stmt*> statements;
};

void FinalizeStatements(Store& s) {
    for (auto& entry : s.statements) sqlite3_finalize(entry.second);
    s.statements.clear();
}

Store& Stored() {
    static Store store;
    return store;
}

// The open begun by BeginOpen (main thread only); whoever touches the store first waits for it.
std::thread& Opening() {
    static std::thread opening;
    return opening;
}
// Set on the worker that opens the store, which must not wait for itself.
thread_local bool openingHere = false;

// What stopped the worker's open (out of memory while reading a large store), told at first use.
struct OpenFailure {
    std::exception_ptr error;
    std::string path;
};
OpenFailure& FailedOpening() {
    static OpenFailure failure;
    return failure;
}

void EndInMemory(Store& s, const std::string& path, const std::exception_ptr& error);

Store& S() {
    if (!openingHere && Opening().joinable()) {
        Opening().join();
        const OpenFailure failure = std::exchange(FailedOpening(), {});
        if (failure.error) EndInMemory(Stored(), failure.path, failure.error);
    }
    return Stored();
}

bool InIntRange(long long v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

// Reads every entry of the open file into memory; false when the file cannot be read.
bool LoadValues(Store& s) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(s.file.db(), "SELECT key, int_value, text_value FROM entries", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return false;
    // A value too large for memory throws mid-read; the read must not stay open on the file.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> reading(stmt, sqlite3_finalize);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Value v;
        if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) {
            v.number = sqlite3_column_int64(stmt, 1);
            v.kind = InIntRange(v.number) ? Value::Kind::Int : Value::Kind::Unreadable;
        } else if (sqlite3_column_type(stmt, 2) == SQLITE_TEXT) {
            v.kind = Value::Kind::Text;
            v.text = ColumnText(stmt, 2);
        } else {
            v.kind = Value::Kind::Unreadable;
            v.text = ColumnText(stmt, sqlite3_column_type(stmt, 1) != SQLITE_NULL ? 1 : 2);
        }
        s.values[ColumnText(stmt, 0)] = std::move(v);
    }
    return rc == SQLITE_DONE;
}

// The cause of kept-back changes is told once, not at every retry.
void LogCauseOnce(Store& s, const std::string& cause) {
    if (cause == s.loggedProblem) return;
    s.loggedProblem = cause;
    Log::Error("Settings: cannot write " + s.file.path() + " yet (" + cause +
               "); changes are kept and written once it can be");
}

bool Run(Store& s, const char* sql, const std::string& key, const Value* value) {
    sqlite3_stmt*& stmt = s.statements[sql];
    if (!stmt &&
        sqlite3_prepare_v3(s.file.db(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        s.statements.erase(sql);
        return false;
    }
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value && value->kind == Value::Kind::Text)
        sqlite3_bind_text(stmt, 2, value->text.data(), static_cast<int>(value->text.size()),
                          SQLITE_TRANSIENT);
    else if (value)
        sqlite3_bind_int64(stmt, 2, value->number);
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    // A statement left running would hold the file's lock past this write.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

// Writes the kept-back changes in one transaction; they stay kept back when the file cannot
// take them yet (held by another process, read-only, full).
void Flush(Store& s, int waitMs, bool reopenNow = false) {
    if (!s.onFile || !s.mayWrite || (s.pending.empty() && !s.clearAll)) return;
    const Clock::time_point now = Clock::now();
    s.lastAttempt = now;
    if (s.file.access() != StoreFile::Access::ReadWrite) {
        // Reopening costs a check of the file, so a read-only store is tried now and then, and at quit.
        if (!reopenNow && now - s.lastReopen < std::chrono::duration<double>(kRetrySeconds)) return;
        s.lastReopen = now;
        FinalizeStatements(s);
        if (!s.file.ReopenForWriting(waitMs)) {
            LogCauseOnce(s, s.file.problem());
            return;
        }
    }
    sqlite3* db = s.file.db();
    StoreFile::SetWait(db, waitMs);
    const bool single = s.pending.size() == 1 && !s.clearAll;
    bool ok = single || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && s.clearAll)
        ok = sqlite3_exec(db, "DELETE FROM entries", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) {
        const auto& [key, value] = *it;
        if (!value)
            ok = Run(s, kDeleteSql, key, nullptr);
        else
            ok = Run(s, value->kind == Value::Kind::Text ? kSetTextSql : kSetIntSql, key, &*value);
    }
    if (ok && !single) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        const std::string cause = sqlite3_errmsg(db);
        if (!single) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        LogCauseOnce(s, cause);
        return;
    }
    s.pending.clear();
    s.clearAll = false;
    if (!s.loggedProblem.empty()) {
        Log::Info("Settings: kept changes are now written to " + s.file.path());
        s.loggedProblem.clear();
    }
}

bool SameValue(const Value& a, const Value& b) {
    return a.kind == b.kind && a.number == b.number && a.text == b.text;
}

void Change(const std::string& key, std::optional<Value> value) {
    Store& s = S();
    // A road's start writes its score, level and lives again: a value the store already holds
    // (or already has on its way to the file) costs no write.
    if (value) {
        auto held = s.values.find(key);
        if (held != s.values.end() && SameValue(held->second, *value)) return;
    }
    if (value)
        s.values[key] = *value;
    else
        s.values.erase(key);
    if (!s.onFile) return;
    s.pending[key] = std::move(value);
    Flush(s, kFrameWaitMs);
}

const Value* Find(const std::string& key) {
    auto& values = S().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Nothing was read: changes are only written if there was no file to lose.
bool MayWriteUnread(const std::string& path) {
    std::error_code ec;
    return !std::filesystem::exists(path, ec) && !ec;
}

// An open that threw ends as one that could not read the file: the store in memory, the file
// left as it is, the reason in the log.
void EndInMemory(Store& s, const std::string& path, const std::exception_ptr& error) {
    std::string reason = "an unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    FinalizeStatements(s);
    s.file.Close();
    s.onFile = true;
    s.values.clear();
    s.pending.clear();
    s.clearAll = false;
    s.loggedProblem.clear();
    // Writing later reopens the file the open had reached, which must be this one.
    s.mayWrite = s.file.path() == path && MayWriteUnread(path);
    Log::Error("Settings: cannot open " + path + " (" + reason + "); running on a store in memory" +
               (s.mayWrite ? "" : ", the file is not touched in this run"));
}

void OpenStore(Store& s, const std::string& path) {
    s.onFile = true;
    const StoreFile::Access access = s.file.Open(path, kSchema, kOpenWaitMs);
    s.mayWrite = true;
    if (access == StoreFile::Access::None) {
        s.mayWrite = MayWriteUnread(path);
        if (!s.mayWrite)
            Log::Error("Settings: running on a store in memory; " + path + " is not touched in this run");
        return;
    }
    if (!LoadValues(s)) {
        s.mayWrite = false;
        Log::Error("Settings: cannot read " + path + " (" + sqlite3_errmsg(s.file.db()) +
                   "); running on a store in memory, the file is not touched in this run");
        s.values.clear();
    }
    StoreFile::SetWait(s.file.db(), kFrameWaitMs);
    // The open has told why the file cannot be written.
    if (access == StoreFile::Access::ReadOnly) s.loggedProblem = s.file.problem();
}

void LogUnreadable(const std::string& key, const Value& v) {
    Log::ErrorOnce("Settings: \"" + key + "\" holds " + (v.text.empty() ? std::to_string(v.number) : v.text) +
                   ", which is not an int of the game; its default is used");
}

}  // namespace

void Settings::Open(const std::string& path) {
    Store& s = S();
    try {
        Close();
        OpenStore(s, path);
    } catch (...) {
        EndInMemory(s, path, std::current_exception());
    }
}

void Settings::BeginOpen(const std::string& path) {
    // Runs after any open still under way; Open itself closes what was open.
    S();
    FailedOpening() = {nullptr, path};
    try {
        Opening() = std::thread([path] {
            openingHere = true;
            try {
                Close();
                OpenStore(Stored(), path);
            } catch (...) {
                // Told by the first use, on the thread that uses the store.
                FailedOpening().error = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        Open(path);
    }
}

void Settings::Close() {
    Store& s = S();
    if (s.onFile) {
        Flush(s, kQuitWaitMs, true);
        if (!s.pending.empty() || s.clearAll) {
            std::string keys;
            for (const auto& entry : s.pending) keys += (keys.empty() ? "\"" : ", \"") + entry.first + "\"";
            Log::Error("Settings: " + std::to_string(s.pending.size()) +
                       " change(s) could not be written to " + s.file.path() + " and are lost: " + keys);
        }
    }
    FinalizeStatements(s);
    s.file.Close();
    s.onFile = false;
    s.mayWrite = true;
    s.values.clear();
    s.pending.clear();
    s.clearAll = false;
    s.loggedProblem.clear();
}

void Settings::Update() {
    Store& s = S();
    if (s.pending.empty() && !s.clearAll) return;
    if (Clock::now() - s.lastAttempt < std::chrono::duration<double>(kRetrySeconds)) return;
    Flush(s, kFrameWaitMs);
}

int Settings::GetInt(const std::string& key, int defaultValue) {
    const Value* v = Find(key);
    if (!v || v->kind == Value::Kind::Text) return defaultValue;
    if (v->kind == Value::Kind::Unreadable) {
        LogUnreadable(key, *v);
        return defaultValue;
    }
    return static_cast<int>(v->number);
}

void Settings::SetInt(const std::string& key, int value) {
    Change(key, Value{Value::Kind::Int, value, {}});
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
    const Value* v = Find(key);
    return v && v->kind == Value::Kind::Text ? v->text : defaultValue;
}

void Settings::SetString(const std::string& key, const std::string& value) {
    Change(key, Value{Value::Kind::Text, 0, value});
}

bool Settings::HasKey(const std::string& key) {
    return Find(key) != nullptr;
}

void Settings::DeleteKey(const std::string& key) {
    Change(key, std::nullopt);
}

void Settings::DeleteAll() {
    Store& s = S();
    s.values.clear();
    if (!s.onFile) return;
    s.pending.clear();
    s.clearAll = true;
    Flush(s, kFrameWaitMs);
}

void Settings::Save() {
    Store& s = S();
    Flush(s, kFrameWaitMs, true);
    if (s.file.access() != StoreFile::Access::ReadWrite || !s.pending.empty()) return;
    // Each write is already in the file; folding the log into the file puts it on the disk (it
    // survives a power cut from here on) and keeps the log small.
    sqlite3_wal_checkpoint_v2(s.file.db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool Settings::HasUnwrittenChanges() {
    return !S().pending.empty() || S().clearAll;
}

std::vector<Settings::Entry> Settings::All() {
    std::vector<Entry> out;
    for (const auto& [key, v] : S().values) {
        Entry e;
        e.key = key;
        e.isInt = v.kind == Value::Kind::Int;
        e.intValue = e.isInt ? static_cast<int>(v.number) : 0;
        e.stringValue = v.kind == Value::Kind::Text ? v.text
                        : v.text.empty()            ? std::to_string(v.number)
                                                    : v.text;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace platform
