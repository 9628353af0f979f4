/*
 * Finds a state by exact, case-sensitive name; the first matching row wins.
 */
#include "anim/state_table.h"

namespace zarvo {

const AnimState* FindState(std::span<const AnimState> table, const std::string& state) {
    for (const AnimState& row : table)
        if (state == row.name) return &row;
    return nullptr;
}

}  // namespace zarvo
