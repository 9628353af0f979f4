#include "platform/services/share_sheet.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/services.h"

#ifdef __EMSCRIPTEN__
// The page's own download of a file of the game's: the browser's way to keep a picture.
extern "C" void zarvo_web_download(const char* path, const char* name);
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

#ifdef __EMSCRIPTEN__
// Where a share went, as the level end tells the player.
constexpr const char* kBrowserDownloads = "your downloads";
#endif

std::string& PicturesOverride() {
    static std::string folder;
    return folder;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs; "" when the file does not say.
std::string UserDirsPictures(const std::string& home) {
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value;
    }
    return "";
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H-%M-%S", &local);
    return buf;
}

// "<share name> 2026-12-23 08-05-12.png", with " (2)" and so on when shared twice in a second.
fs::path FreeName(const fs::path& folder, const std::string& extension) {
    std::string stem = Services::Identity().shareName + " " + TimeStamp();
    fs::path candidate = folder / (stem + extension);
    for (int n = 2; fs::exists(candidate); ++n)
        candidate = folder / (stem + " (" + std::to_string(n) + ")" + extension);
    return candidate;
}

}  // namespace

const char* ToString(ShareResult result) {
    switch (result) {
        case ShareResult::Shared:
            return "Shared";
        case ShareResult::NotShared:
            return "NotShared";
        case ShareResult::Unknown:
            break;
    }
    return "Unknown";
}

ShareSheet& ShareSheet::AddFile(const std::string& path, const std::string& mimeType) {
    file_ = path;
    mimeType_ = mimeType;
    return *this;
}

ShareSheet& ShareSheet::SetSubject(const std::string& subject) {
    subject_ = subject;
    return *this;
}

ShareSheet& ShareSheet::SetText(const std::string& text) {
    text_ = text;
    return *this;
}

ShareSheet& ShareSheet::SetCallback(Callback callback) {
    callback_ = std::move(callback);
    return *this;
}

std::string ShareSheet::PicturesFolder() {
    if (!PicturesOverride().empty()) return PicturesOverride();
    const std::string& variable = Services::Identity().picturesVariable;
    if (std::string env = variable.empty() ? "" : Env(variable.c_str()); !env.empty()) return env;
    std::string home = Env("HOME");
    if (std::string dirs = UserDirsPictures(home); !dirs.empty()) return dirs;
    return home + "/Pictures";
}

void ShareSheet::SetPicturesFolder(const std::string& folder) {
    PicturesOverride() = folder;
}

void ShareSheet::Share() {
    ShareResult result = ShareResult::NotShared;
    std::string app;
#ifndef __EMSCRIPTEN__
    const std::string folder = PicturesFolder();
#endif
    std::error_code ec;
    if (file_.empty()) {
        Log::Error("Share: no file to share");
    } else if (!fs::is_regular_file(file_, ec)) {
        Log::Error("Share: " + file_ + " is not there to share");
#ifdef __EMSCRIPTEN__
    } else {
        // A page has no folder of the player's: the browser downloads the picture instead.
        const std::string name = FreeName({}, fs::path(file_).extension().string()).string();
        zarvo_web_download(file_.c_str(), name.c_str());
        Log::Info("Share: \"" + subject_ + "\" downloaded as " + name);
        result = ShareResult::Shared;
        app = kBrowserDownloads;
    }
#else
    } else if (fs::create_directories(folder, ec); ec) {
        Log::Error("Share: cannot make " + folder + ": " + ec.message());
    } else {
        fs::path target = FreeName(folder, fs::path(file_).extension().string());
        fs::copy_file(file_, target, fs::copy_options::none, ec);
        if (ec) {
            Log::Error("Share: cannot copy " + file_ + " to " + target.string() + ": " + ec.message());
        } else {
            Log::Info("Share: saved \"" + subject_ + "\" as " + target.string());
            result = ShareResult::Shared;
            app = folder;
        }
    }
#endif
    if (callback_) Services::Post([cb = callback_, result, app] { cb(result, app); });
}

}  // namespace platform
