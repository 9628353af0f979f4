#pragma once

#include <functional>
#include <string>

namespace platform {

/// The names the services give the files and folders they make for the app.
struct ServiceIdentity {
    /// The cache folder's name under the user's cache folder, when there is no data folder.
    std::string cacheFolder = "app";
    /// The first word of a picture shared on the desktop ("<shareName> 2026-12-23 08-05-12.png").
    std::string shareName = "Shared";
    /// An environment variable that may name the desktop share folder ("" for none).
    std::string picturesVariable;
};

/// Answers of the share sheet and the games service come back through this queue, on the
/// main loop, on a frame after the call that asked: never inside that call.
class Services {
public:
    /// Where the services keep their files: the leaderboard database and the cache folder
    /// <dataDir>/cache. The app calls it once at start with its data folder (--data-dir) and
    /// the names of its files.
    static void Init(const std::string& dataDir, const ServiceIdentity& identity = {});
    /// The data folder given to Init ("" before).
    static const std::string& DataDir();
    /// The names given to Init.
    static const ServiceIdentity& Identity();
    /// Runs the answers queued before this call, oldest first; answers queued while they run
    /// wait for the next call. The main loop calls it once a frame, after input events.
    static void Update();
    /// Queues an answer for a later Update.
    static void Post(std::function<void()> answer);
    /// Answers waiting for Update.
    static int Pending();
    /// Closes the leaderboard database; drops queued answers (tests, exit).
    static void Shutdown();
};

}  // namespace platform
