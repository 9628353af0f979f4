#pragma once

#include <string>
#include <vector>

namespace platform {

/// The key-value settings store (SQLite in the data folder). Ints and strings are kept
/// apart: a key written as an int is not visible to GetString and the other way round.
/// Every write is durable at once; Save() is the explicit flush point the game calls.
class Settings {
public:
    /// Opens (or creates) the store at path. A file that is not a readable store is
    /// renamed to "<path>.corrupt-<timestamp>" with an error in the log, and a fresh store starts
    /// (a counter follows the timestamp when that name is taken). A file locked by another
    /// process is left alone and the store works in memory; the game keeps running either way.
    static void Open(const std::string& path);
    /// Closes the store; later calls work on an in-memory store until Open.
    static void Close();
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    /// Whether the key holds an int or a string.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    /// Every key with its value as text, ints as decimal, for the scenario runner's dump.
    struct Entry {
        std::string key;
        bool isInt;
        int intValue;
        std::string stringValue;
    };
    static std::vector<Entry> All();
};

}  // namespace platform
