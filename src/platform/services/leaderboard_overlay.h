#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/services/games_service.h"

namespace platform {

/// The desktop leaderboard view: a canvas over the active scene ("Leaderboard Overlay") that
/// lists the best totals; a click anywhere or the back key (Escape) closes it. It goes
/// with the scene.
class LeaderboardOverlay : public Cloneable<LeaderboardOverlay, Behaviour> {
public:
    /// Opens the overlay (or refreshes the open one) with these rows; the player's own row
    /// (ownUserId) is highlighted.
    static void Show(const std::vector<GamesService::Entry>& rows, const std::string& ownUserId);
    /// The open overlay's object, nullptr when closed (or closing at the end of this frame).
    static Object* Find();
    void Close();

    void OnDestroy() override;

    ZARVO_TYPE_NAME(LeaderboardOverlay)

private:
    bool closing_ = false;
};

}  // namespace platform
