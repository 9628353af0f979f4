#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Facts about the platform the game runs on, and its temporary files.
class Application {
public:
    /// "Android" on phones, "Linux" on the desktop.
    static const char* platform();
    static bool isAndroid();
    /// Asks the main loop to end the game after this frame (a player leaving from the title).
    static void Quit();
    /// Whether Quit was called since the engine started.
    static bool quitRequested();
    /// Forgets a Quit (the engine at start; tests).
    static void CancelQuit();
    /// A folder for files that may be thrown away between runs (the share picture):
    /// <data folder>/cache (Services::Init), else $XDG_CACHE_HOME/<cache folder>, else
    /// ~/.cache/<cache folder> (the cache folder's name is the services' identity).
    /// Made on first use; the path has no trailing slash.
    static std::string temporaryCachePath();
    /// Writes bytes to path, replacing the file whole (written beside it, then renamed).
    /// False, with the reason in the log, when it cannot.
    static bool WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
};

}  // namespace platform
