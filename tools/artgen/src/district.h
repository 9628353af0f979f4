#pragma once

#include <cairo.h>

#include <functional>
#include <optional>

#include "layers.h"
#include "paint.h"

namespace artgen {

/// A district's sky: its gradient from top to horizon, its clouds, and what shines in it.
struct SkyLook {
    Rgb top, horizon, cloud;
    bool night = false;      // stars and a moon instead of the sun
    bool rain = false;       // more, larger clouds and falling rain
    std::optional<Rgb> sun;  // none behind rain clouds or at night
};

/// The far towers behind a district's skyline, hazy with distance (world units).
struct FarTowers {
    int count = 0;
    double minH = 0, maxH = 0, minW = 0, maxW = 0;
    double base = 0;   // lifts the row (the lagoon's far shore)
    bool lit = false;  // lit windows (evening and night)
};

/// A district's skyline being painted: pixel space (y down), one tile width texels wide, the
/// ground line at texel row ground.
struct Skyline {
    cairo_t* cr = nullptr;
    double width = 0, ground = 0, px = 64;
    /// Draws count things spread across the tile, each at a jittered x (and wrapped so the tile
    /// meets itself); draw gets the x and the thing's number.
    std::function<void(int count, const std::function<void(double x, int k)>& draw)> spread;
};

/// Everything that makes one district's road look like that district, in one table.
struct District {
    SkyLook sky;
    std::optional<Rgb> ridge;  // a far ridge with a radio mast instead of far towers
    FarTowers towers;
    std::optional<Rgb> farHaze;                 // a hazy row of far buildings closing the skyline's gaps
    double farHazeHeight = 1;                   // its height, relative to a city's
    void (*skyline)(const Skyline&) = nullptr;  // the district's own buildings, hills and water
    Rgb asphalt, pavement;
    /// One of the eight spots on the near pavement (x its middle, standing on row g, s texels a
    /// unit for the props); nullptr where the road has no pavement.
    void (*roadside)(const Street&, int spot, double x, double g, double s) = nullptr;
    /// The district's edge in front of the pavement, from texel row top down past the view.
    void (*frontEdge)(const Street&, double top) = nullptr;
    /// Instead of the pavement: the road crosses water below its near kerb.
    void (*bridge)(const Street&) = nullptr;
};

/// The look of district d (0 Oshodi .. 7 Magodo, in level order).
const District& DistrictLook(int d);

}  // namespace artgen
