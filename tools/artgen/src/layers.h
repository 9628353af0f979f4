#pragma once

#include <cairo.h>

namespace artgen {

// Where things lie in a level's backdrop layers, world y. The level view is 16 world units high
// (y -8 .. 8) and 28.4 wide at 16:9; every layer is a little wider than the view plus a unit of
// margin each side, so its two copies leapfrog unseen.
inline constexpr double kLayerUnits = 31.875;                    // world units across every layer
inline constexpr int kMaxLayerTexels = 2044;                     // a 2048 page less the extruded edges
inline constexpr double kStreetTop = 5.9, kStreetBottom = -8.8;  // world y covered by the street layer
inline constexpr double kSkyTop = 8.8, kSkyBottom = -8.8;        // world y covered by the sky at y 0
inline constexpr double kSkyHorizon = 4.0;                       // world y where the sky meets the haze
inline constexpr double kSkylineHeight = 4.6;                    // world units from the ground line up
// Far buildings are drawn smaller than the road things, so whole roofs and the sky above them
// fit in the strip of view over the far pavement.
inline constexpr double kSkylineScale = 0.7;
inline constexpr double kSkylinePlacedY = 5.35;  // where the level places the skyline's pivot
inline constexpr double kSkylineGround =
    kStreetTop - 0.05;  // its buildings' feet, just behind the far pavement
// The far lane's rider (scale 0.55, helmet 1.2 units up from 4.2) stays below the far kerb.
inline constexpr double kFarKerb = 5.55, kNearKerb = -3.55;  // road edges, world y
inline constexpr double kLaneLines[2] = {-0.2, 2.9};         // between the lanes at -2.0, 1.6, 4.2
inline constexpr double kPavementGround = -6.35;             // where roadside things stand, world y
inline constexpr double kVergeTop = -6.95;                   // front edge of the near pavement, world y
inline constexpr int kKerbStripes = 44;                      // black and yellow kerb stripes to a tile

/// The street layer being painted: pixel space (y down), one tile w texels wide that must tile.
struct Street {
    cairo_t* cr = nullptr;
    double w = 0, h = 0;  // the tile, texels
    double px = 64;       // texels per world unit
    int district = 0;     // 0..7, seeds the district's scattered details
    /// The texel row of a world y.
    double Y(double worldY) const { return (kStreetTop - worldY) * px; }
    /// Road markings keep the sizes they were first painted at, 90 texels a unit.
    double MarkingUnit() const { return px / 90; }
    /// The width of one kerb stripe, texels.
    double Stripe() const { return w / static_cast<double>(kKerbStripes); }
    /// The texel row where the near kerb's face meets the pavement.
    double KerbFoot() const { return Y(kNearKerb) + 23 * MarkingUnit(); }
};

}  // namespace artgen
