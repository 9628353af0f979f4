#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace zarvo {

/// The player's progress on one level.
struct LevelInfo {
    bool locked = true;
    int score = 0;
    int stars = 0;
    int difficulty = 0;
};

/// The saved progress record, stored as compact JSON under the settings key "gameData".
/// Every reader parses its own copy, changes it and stores it back whole.
struct GameData {
    int music = 1;
    std::vector<LevelInfo> levels;

    /// Levels of the game, and entries of the record written at first start.
    static constexpr int levelCount = 8;

    /// The record of a first start: music 0, eight entries, only the first open.
    static GameData MakeDefault();

    /// The stored form: compact JSON of the record's own members in declaration order, and of
    /// each level entry's four; members the record was read with that it does not know are
    /// not written back.
    std::string ToJson() const;

    /// Parses a stored record. A member the text does not hold reads as the record's default
    /// (music 1; an entry's member as LevelInfo's), and the record is read as it stands, even
    /// with level 1 locked. A text that cannot be read as the record (empty, not JSON, not an
    /// object, a member of the wrong type, no list of at least eight entries) is repaired:
    /// readable entries are kept, unreadable members and missing entries come from the default
    /// record, level 1 is opened and no other level. What was repaired is appended to repairs.
    static GameData Parse(const std::string& text, std::vector<std::string>& repairs);

    /// The record under "gameData", repaired in memory (with a warning in the log) if damaged.
    static GameData Load();
    /// Writes the record under "gameData"; the store is not saved.
    void Store() const;

    /// The title screen's first-start step. No record: the default record is stored and the
    /// store saved. A text that cannot be read as the record: it is kept under
    /// "gameDataDamaged", the repaired record is stored and the store saved. Any record that
    /// reads without repair is left byte for byte as it is.
    static void EnsureStored();
};

/// The dump's form of a record: its stored JSON.
void to_json(nlohmann::ordered_json& j, const GameData& data);

}  // namespace zarvo
