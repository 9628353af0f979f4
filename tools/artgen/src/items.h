#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "image.h"

namespace artgen {

/// One frame of an item set ("psg", "boost", "pothole", "sewer", "ramp"), index from 0 of n,
/// y up with the ground contact at the origin.
void DrawItemFrame(cairo_t* cr, const std::string& stem, int i, int n);
/// Every frame of an item set, pivot on the ground.
std::vector<Image> DrawItemSet(const SetEntry& set);
/// The road's own pictures: the finish line, the road block's barrier and its cones.
Image DrawRoadPicture(const PictureEntry& pic);

}  // namespace artgen
