/*
 * Tells which platform the code was built for, holds the quit request and handles temporary files.
 * The platform is fixed at compile time. Quit only sets a flag, which stays set until CancelQuit,
 * so the main loop has to poll quitRequested.
 */
#include "platform/services/application.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/services.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool& QuitFlag() {
    static bool quit = false;
    return quit;
}

// An unset variable and an empty one look the same here, so temporaryCachePath moves on to its
// next choice in both cases.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

const char* Application::platform() {
#ifdef __ANDROID__
    return "Android";
#else
    return "Linux";
#endif
}

bool Application::isAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

void Application::Quit() {
    QuitFlag() = true;
}

bool Application::quitRequested() {
    return QuitFlag();
}

void Application::CancelQuit() {
    QuitFlag() = false;
}

std::string Application::temporaryCachePath() {
    std::string dir;
    if (!Services::DataDir().empty())
        dir = Services::DataDir() + "/cache";
    else if (std::string xdg = Env("XDG_CACHE_HOME"); !xdg.empty())
        dir = xdg + "/" + Services::Identity().cacheFolder;
    else if (std::string home = Env("HOME"); !home.empty())
        dir = home + "/.cache/" + Services::Identity().cacheFolder;
    else
        dir = (fs::temp_directory_path() / Services::Identity().cacheFolder).string();
    std::error_code ec;
    // An existing folder is no error. After a failure the path is still returned, so a caller
    // notices only when it writes there.
    fs::create_directories(dir, ec);
    if (ec) Log::Error("Cannot make the cache folder " + dir + ": " + ec.message());
    return dir;
}

bool Application::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // A reader never sees half a file: write beside it, then rename over it.
    std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Error("Cannot write " + path + ": " + std::strerror(errno));
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Forces buffered bytes out now, so that a full disk shows up in the check below, before
        // the old file is replaced.
        out.flush();
        if (!out) {
            Log::Error("Cannot write " + path + ": " + std::strerror(errno));
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    // Both names lie in the same folder, so the rename replaces path in one step without copying.
    fs::rename(temp, path, ec);
    if (ec) {
        Log::Error("Cannot write " + path + ": " + ec.message());
        // This overwrites ec, so the message had to be logged first.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
