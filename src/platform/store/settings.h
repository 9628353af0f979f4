#pragma once

#include <string>
#include <vector>

namespace platform {

/// The key-value settings store (SQLite in the data folder, opened through StoreFile). Ints
/// and strings are kept apart: a key written as an int is not visible to GetString and the
/// other way round. Reads come from memory and never wait. Every write lands in the file at
/// once when it can; when it cannot yet (another process holds the file, it is read-only, the
/// disk is full) it is kept, retried by Update and Save, and written at Close, so a frame never
/// waits on the file for more than a few milliseconds. Save() is the explicit flush point.
class Settings {
public:
    /// Opens (or creates) the store at path and reads it. A file proven damaged is renamed to
    /// "<path>.corrupt-<timestamp>" and a fresh store starts; any other trouble leaves the file
    /// as it is and the game runs on what could be read (see StoreFile). A file that could not
    /// be read at all is never written in this run, so no progress is written over unseen. An
    /// open that throws (out of memory while reading) ends the same: the reason in the log, the
    /// store in memory, the file left as it is.
    static void Open(const std::string& path);
    /// Open, done on a worker thread where threads exist (at once where not): a new store waits
    /// for the disk several times as it is made. The first use of the store after this waits
    /// until it is open, so callers see the same as after Open, a failed open included.
    static void BeginOpen(const std::string& path);
    /// Writes what was kept back (waiting up to 2 s for another process), logs whatever still
    /// could not be written, and closes; later calls work on a store in memory until Open.
    static void Close();
    /// Once a frame: retries kept-back changes now and then (about once a second).
    static void Update();
    /// Whether some change has not reached the file yet.
    static bool HasUnwrittenChanges();
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    /// Whether the key holds an int or a string.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    /// Every key with its value as text, ints as decimal, for the scenario runner's dump. A value
    /// that is not an int of the game (wider than 32 bits) is listed as text.
    struct Entry {
        std::string key;
        bool isInt;
        int intValue;
        std::string stringValue;
    };
    static std::vector<Entry> All();
};

}  // namespace platform
