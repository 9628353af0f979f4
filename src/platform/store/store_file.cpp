#include "platform/store/store_file.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeld = "held by another process: ";

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

int ErrorCode(sqlite3* db) {
    return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : DbError(db);
    sqlite3_free(message);
    return false;
}

// Runs a query that yields one value (a pragma) as text; false when it fails.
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

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// A file name as an SQLite URI, so a read-only folder can still be read as an immutable file.
std::string FileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + query;
}

bool NonEmptyFile(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

// A file that does not start as an SQLite database is damaged; telling so before SQLite opens
// it matters, as SQLite drops a write-ahead log it cannot match to its file when it closes.
bool ForeignHeader(const std::string& path) {
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    return got > 0 &&
           (got < static_cast<std::streamsize>(sizeof head) || std::memcmp(head, kMagic, sizeof head) != 0);
}

StoreFile::Mover& MoverHook() {
    static StoreFile::Mover mover;
    return mover;
}

bool MoveFile(const std::string& from, const std::string& to) {
    if (MoverHook()) return MoverHook()(from, to);
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

// Moves a damaged file out of the way with its write-ahead log, never over an earlier copy.
// The log may hold committed writes, so if it cannot move, nothing moves.
bool SetAside(const std::string& path, std::string& movedTo) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::error_code ec;
    movedTo = base;
    for (int n = 2; fs::exists(movedTo, ec) || fs::exists(movedTo + "-wal", ec); ++n)
        movedTo = base + "-" + std::to_string(n);
    const std::string wal = path + "-wal";
    const bool hasWal = fs::exists(wal, ec);
    if (hasWal && !MoveFile(wal, movedTo + "-wal")) return false;
    if (!MoveFile(path, movedTo)) {
        if (hasWal) MoveFile(movedTo + "-wal", wal);
        return false;
    }
    // The shared-memory index holds nothing durable; it is rebuilt from the log.
    fs::remove(path + "-shm", ec);
    return true;
}

}  // namespace

StoreFile::~StoreFile() {
    Close();
}

void StoreFile::SetMoverForTests(Mover mover) {
    MoverHook() = std::move(mover);
}

bool StoreFile::IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void StoreFile::SetWait(sqlite3* db, int waitMs) {
    if (db) sqlite3_busy_timeout(db, waitMs);
}

void StoreFile::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    access_ = Access::None;
}

StoreFile::Outcome StoreFile::TryOpen(const std::string& name, int flags, bool writable, int waitMs,
                                      std::string& error) {
    Close();
    auto trouble = [&](const std::string& what) {
        const int code = ErrorCode(db_);
        const int primary = code & 0xff;
        error = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? kHeld + what : what;
        Close();
        return IsDamage(code) ? Outcome::Damaged : Outcome::Trouble;
    };
    if (sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        return trouble(DbError(db_));
    sqlite3_extended_result_codes(db_, 1);
    SetWait(db_, waitMs);
    std::string text;
    // The first read of the file is where garbage bytes show up (SQLITE_NOTADB).
    if (!QueryText(db_, "PRAGMA user_version", text, error)) return trouble(error);
    const long long version = std::atoll(text.c_str());
    std::string check;
    if (!QueryText(db_, "PRAGMA quick_check", check, error)) return trouble(error);
    if (check != "ok") {
        error = "damaged (" + check + ")";
        Close();
        return Outcome::Damaged;
    }
    std::string tables;
    if (!QueryText(db_, "SELECT count(*) FROM sqlite_schema", tables, error)) return trouble(error);
    const bool fresh = version == 0 && tables == "0";
    if (!fresh) {
        if (version != 0 && version != schema_->version) {
            error = std::string(schema_->what) + " of unknown version " + std::to_string(version);
            Close();
            return Outcome::Damaged;
        }
        sqlite3_stmt* probe = nullptr;
        if (sqlite3_prepare_v2(db_, schema_->probe, -1, &probe, nullptr) != SQLITE_OK) {
            const int code = ErrorCode(db_) & 0xff;
            // A query that does not compile means other tables; anything else is passing trouble.
            if (code != SQLITE_ERROR) return trouble(DbError(db_));
            error = std::string("not a ") + schema_->what + " (" + DbError(db_) + ")";
            Close();
            return Outcome::Damaged;
        }
        sqlite3_finalize(probe);
    }
    if (!writable) return Outcome::Ok;
    // A write-protected file opens read-only without a word; that is trouble, not damage.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        Close();
        return Outcome::Trouble;
    }
    // Set first, so that turning a new file over to the write-ahead log waits no more than it must.
    const char* synchronous =
        schema_->syncEachCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (!Exec(db_, synchronous, error)) return trouble(error);
    std::string mode;
    if (!QueryText(db_, "PRAGMA journal_mode=WAL", mode, error)) return trouble(error);
    if (mode != "wal" && mode != "memory") {
        error = "cannot use a write-ahead log (journal mode " + mode + ")";
        Close();
        return Outcome::Trouble;
    }
    if (fresh) {
        const std::string create = std::string("BEGIN IMMEDIATE;") + schema_->create +
                                   "PRAGMA user_version = " + std::to_string(schema_->version) + ";COMMIT;";
        if (!Exec(db_, create.c_str(), error)) return trouble(error);
    } else if (version == 0) {
        // Tables of ours from before the file carried a version: adopt them.
        const std::string stamp = "PRAGMA user_version = " + std::to_string(schema_->version);
        if (!Exec(db_, stamp.c_str(), error)) return trouble(error);
    }
    return Outcome::Ok;
}

