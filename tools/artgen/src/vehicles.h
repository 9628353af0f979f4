#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "image.h"

namespace artgen {

/// One frame of a vehicle set ("danfo", "keke", "car", "lastma", "ramptruck"), position from 1
/// (driving frames, then the crash frames), y up with the ground contact at the origin.
void DrawVehicleFrame(cairo_t* cr, const std::string& stem, int pos);
/// Every frame of a traffic set, pivot on the ground midway along the vehicle.
std::vector<Image> DrawVehicleSet(const SetEntry& set);

}  // namespace artgen
