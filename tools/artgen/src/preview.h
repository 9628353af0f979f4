#pragma once

#include <string>
#include <vector>

#include "catalogue.h"
#include "image.h"

namespace artgen {

/// A mock level view at 1920x1080 (camera of orthographic size 8): the district's three layers,
/// the rider and traffic in their lanes, to check the lane and pivot contract by eye.
Image DrawPreview(const Catalogue& cat, const std::vector<std::vector<Image>>& sets,
                  const std::vector<Image>& pictures, int district);

}  // namespace artgen
