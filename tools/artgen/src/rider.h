#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "image.h"

namespace artgen {

/// Every frame of a rider's set (Zarvo, or the rival Dravik when rival), by the catalogue's state
/// rows; pivot on the ground midway between the wheels.
std::vector<Image> DrawRiderSet(const SetEntry& set, bool rival);

/// The rider in a named pose, for comic panels, menus and end pictures: drawn in the current user
/// space with y up, the ground contact at the origin, 1 user unit = 1 world unit at scale 1.
/// passenger 0 or 1 seats that passenger look on the pillion (-1 none).
enum class Character { Zarvo, Dravik };
void DrawRiderPose(cairo_t* cr, Character who, const std::string& state, int index, int count, int passenger);

}  // namespace artgen
