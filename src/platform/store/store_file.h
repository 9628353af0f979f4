#pragma once

#include <functional>
#include <string>

struct sqlite3;

namespace platform {

/// What a store file must hold to count as ours.
struct StoreSchema {
    const char* what;    // how the log names the store ("settings store")
    int version;         // PRAGMA user_version of the files this code writes
    const char* create;  // makes the tables in an empty file (run in one transaction)
    const char* probe;   // a query that compiles only against our tables
    /// Whether each commit waits for the disk (synchronous=FULL). Otherwise (synchronous=NORMAL)
    /// a commit is in the file when it returns, so it outlives the process, and reaches the disk
    /// at the next checkpoint: for a store written during play, where a frame must not wait.
    bool syncEachCommit = true;
};

/// The one careful way the game opens a SQLite file of its own (the settings store, the local
/// leaderboard). A file proven damaged (not a database, failed integrity check, foreign or
/// unknown schema) is renamed to "<path>.corrupt-<timestamp>" with its write-ahead log, and a
/// fresh file starts. Any other trouble (another process holding it, a read-only file or
/// folder, a full disk, an I/O error) leaves the file untouched: it is opened read-only where
/// possible, and ReopenForWriting tries again later. Journal: WAL, synchronous=FULL, or NORMAL
/// where the schema says so.
class StoreFile {
public:
    enum class Access { None, ReadOnly, ReadWrite };

    StoreFile() = default;
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;
    ~StoreFile();

    /// Opens (or creates) path; waitMs bounds the wait for another process holding the file.
    /// Logs what went wrong; the returned access says what can be done.
    Access Open(const std::string& path, const StoreSchema& schema, int waitMs);
    /// After a read-only open (or none, when the file was held): tries read-write again,
    /// without setting anything aside. True when the file can now be written.
    bool ReopenForWriting(int waitMs);
    void Close();

    /// The open connection (nullptr when none); valid until Close or the next open.
    sqlite3* db() const { return db_; }
    Access access() const { return access_; }
    const std::string& path() const { return path_; }
    /// Why the file is not writable (empty when it is).
    const std::string& problem() const { return problem_; }

    /// Tests only: how a damaged file and its log are moved aside (default: rename); an empty
    /// function restores the default.
    using Mover = std::function<bool(const std::string& from, const std::string& to)>;
    static void SetMoverForTests(Mover mover);

    /// Whether an SQLite result code means the file itself is damaged.
    static bool IsDamage(int code);
    /// How long a write waits for another process before it is kept for later, milliseconds.
    static void SetWait(sqlite3* db, int waitMs);

private:
    enum class Outcome { Ok, Damaged, Trouble };
    Outcome TryOpen(const std::string& uri, int flags, bool writable, int waitMs, std::string& error);

    sqlite3* db_ = nullptr;
    Access access_ = Access::None;
    std::string path_;
    std::string problem_;
    const StoreSchema* schema_ = nullptr;
};

}  // namespace platform
