#pragma once

#include <string>

namespace zarvo {

/// The part of the player's rider that the animators may read or set: the rival ends the run
/// when he reaches the line first. The player controller inherits this next to its behaviour
/// base, so these are its own fields; animators find it with GetComponent<RiderState>().
struct RiderState {
    virtual ~RiderState();
    /// Lives lost in this run, 0 to 5.
    int livesLost = 0;
    /// The run is over.
    bool ended = false;

    /// The name of the rider's scene object, as the dump shows who an animator rides with.
    std::string name() const;
};

/// The rider state on the scene object "zarvo"; nullptr when there is no such object.
RiderState* FindRiderState();

}  // namespace zarvo
