#pragma once

#include <string>

namespace platform {

/// Parses the command line, opens the window (or the headless or null backends), loads
/// firstScene (or --scene) and runs the main loop until quit. Returns the process exit code.
int RunApp(int argc, char** argv, const std::string& firstScene);

}  // namespace platform
