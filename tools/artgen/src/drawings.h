#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "image.h"
#include "paint.h"

namespace artgen {

/// Every frame of a set, in position order (index 0 is "Sprites/<stem>_1").
std::vector<Image> DrawSet(const SetEntry& set, const Catalogue& cat);
/// One picture of the catalogue.
Image DrawPicture(const PictureEntry& pic, const Catalogue& cat);

// Drawers by family (one file each).
std::vector<Image> DrawRiderSet(const SetEntry& set, bool rival);
std::vector<Image> DrawVehicleSet(const SetEntry& set);
std::vector<Image> DrawItemSet(const SetEntry& set);
std::vector<Image> DrawHudSet(const SetEntry& set);
std::vector<Image> DrawMenuSet(const SetEntry& set);
Image DrawRoadPicture(const PictureEntry& pic);
Image DrawUiPicture(const PictureEntry& pic, const Catalogue& cat);
Image DrawBackdrop(const PictureEntry& pic, const Catalogue& cat);
Image DrawStoryPicture(const PictureEntry& pic, const Catalogue& cat);

/// The rider in a named pose, for comic panels and end pictures: drawn in the current user
/// space with y up, the ground contact at the origin, 1 user unit = 1 world unit at scale 1.
enum class Character { Zarvo, Dravik };
void DrawRiderPose(cairo_t* cr, Character who, const std::string& state, int index, int count, int passenger);

/// A district's skyline strip (tiling across width), for backdrops and story pictures;
/// drawn in pixel space (y down) with the ground line at groundY.
void DrawSkyline(cairo_t* cr, int district, double width, double groundY, double px);
/// Sky gradient with clouds over a w x h pixel area, tiling horizontally.
void DrawSky(cairo_t* cr, int district, double w, double h, double px);

}  // namespace artgen

namespace artgen {
/// A waiting passenger standing at the roadside and hailing a ride (ground contact at the origin).
void DrawHailingPassenger(cairo_t* cr, int look, double wavePhase);
}  // namespace artgen

namespace artgen {
/// One frame of a vehicle set ("danfo", "keke", "car", "lastma", "ramptruck"), position from 1,
/// y up with the ground contact at the origin.
void DrawVehicleFrame(cairo_t* cr, const std::string& stem, int pos);
/// One frame of an item set ("psg", "boost", "pothole", "sewer", "ramp"), index from 0 of n.
void DrawItemFrame(cairo_t* cr, const std::string& stem, int i, int n);
}  // namespace artgen
