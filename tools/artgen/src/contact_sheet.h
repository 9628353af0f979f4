#pragma once

#include <string>
#include <vector>

#include "catalogue.h"
#include "image.h"

namespace artgen {

/// Every set as a labelled grid (one row per state) and every picture as a labelled thumbnail.
/// With a non-empty prefix only the matching names are drawn, at zoom times full size.
Image DrawContactSheet(const Catalogue& cat, const std::vector<std::vector<Image>>& sets,
                       const std::vector<Image>& pictures, const std::string& prefix, double zoom = 1);

}  // namespace artgen
