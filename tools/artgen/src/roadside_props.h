#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

#include "layers.h"
#include "paint.h"

namespace artgen {

// The things that stand beside the road and in the skylines, drawn in pixel space (y down)
// standing on ground (or floating on water); px or s is texels per world unit.

/// A grid of windows in a wall; lit picks about a third of them to glow, by seed.
void Windows(cairo_t* cr, double x, double y, double w, double h, double px, Rgb c, bool lit, uint32_t seed);
/// An office block with windows and a roof ledge.
void Block(cairo_t* cr, double x, double ground, double w, double h, Rgb c, double px, bool lit,
           uint32_t seed, Rgb win = Hex(0x9fd8f5));
void Palm(cairo_t* cr, double x, double ground, double h, double px);
void Tree(cairo_t* cr, double x, double ground, double h, double px, Rgb leaf);
/// A house with a pitched roof, two windows and a door.
void House(cairo_t* cr, double x, double ground, double w, double h, Rgb wall, Rgb roof, double px, bool lit);
void Billboard(cairo_t* cr, double x, double ground, double px, Rgb c, const char* word);
/// A hawker's umbrella over a fruit table.
void Umbrella(cairo_t* cr, double x, double ground, double px, Rgb a, Rgb b);
void Lamp(cairo_t* cr, double x, double ground, double px, bool lit);
void Bin(cairo_t* cr, double x, double ground, double px, Rgb c);
/// A sign on a post with a word on it.
void Sign(cairo_t* cr, double x, double ground, double px, Rgb c, const char* word);
void Bush(cairo_t* cr, double x, double ground, double px, Rgb c);
void Puddle(cairo_t* cr, double x, double ground, double px);
/// A market stall; wares 0 fruit, 1 cloth, 2 drinks, 3 yams.
void Stall(cairo_t* cr, double x, double ground, double s, Rgb a, Rgb b, int wares);
void Shelter(cairo_t* cr, double x, double ground, double s, Rgb c, const char* word);
void Kiosk(cairo_t* cr, double x, double ground, double s, Rgb c, const char* word);
void Tyres(cairo_t* cr, double x, double ground, double s);
void Planter(cairo_t* cr, double x, double ground, double s, Rgb flower);
/// A line of hills: peaks at k * width / divisions for k in [first, last], height(k) world units
/// over the ground row, closed below ground through x0 and x1.
void Hills(cairo_t* cr, double width, int divisions, int first, int last, double x0, double x1, double ground,
           double px, const std::function<double(int)>& height, Rgb c, double line);
void Canoe(cairo_t* cr, double x, double water, double s);
void StiltHouse(cairo_t* cr, double x, double water, double s);

// Strips across a whole street tile, y0 to y1 in texel rows.
void Band(const Street& st, double y0, double y1, Rgb c);
/// An open drain depth texels deep with a slab laid across it every few units.
void Drain(const Street& st, double y0, double depth, Rgb water);
/// Grass with tufts, the same few tufts in every eighth of the tile.
void Grass(const Street& st, double y0, double y1, Rgb c);
/// A pedestrian railing standing on ground, its posts alternating a and b.
void Railing(const Street& st, double ground, Rgb a, Rgb b);
/// Flowers scattered over a lawn.
void Flowers(const Street& st, double y0, double y1, Rgb c);

}  // namespace artgen
