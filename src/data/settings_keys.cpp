/*
 * Passes typed keys on to the platform's settings store; the key's type picks the integer or the
 * string call at compile time.
 */
#include "data/settings_keys.h"

#include "platform/store/settings.h"

namespace zarvo {

int Read(SettingsKey<int> key, int defaultValue) {
    return platform::Settings::GetInt(key.name, defaultValue);
}

std::string Read(SettingsKey<std::string> key) {
    return platform::Settings::GetString(key.name);
}

void Write(SettingsKey<int> key, int value) {
    platform::Settings::SetInt(key.name, value);
}

void Write(SettingsKey<std::string> key, const std::string& value) {
    platform::Settings::SetString(key.name, value);
}

template <class T>
bool Has(SettingsKey<T> key) {
    return platform::Settings::HasKey(key.name);
}
// The template's body is visible only here, so each value type used elsewhere needs its
// instantiation or linking fails.
template bool Has(SettingsKey<int>);
template bool Has(SettingsKey<std::string>);

void SaveSettings() {
    platform::Settings::Save();
}

}  // namespace zarvo
