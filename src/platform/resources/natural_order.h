#pragma once

#include <string_view>

namespace platform {

/// Compares names the way a person counts: runs of digits by their number, the rest by
/// character ("2" < "10", "strip9" < "strip10"). Equal numbers with more leading zeros sort
/// after ("1" < "01"), so distinct names never compare equal. Negative, zero or positive.
int NaturalCompare(std::string_view a, std::string_view b);

/// Strict weak order for std::sort.
inline bool NaturalLess(std::string_view a, std::string_view b) {
    return NaturalCompare(a, b) < 0;
}

}  // namespace platform
