#pragma once

#include <cairo.h>

#include "catalogue.h"
#include "image.h"

namespace artgen {

/// One of a level's three backdrop layers ("Backdrops/<district>/sky", "skyline" or "street"),
/// periodic across its width so copies placed one width apart join without a seam.
Image DrawBackdrop(const PictureEntry& pic, const Catalogue& cat);

/// District d's sky gradient with its clouds (and sun, or moon and stars) over a w x h pixel
/// area, tiling horizontally; px is pixels per world unit. For backdrops and screens.
void DrawSky(cairo_t* cr, int d, double w, double h, double px);
/// District d's skyline strip (tiling across width), for backdrops and screens; drawn in pixel
/// space (y down) with the ground line at groundY.
void DrawSkyline(cairo_t* cr, int d, double width, double groundY, double px);

}  // namespace artgen
