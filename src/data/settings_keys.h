#pragma once

#include <string>

namespace zarvo {

/// A key of the settings store together with the type of value it holds.
/// Every screen reads and writes the store through these definitions only.
template <class T>
struct SettingsKey {
    const char* name;
};

namespace keys {

/// The saved progress record (GameData as compact JSON).
inline constexpr SettingsKey<std::string> gameData{"gameData"};
/// A damaged progress record as it stood before it was repaired, kept for recovery by hand.
inline constexpr SettingsKey<std::string> gameDataDamaged{"gameDataDamaged"};
/// The level being played or chosen, 1 to 8.
inline constexpr SettingsKey<int> level{"level"};
/// Money of the current or last run, in Naira.
inline constexpr SettingsKey<int> score{"score"};
/// Lives lost in the last run, 0 to 5.
inline constexpr SettingsKey<int> livesLost{"livesLost"};
/// The minimum score of the level last played.
inline constexpr SettingsKey<int> minScore{"minScore"};
/// Stars of the last run, 0 to 3.
inline constexpr SettingsKey<int> stars{"stars"};
/// Index of the chosen difficulty; only 1 (easier) changes the game.
inline constexpr SettingsKey<int> difficulty{"difficulty"};
/// 1 until the difficulty notice has been dismissed.
inline constexpr SettingsKey<int> showPopup{"showPopup"};
/// Sound on (1) or off (0).
inline constexpr SettingsKey<int> volume{"volume"};
/// 1 after a successful games-service sign-in, 0 after a failed one.
inline constexpr SettingsKey<int> loginSuccess{"loginSuccess"};

}  // namespace keys

/// The integer under key, or defaultValue when the key is absent.
int Read(SettingsKey<int> key, int defaultValue = 0);
/// The text under key, or "" when the key is absent.
std::string Read(SettingsKey<std::string> key);
void Write(SettingsKey<int> key, int value);
void Write(SettingsKey<std::string> key, const std::string& value);
/// Whether the store holds the key.
template <class T>
bool Has(SettingsKey<T> key);

/// Flushes the store to persistent storage.
void SaveSettings();

}  // namespace zarvo