StoreFile::Access StoreFile::Open(const std::string& path, const StoreSchema& schema, int waitMs) {
    Close();
    path_ = path;
    schema_ = &schema;
    problem_.clear();
    const std::string what = schema.what;
    std::error_code ec;
    if (const fs::path parent = fs::path(path).parent_path(); !parent.empty())
        fs::create_directories(parent, ec);

    std::string error = "file is not a database";
    Outcome outcome = ForeignHeader(path)
                          ? Outcome::Damaged
                          : TryOpen(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true, waitMs, error);
    if (outcome == Outcome::Ok) return access_ = Access::ReadWrite;
    if (outcome == Outcome::Damaged) {
        std::string movedTo;
        if (!SetAside(path, movedTo)) {
            problem_ = error;
            Log::Error(what + ": " + path + " is damaged (" + error +
                       ") and cannot be moved aside; it is left as it is and nothing is kept after this run");
            return access_ = Access::None;
        }
        Log::Error(what + ": " + path + " is not a readable " + what + " (" + error + "); kept as " +
                   movedTo + ", starting afresh");
        outcome = TryOpen(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true, waitMs, error);
        if (outcome == Outcome::Ok) return access_ = Access::ReadWrite;
        problem_ = error;
        Log::Error(what + ": cannot create " + path + " (" + error + "); keeping changes until it can be");
        return access_ = Access::None;
    }

    // Not damage: the file stays as it is, and what can be read of it is read. A file held by
    // another process may be mid-write, so it is only read through the locks.
    problem_ = error;
    const bool held = error.rfind(kHeld, 0) == 0;
    std::string readError;
    if (TryOpen(path, SQLITE_OPEN_READONLY, false, waitMs, readError) == Outcome::Ok ||
        (!held && !NonEmptyFile(path + "-wal") &&
         TryOpen(FileUri(path, "?immutable=1"), SQLITE_OPEN_READONLY, false, waitMs, readError) ==
             Outcome::Ok)) {
        Log::Error(what + ": cannot write " + path + " (" + error +
                   "); reading it as it is, and keeping changes until it can be written");
        return access_ = Access::ReadOnly;
    }
    Log::Error(what + ": cannot open " + path + " (" + error + "); it is left as it is");
    return access_ = Access::None;
}

bool StoreFile::ReopenForWriting(int waitMs) {
    if (!schema_) return false;
    if (access_ == Access::ReadWrite) return true;
    std::string error;
    if (TryOpen(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true, waitMs, error) == Outcome::Ok) {
        problem_.clear();
        access_ = Access::ReadWrite;
        return true;
    }
    problem_ = error;
    // Whatever was readable before stays readable.
    if (TryOpen(path_, SQLITE_OPEN_READONLY, false, waitMs, error) == Outcome::Ok) access_ = Access::ReadOnly;
    return false;
}

}  // namespace platform
