#pragma once

#include <string>
#include <vector>

#include "platform/services/services.h"

namespace platform {

/// Who the app is: every name the engine shows or writes on the game's behalf.
struct AppConfig {
    /// The program's name: --version, error messages, the log file (<name>.log).
    std::string name = "app";
    /// The window's title.
    std::string title;
    /// One line for --help.
    std::string description;
    std::string version = "0";
    /// The user's data folder when --data-dir is not given: SDL's preference folder of
    /// (dataOrganisation, dataApplication), e.g. ~/.local/share/ORG/APP/.
    std::string dataOrganisation = "app";
    std::string dataApplication = "app";
    /// The scene a run starts in; --scene chooses another.
    std::string firstScene;
    /// Names the services give their files and folders.
    ServiceIdentity services;
    /// A switch of the game's own: the flag NAME (e.g. "--autoplay") sets *value before the
    /// first scene is built. value must outlive RunApp.
    struct Flag {
        std::string name;
        std::string help;
        bool* value;
    };
    std::vector<Flag> flags;
};

/// Parses the command line, opens the window (or the headless or null backends), loads
/// the first scene and runs the main loop until quit. Returns the process exit code.
int RunApp(int argc, char** argv, const AppConfig& config);

}  // namespace platform
