#pragma once

#include <span>
#include <string>

namespace zarvo {

/// One named state of a rider's image set: positions counted from 1, inclusive.
struct AnimState {
    const char* name;
    int startFrame;
    int endFrame;
    bool loop;
    /// The state's own follow-on; nullptr keeps the caller's.
    const char* next;
    /// The follow-on on level 8, where the rider is always in turbo; nullptr: as next.
    const char* nextOnLevel8 = nullptr;
};

/// The row named exactly state, or nullptr.
const AnimState* FindState(std::span<const AnimState> table, const std::string& state);

}  // namespace zarvo
