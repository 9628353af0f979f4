#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

/// The games service: sign-in of the local player, leaderboards. On Android the phone's games
/// service; on the desktop a local social layer: the system account is the player, scores are
/// kept in a SQLite database in the data folder, and the leaderboard is an overlay on screen.
/// Every callback runs on the main loop on a later frame (Services::Update), never inside the call.
class GamesService {
public:
    struct LocalUser {
        bool authenticated = false;
        std::string userName;
        std::string id;
        bool underage = false;
    };
    using Done = std::function<void(bool success)>;

    /// Makes this the active social service (with its default client set-up); on the desktop
    /// the local layer is always active and this changes nothing.
    static void Activate();
    /// Signs the local player in; the callback comes once with whether it worked.
    static void Authenticate(Done callback);
    /// The player as the last sign-in left it.
    static const LocalUser& localUser();
    /// Reports a score to a leaderboard; the callback says whether it was stored. On the
    /// desktop the system account is signed in implicitly, as there is nothing to ask.
    static void ReportScore(std::int64_t score, const std::string& leaderboardId, Done callback);
    /// Shows the leaderboard view (all leaderboards when the id is empty). On the desktop an
    /// overlay canvas in the active scene lists the best totals; a click or Escape closes it.
    static void ShowLeaderboard(const std::string& leaderboardId = "");

    struct Entry {
        int rank = 0;
        std::string userName;
        std::string userId;
        std::int64_t score = 0;
    };
    /// Best score per player, best first, at most limit rows (the desktop database).
    static std::vector<Entry> BestScores(const std::string& leaderboardId, int limit);

    /// The database file (default <data folder>/leaderboard.db).
    static std::string DatabasePath();
    /// Tests: the sign-in fails while unavailable (as with no account or network).
    static void SetAvailable(bool available);
    /// Tests: forget the signed-in player and close the database.
    static void Reset();
};

}  // namespace platform
