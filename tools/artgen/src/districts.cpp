/*
 * Holds the table of eight district looks and the drawing functions it points to. DistrictLook
 * returns one entry, whose colours and function pointers describe the road; the bridge district
 * has no roadside or frontEdge, and the others have no bridge. Painting goes back to front, so the
 * order of calls in a function decides what covers what. Sizes are multiples of px, or of s for
 * most street props, and y grows downwards, so subtracting from ground goes up. Neighbouring
 * things are mostly varied by arithmetic on their number k.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include "district.h"
#include "roadside_props.h"

namespace artgen {
namespace {

// Each district's skyline, roadside spots and front edge, then its table.

// Oshodi: busy blocks, billboards and the footbridge over the expressway
void OshodiSkyline(const Skyline& sk) {
    cairo_t* cr = sk.cr;
    const double width = sk.width, ground = sk.ground, px = sk.px;
    const auto& spread = sk.spread;
    // k * 7 % 5 runs 0, 2, 4, 1, 3, so the heights go 1.6, 2.3, 3.0, 1.95, 2.65 units and no two
    // neighbours match.
    spread(9, [&](double x, int k) {
        Block(cr, x, ground, (1.4 + (k % 3) * 0.4) * px, (1.6 + (k * 7 % 5) * 0.35) * px,
              k % 2 ? Hex(0xe8b06a) : Hex(0xd98a6a), px, false, k);
    });
    spread(3, [&](double x, int k) {
        Billboard(cr, x + 0.6 * px, ground, px, k % 2 ? Hex(0xe23b2e) : Hex(0x2f7bd6),
                  k % 2 ? "OKADA" : "EKO");
    });
    // spread wraps what it places, but the footbridge is set directly, so Wrapped has to bring
    // back at one edge of the tile what runs past the other.
    Wrapped(cr, width, [&] {
        Shape(
            cr, [&] { cairo_rectangle(cr, width * 0.55, ground - 1.9 * px, 4.5 * px, 0.3 * px); },
            Hex(0x9aa3ab), 2.5, 0, 0.1 * px);
        // The two posts start at the deck's underside, 1.6 units up, and stand 0.3 units in from
        // either end: on the right 4.5 - 4.0 - 0.2 is left over.
        for (int k = 0; k < 2; ++k)
            Shape(
                cr,
                [&] {
                    cairo_rectangle(cr, width * 0.55 + (0.3 + k * 3.7) * px, ground - 1.6 * px, 0.2 * px,
                                    1.6 * px);
                },
                Hex(0x7d858c), 2);
    });
}

// Oshodi: bus stops, stalls and hawkers' umbrellas
void OshodiRoadside(const Street& st, int k, double x, double g, double s) {
    // The eight spots repeat in fours, so each kind appears twice. Shelters differ by colour, blue
    // at spot 0 and red at 4, and kiosks by sign, RECHARGE at 3 and PURE WATER at 7.
    cairo_t* cr = st.cr;
    const int slot = k % 4;
    if (slot == 0) Shelter(cr, x, g, s, k ? Hex(0xe23b2e) : Hex(0x2f7bd6), "BUS STOP");
    if (slot == 1) Stall(cr, x, g, s, Hex(0xe23b2e), kYellow, k % 3);
    if (slot == 2) {
        Umbrella(cr, x - 0.5 * s, g, s, Hex(0x2e9e4f), kYellow);
        Bin(cr, x + 1.0 * s, g, s, Hex(0x2e9e4f));
    }
    if (slot == 3) Kiosk(cr, x, g, s, Hex(0xf07a22), k == 3 ? "RECHARGE" : "PURE WATER");
}

// Oshodi: the painted pedestrian railing, an open drain and a dusty verge
void OshodiFrontEdge(const Street& st, double top) {
    const double h = st.h, px = st.px;
    Drain(st, top + 0.6 * px, 0.6 * px, Hex(0x4f6a5a));
    // The verge starts at 1.2, the drain's start of 0.6 plus its size of 0.6, so the two numbers
    // above and this one change together.
    Band(st, top + 1.2 * px, h, Hex(0xb89a78));
    Railing(st, top + 0.62 * px, kYellow, kInk);
}

// Lagos Island: old balconied houses, a green dome and towers behind
void LagosIslandSkyline(const Skyline& sk) {
    cairo_t* cr = sk.cr;
    const double width = sk.width, ground = sk.ground, px = sk.px;
    const auto& spread = sk.spread;
    spread(5, [&](double x, int k) {
        // Towers behind the old town reach down to the street, so none hangs over the houses.
        Block(cr, x + 0.4 * px, ground, 1.3 * px, (2.8 + (k % 3) * 0.45) * px, Hex(0xa9c4d8), px, false,
              k + 40);
    });
    Wrapped(cr, width, [&] {
        const double x = width * 0.3;
        Shape(
            cr, [&] { cairo_rectangle(cr, x, ground - 1.6 * px, 2.0 * px, 1.6 * px); }, Hex(0xf1e6c8), 2.5);
        // With y growing downwards, the angles from pi to 2 pi trace the upper half of the circle.
        // Its radius of 0.8 leaves 0.2 units of flat roof on each side of the 2.0 wide building.
        Shape(
            cr, [&] { cairo_arc(cr, x + 1.0 * px, ground - 1.6 * px, 0.8 * px, M_PI, 2 * M_PI); },
            Hex(0x2e9e4f), 2.5, 0, 0.1 * px);
        Shape(
            cr, [&] { cairo_rectangle(cr, x + 2.2 * px, ground - 3.0 * px, 0.35 * px, 3.0 * px); },
            Hex(0xf1e6c8), 2.5);
        Shape(
            cr,
            [&] {
                Poly(cr, {x + 2.15 * px, ground - 3.0 * px, x + 2.375 * px, ground - 3.5 * px, x + 2.6 * px,
                          ground - 3.0 * px});
            },
            Hex(0x2e9e4f), 2);
    });
    // Painted last, the houses of 1.1 or 1.4 units cover the feet of the towers, which rise 2.8 to
    // 3.7 units and so still show above them.
    spread(8, [&](double x, int k) {
        const Rgb walls[3] = {Hex(0xf2a65a), Hex(0xe8d36a), Hex(0xd97b7b)};
        House(cr, x, ground, 1.2 * px, (1.1 + (k % 2) * 0.3) * px, walls[k % 3], Hex(0x8a4a32), px, false);
    });
}

// Lagos Island: the market spills onto the pavement
void LagosIslandRoadside(const Street& st, int k, double x, double g, double s) {
    // The umbrellas at 2 and 6 both take awning 2, which no stall gets, as the stalls stand at 0,
    // 1, 3, 4 and 7. A stall's last argument is 3 at spots 3 and 7, otherwise k % 2.
    cairo_t* cr = st.cr;
    const Rgb awnings[4] = {Hex(0xe0408a), Hex(0x2f7bd6), Hex(0xf07a22), Hex(0x2e9e4f)};
    if (k == 2 || k == 6)
        Umbrella(cr, x, g, s, awnings[k % 4], kWhite);
    else if (k == 5)
        Kiosk(cr, x, g, s, Hex(0x2f7bd6), "PROVISIONS");
    else
        Stall(cr, x, g, s, awnings[k % 4], kWhite, k % 4 == 3 ? 3 : k % 2);
}

// Lagos Island: a drain, then laterite with basins of goods for sale
void LagosIslandFrontEdge(const Street& st, double top) {
    cairo_t* cr = st.cr;
    const double w = st.w, h = st.h, px = st.px;
    Band(st, top, h, Hex(0xc0784a));
    for (int k = 0; k < 8; ++k) {
        const double x = (k + 0.25) * w / 8;
        const Rgb goods[3] = {Hex(0xe23b2e), Hex(0xffd23a), Hex(0x6fe05a)};
        Wrapped(cr, w, [&] {
            Shape(
                cr, [&] { Ellipse(cr, x, top + 0.55 * px, 0.6 * px, 0.22 * px); }, Hex(0xd0c090), 2);
            // Five basins run from -0.4 to 0.4 units around x, inside the table's 0.6, and (k + b)
            // % 3 shifts their colours by one from table to table.
            for (int b = 0; b < 5; ++b)
                Shape(
                    cr,
                    [&] { Ellipse(cr, x - 0.4 * px + b * 0.2 * px, top + 0.45 * px, 0.11 * px, 0.1 * px); },
                    goods[(k + b) % 3], 1.3);
        });
    }
}

// Victoria Island: glass towers and palms
void VictoriaIslandSkyline(const Skyline& sk) {
    cairo_t* cr = sk.cr;
    const double ground = sk.ground, px = sk.px;
    const auto& spread = sk.spread;
    // k * 5 % 4 equals k % 4, so the heights climb 2.6, 3.0, 3.4, 3.8 and start again, while the
    // widths alternate between 1.2 and 1.7.
    spread(7, [&](double x, int k) {
        Block(cr, x, ground, (1.2 + (k % 2) * 0.5) * px, (2.6 + (k * 5 % 4) * 0.4) * px,
              k % 2 ? Hex(0x5fb8d8) : Hex(0x7fc8c0), px, false, k + 80, Hex(0xd8f4ff));
    });
    spread(6, [&](double x, int) { Palm(cr, x, ground, 1.6 * px, px); });
}

// Victoria Island: palms, lamps and a cafe on a tidy promenade
void VictoriaIslandRoadside(const Street& st, int k, double x, double g, double s) {
    // Palms are sized in px, as in the skyline, while the other props take s. Palms fill the even
    // spots and the cafe spot 3, which leaves lamp and planter for 1, 5 and 7.
    cairo_t* cr = st.cr;
    const double px = st.px;
    if (k % 2 == 0)
        Palm(cr, x, g, 2.2 * px, px);
    else if (k == 3)
        Kiosk(cr, x, g, s, Hex(0x2e9ec0), "CAFE");
    else {
        Lamp(cr, x - 0.6 * s, g, s, false);
        Planter(cr, x + 0.9 * s, g, s, Hex(0xe0408a));
    }
}

// Victoria Island: a white railing before a trim lawn with flowers
void VictoriaIslandFrontEdge(const Street& st, double top) {
    const double h = st.h, px = st.px;
    Grass(st, top + 0.1 * px, h, Hex(0x5cbf4a));
    Flowers(st, top + 0.5 * px, h, Hex(0xe0408a));
    Railing(st, top + 0.6 * px, kWhite, kWhite);
}

// Lekki: new estates behind palms, the sea glinting
void LekkiSkyline(const Skyline& sk) {
    cairo_t* cr = sk.cr;
    const double width = sk.width, ground = sk.ground, px = sk.px;
    const auto& spread = sk.spread;
    // The sea is only 0.6 units high and painted first, so the houses of 1.2 units hide it and it
    // shows in the gaps between them.
    Wrapped(cr, width, [&] {
        SetRgb(cr, Hex(0x58c0d8));
        cairo_rectangle(cr, 0, ground - 0.6 * px, width, 0.6 * px);
        cairo_fill(cr);
    });
    spread(7, [&](double x, int k) {
        House(cr, x, ground, 1.6 * px, 1.2 * px, k % 2 ? Hex(0xfff1dc) : Hex(0xe8e0f0), Hex(0x3c6fb0), px,
              false);
    });
    spread(8, [&](double x, int) { Palm(cr, x + 0.8 * px, ground, 1.9 * px, px); });
}

// Lekki: palms and beach umbrellas by the sand
void LekkiRoadside(const Street& st, int k, double x, double g, double s) {
    cairo_t* cr = st.cr;
    const double px = st.px;
    if (k % 2 == 0)
        Palm(cr, x, g, 2.25 * px, px);
    else if (k == 3)
        Kiosk(cr, x, g, s, Hex(0x3faa4a), "COCONUT");
    else if (k == 5)
        Sign(cr, x, g, s, Hex(0x3c6fb0), "BEACH");
    else
        Umbrella(cr, x, g, s, k == 1 ? Hex(0x2e9ec0) : Hex(0xe0408a), kWhite);
}

// Lekki: sand running down to the surf
void LekkiFrontEdge(const Street& st, double top) {
    cairo_t* cr = st.cr;
    const double w = st.w, h = st.h, px = st.px;
    Band(st, top, h, Hex(0xf2dca0));
    const double sea = top + 0.45 * px;
    Band(st, sea, h, Hex(0x3fb0d0));
    SetRgb(cr, kWhite, 0.9);
    const int foam = 32;
    // The foam is one closed outline. Each arc runs from pi down to 0, which with y growing
    // downwards bulges towards the sea, and ends at (k + 1) * w / 32, exactly where the next
    // begins. The whole number of scallops lets the outline carry on from tile to tile.
    cairo_move_to(cr, 0, sea + 0.1 * px);
    for (int k = 0; k < foam; ++k)
        cairo_arc_negative(cr, (k + 0.5) * w / foam, sea + 0.1 * px, w / foam / 2, M_PI, 0);
    cairo_line_to(cr, w, sea - 0.05 * px);
    cairo_line_to(cr, 0, sea - 0.05 * px);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetRgb(cr, kWhite, 0.5);
    for (int k = 0; k < 12; ++k)
        cairo_rectangle(cr, (k + 0.2 + (k % 3) * 0.2) * w / 12, sea + (0.35 + (k % 3) * 0.25) * px, 0.9 * px,
                        0.05 * px);
    cairo_fill(cr);
    Dice shells(33);
    for (int k = 0; k < 20; ++k) {
        // Each shell keeps to the middle 80% of its own twentieth of the width, so none lands on
        // its neighbour's stretch. The limits on y leave more than the shell's half height of
        // 0.04, which keeps it on the sand and clear of the foam.
        const double x = (k + shells.Uniform(0.1, 0.9)) * w / 20,
                     y = shells.Uniform(top + 0.1 * px, sea - 0.12 * px);
        Wrapped(cr, w, [&] {
            SetRgb(cr, Hex(0xd8b880));
            Ellipse(cr, x, y, 0.08 * px, 0.04 * px);
            cairo_fill(cr);
        });
    }
}

// Ikorodu: hills, trees and zinc roofs
void IkoroduSkyline(const Skyline& sk) {
    // The hill heights follow three sine waves over eight hills, so hill k + 8 is as high as hill
    // k: 1.6 at 0 and 8, lowest with 1.1 at 2, highest with 2.1 at 6. The number of hills appears
    // in the range, the ends and the wave; changing only one of them would break the join between
    // tiles.
    cairo_t* cr = sk.cr;
    const double width = sk.width, ground = sk.ground, px = sk.px;
    const auto& spread = sk.spread;
    // One hill past each end, so the outline's closing edges lie outside the tile; the line
    // repeats every tile, so one copy joins its neighbours without a seam.
    Hills(
        cr, width, 8, -1, 9, -width / 8, width * 9 / 8, ground, px,
        [](int k) { return 1.6 + 0.5 * std::sin(k * 2 * M_PI * 3 / 8); }, Hex(0x6f9a6a), 2.5);
    spread(6, [&](double x, int) { Tree(cr, x + 0.5 * px, ground, 1.8 * px, px, Hex(0x3f8a4a)); });
    spread(9, [&](double x, int k) {
        House(cr, x, ground, 1.1 * px, 0.9 * px, k % 2 ? Hex(0xd9c2a0) : Hex(0xc8a080), Hex(0x9aa3ab), px,
              false);
    });
}

// Ikorodu: trees, a vulcanizer, bushes and a yam seller
void IkoroduRoadside(const Street& st, int k, double x, double g, double s) {
    // The tests are tried in order: trees take 0 and 4, spots 1, 3 and 5 have one prop each, and
    // bush with puddle is what remains for 2, 6 and 7.
    cairo_t* cr = st.cr;
    const double px = st.px;
    if (k % 4 == 0)
        Tree(cr, x, g, 2.6 * px, px, Hex(0x3f8a4a));
    else if (k == 1)
        Kiosk(cr, x, g, s, Hex(0xb8322f), "KIOSK");
    else if (k == 3)
        Tyres(cr, x - 0.5 * s, g, s);
    else if (k == 5)
        Stall(cr, x, g, s, Hex(0x2e9e4f), kYellow, 3);
    else {
        Bush(cr, x - 0.5 * s, g, s, Hex(0x4f9e3a));
        Puddle(cr, x + 1.0 * s, g + 0.3 * s, s);
    }
}

// Ikorodu: red earth with grass and puddles
void IkoroduFrontEdge(const Street& st, double top) {
    cairo_t* cr = st.cr;
    const double w = st.w, h = st.h, px = st.px;
    Band(st, top, h, Hex(0xb8643a));
    // The grass starts at 0.7, leaving a strip of bare earth above it for the puddles at 0.55.
    Grass(st, top + 0.7 * px, h, Hex(0x6aaa48));
    for (int k = 0; k < 4; ++k) Puddle(cr, (k + 0.6) * w / 4, top + 0.55 * px, px);
}

// 3rd Mainland: the lagoon, a far city and stilt houses
void ThirdMainlandSkyline(const Skyline& sk) {
    cairo_t* cr = sk.cr;
    const double width = sk.width, ground = sk.ground, px = sk.px;
    const auto& spread = sk.spread;
    Wrapped(cr, width, [&] {
        SetRgb(cr, Hex(0x4a6aa0));
        cairo_rectangle(cr, 0, ground - 1.2 * px, width, 1.2 * px);
        cairo_fill(cr);
    });
    // The far city stands on the water's upper edge, 1.2 units above the ground line. Its height,
    // 0.6 + (k * 5 % 4) * 0.35, is written out for both walls and windows and has to change in
    // both.
    spread(12, [&](double x, int k) {
        SetRgb(cr, Hex(0x3a3a6a));
        cairo_rectangle(cr, x, ground - 1.2 * px - (0.6 + (k * 5 % 4) * 0.35) * px, 0.9 * px,
                        (0.6 + (k * 5 % 4) * 0.35) * px);
        cairo_fill(cr);
        Windows(cr, x, ground - 1.2 * px - (0.6 + (k * 5 % 4) * 0.35) * px, 0.9 * px,
                (0.6 + (k * 5 % 4) * 0.35) * px, px * 0.6, Hex(0x3a3a6a), true, k);
    });
    spread(5, [&](double x, int) {
        Shape(
            cr,
            [&] {
                Poly(cr, {x, ground - 0.5 * px, x + 0.5 * px, ground - 0.9 * px, x + 1.0 * px,
                          ground - 0.5 * px});
            },
            Hex(0x8a5a32), 2);
        SetRgb(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x + 0.15 * px, ground - 0.5 * px);
        cairo_line_to(cr, x + 0.15 * px, ground);
        cairo_move_to(cr, x + 0.85 * px, ground - 0.5 * px);
        cairo_line_to(cr, x + 0.85 * px, ground);
        cairo_stroke(cr);
    });
}

// 3rd Mainland: the bridge's rail and deck, its piers in the lagoon, canoes and stilt houses.
void ThirdMainlandBridge(const Street& st) {
    // The lagoon and what stands in it are painted first, then deck, posts and rail over them. Y
    // turns a world height into a texel row, and lower heights lie further down the tile, from the
    // deck at -4.55 to the canoes around -7.45.
    cairo_t* cr = st.cr;
    const double w = st.w, h = st.h, px = st.px, u = st.MarkingUnit(), stripe = st.Stripe();
    const double kerbFoot = st.KerbFoot();
    auto Y = [&](double worldY) { return st.Y(worldY); };
    const double deck = Y(-4.55), water = Y(-5.0);
    SetRgb(cr, Hex(0x4a6aa0));
    cairo_rectangle(cr, 0, water, w, h - water);
    cairo_fill(cr);
    SetRgb(cr, Hex(0x5a7ab0));
    cairo_rectangle(cr, 0, Y(-6.6), w, h - Y(-6.6));
    cairo_fill(cr);
    SetRgb(cr, kWhite, 0.5);
    for (int k = 0; k < 24; ++k)
        cairo_rectangle(cr, (k + 0.15) * w / 24, Y(-5.6) + (k % 4) * 0.75 * px, 0.9 * px, 0.05 * px);
    cairo_fill(cr);
    // The piers start 2 texels above the water line; the deck, painted later down to that line,
    // covers their upper ends.
    for (int k = 0; k < 4; ++k)
        Shape(
            cr,
            [&] { cairo_rectangle(cr, (k + 0.5) * w / 4 - 0.35 * px, water - 2, 0.7 * px, Y(-6.0) - water); },
            Hex(0xb9b4aa), 2.5, -0.12 * px, 0);
    for (int k = 0; k < 3; ++k)
        Wrapped(cr, w, [&] { StiltHouse(cr, (k + 0.1) * w / 3, Y(-6.95), px * 0.75); });
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 0.06 * px);
    for (int k = 0; k < 18; ++k) {
        const double x = (k + 0.55) * w / 18;
        cairo_move_to(cr, x, Y(-7.1) + (k % 3) * 0.2 * px);
        cairo_line_to(cr, x, Y(-7.1) + (k % 3) * 0.2 * px - 0.7 * px);
    }
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k)
        Wrapped(cr, w, [&] { Canoe(cr, (k + 0.6) * w / 4, Y(-7.45) + (k % 2) * 0.3 * px, px * 0.9); });
    // Running 10 texels past both sides puts the deck's end outlines outside the tile, so no
    // upright line shows where tiles meet. The rail below does the same.
    Shape(
        cr, [&] { cairo_rectangle(cr, -10, deck, w + 20, water - deck); }, Hex(0xd8d4cc), 2.5, 0, -0.12 * px);
    // One post stands at the middle of each kerb stripe, its width of 14 u split into 7 u on
    // either side; the rail is painted across them afterwards.
    for (int k = 0; k < kKerbStripes; ++k)
        Shape(
            cr, [&] { cairo_rectangle(cr, (k + 0.5) * stripe - 7 * u, kerbFoot, 14 * u, deck - kerbFoot); },
            Hex(0xd8d4cc), 2.5);
    Shape(
        cr, [&] { cairo_rectangle(cr, -10, kerbFoot + 4 * u, w + 20, 16 * u); }, Hex(0xe8e4dc), 2.5);
}

// Allen Avenue: shop fronts and banks with bright signs
void AllenAvenueSkyline(const Skyline& sk) {
    cairo_t* cr = sk.cr;
    const double ground = sk.ground, px = sk.px;
    const auto& spread = sk.spread;
    // The sign is 1.3 units wide on a front of 1.6, which leaves 0.15 on each side. It is drawn in
    // the same callback as its shop because both need the same jittered x.
    spread(8, [&](double x, int k) {
        const Rgb c[4] = {Hex(0xf2a65a), Hex(0x8ac26a), Hex(0xe06a8a), Hex(0x6a9ae0)};
        Block(cr, x, ground, 1.6 * px, (1.8 + (k % 3) * 0.5) * px, c[k % 4], px, false, k + 120);
        Shape(
            cr, [&] { RoundRect(cr, x + 0.15 * px, ground - 1.1 * px, 1.3 * px, 0.35 * px, 0.05 * px); },
            k % 2 ? kYellow : kWhite, 2);
    });
    spread(2, [&](double x, int k) {
        Billboard(cr, x + 1.0 * px, ground, px, k ? Hex(0x6a2fa0) : Hex(0xe23b2e), k ? "RACE!" : "SHOP");
    });
}

// Allen Avenue: shops' kiosks, suya, bus stop and street lamps
void AllenAvenueRoadside(const Street& st, int k, double x, double g, double s) {
    cairo_t* cr = st.cr;
    if (k % 2 == 0) {
        Lamp(cr, x - 0.9 * s, g, s, false);
        Bin(cr, x + 0.5 * s, g, s, Hex(0x2f7bd6));
    } else if (k == 1)
        Kiosk(cr, x, g, s, Hex(0x6a2fa0), "RECHARGE");
    else if (k == 3)
        Stall(cr, x, g, s, Hex(0xe23b2e), kWhite, 2);
    else if (k == 5)
        Shelter(cr, x, g, s, Hex(0x6a2fa0), "BUS STOP");
    else
        Kiosk(cr, x, g, s, Hex(0xe23b2e), "SUYA");
}

// Allen Avenue: planters along a tiled walk, then the drain
void AllenAvenueFrontEdge(const Street& st, double top) {
    cairo_t* cr = st.cr;
    const double w = st.w, h = st.h, px = st.px;
    Band(st, top, h, Hex(0xb8a898));
    SetRgb(cr, Dark(Hex(0xb8a898), 0.85));
    cairo_set_line_width(cr, 2);
    // The joints start half a tile in, so none falls on the edge of the picture, where it would be
    // cut in two. The drain painted next goes over them.
    for (int k = 0; k < 48; ++k) {
        cairo_move_to(cr, (k + 0.5) * w / 48, top + 0.6 * px);
        cairo_line_to(cr, (k + 0.5) * w / 48, h);
    }
    cairo_stroke(cr);
    Drain(st, top + 0.7 * px, 0.5 * px, Hex(0x4f5a6a));
    for (int k = 0; k < 8; ++k)
        Wrapped(cr, w, [&] { Planter(cr, (k + 0.25) * w / 8, top + 0.5 * px, px, Hex(0xffc62e)); });
}

// Magodo at night: villas, gates and trees
void MagodoSkyline(const Skyline& sk) {
    cairo_t* cr = sk.cr;
    const double width = sk.width, ground = sk.ground, px = sk.px;
    const auto& spread = sk.spread;
    // Two waves over six hills repeat every third hill as 1.8, 1.2, 1.2 units, so hill k + 6
    // matches hill k, as the join between tiles needs. Hills -1 and 7 put the outline's ends
    // outside the tile.
    Hills(
        cr, width, 6, -1, 7, -width / 6, width * 7 / 6, ground, px,
        [](int k) { return 1.4 + 0.4 * std::cos(k * 2 * M_PI * 2 / 6); }, Hex(0x2a3a5a), 2.5);
    // Magodo alone passes true as the last argument of House, and of Lamp at the roadside, in
    // keeping with the night flag in its sky.
    spread(6, [&](double x, int k) {
        House(cr, x, ground, 1.8 * px, 1.3 * px, k % 2 ? Hex(0xc8c0e0) : Hex(0xb0b8d8), Hex(0x8a3a3a), px,
              true);
    });
    spread(7, [&](double x, int) { Tree(cr, x + 1.0 * px, ground, 1.6 * px, px, Hex(0x2f6a4a)); });
}

// Magodo at night: hedges, trees and lit lamps of the estate
void MagodoRoadside(const Street& st, int k, double x, double g, double s) {
    // Lamps take the even spots. Of the odd ones, 1 and 5 leave remainder 1 and get a tree, while
    // 3 and 7 get a pair of bushes, the second smaller.
    cairo_t* cr = st.cr;
    const double px = st.px;
    if (k % 2 == 0)
        Lamp(cr, x, g, s, true);
    else if (k % 4 == 1)
        Tree(cr, x, g, 2.5 * px, px, Hex(0x2f6a4a));
    else {
        Bush(cr, x - 0.4 * s, g, s, Hex(0x2f6a4a));
        Bush(cr, x + 0.6 * s, g, s * 0.8, Hex(0x3a7a55));
    }
}

// Magodo: a clipped hedge before the lawns
void MagodoFrontEdge(const Street& st, double top) {
    cairo_t* cr = st.cr;
    const double w = st.w, h = st.h, px = st.px;
    Grass(st, top, h, Hex(0x2f5a40));
    for (int k = 0; k < 16; ++k)
        Wrapped(cr, w, [&] { Bush(cr, (k + 0.5) * w / 16, top + 0.55 * px, px * 1.1, Hex(0x2f6a4a)); });
}

// A city district's far row: hazy towers behind the near buildings.
FarTowers City(int count, double minH, double maxH, double minW, double maxW) {
    return {count, minH, maxH, minW, maxW, 0, false};
}

// Like the builders after it, this starts from the defaults and sets only what the district has,
// so a field left out stays null, empty or at its default. The sky is filled by position: top,
// horizon, cloud, night, rain, sun.
District Oshodi() {
    District d;
    d.sky = {Hex(0x7cc4f0), Hex(0xffd9a8), kWhite, false, false, Hex(0xffe58a)};
    d.towers = City(7, 2.4, 3.8, 1.0, 1.8);
    d.farHaze = Hex(0xb7c9dc);
    d.skyline = OshodiSkyline;
    d.asphalt = Hex(0x5d5963);
    d.pavement = Hex(0xc9b89a);
    d.roadside = OshodiRoadside;
    d.frontEdge = OshodiFrontEdge;
    return d;
}

District LagosIsland() {
    District d;
    d.sky = {Hex(0x4fa9ec), Hex(0xbfe6ff), kWhite, false, false, Hex(0xffe58a)};
    d.towers = City(9, 2.8, 4.4, 0.9, 1.6);
    d.farHaze = Hex(0xb7c9dc);
    d.skyline = LagosIslandSkyline;
    d.asphalt = Hex(0x625e68);
    d.pavement = Hex(0xd6c2a0);
    d.roadside = LagosIslandRoadside;
    d.frontEdge = LagosIslandFrontEdge;
    return d;
}

District VictoriaIsland() {
    District d;
    d.sky = {Hex(0x3d9be9), Hex(0xaee0ff), kWhite, false, false, Hex(0xffe58a)};
    d.towers = City(9, 3.0, 4.4, 0.9, 1.5);
    d.farHaze = Hex(0xb7c9dc);
    d.skyline = VictoriaIslandSkyline;
    d.asphalt = Hex(0x5a5766);
    d.pavement = Hex(0xd8d4cc);
    d.roadside = VictoriaIslandRoadside;
    d.frontEdge = VictoriaIslandFrontEdge;
    return d;
}

District Lekki() {
    District d;
    d.sky = {Hex(0x5bbfe8), Hex(0xd4f4f0), kWhite, false, false, Hex(0xffe58a)};
    d.towers = City(5, 2.3, 3.6, 0.9, 1.4);
    d.farHaze = Hex(0xb7c9dc);
    d.skyline = LekkiSkyline;
    d.asphalt = Hex(0x66626a);
    d.pavement = Hex(0xe0d4b8);
    d.roadside = LekkiRoadside;
    d.frontEdge = LekkiFrontEdge;
    return d;
}

District Ikorodu() {
    District d;
    d.sky = {Hex(0x6d7f96), Hex(0xb8c4cf), Hex(0xdfe3e8), false, true, std::nullopt};
    // This reads d.sky.horizon, so the sky has to be set first. With a ridge, the towers stay at
    // their default count of 0.
    d.ridge = Mix(Hex(0x5f8a70), d.sky.horizon, 0.45);
    d.farHaze = Hex(0x9aa6b4);
    d.farHazeHeight = 0.6;
    d.skyline = IkoroduSkyline;
    d.asphalt = Hex(0x5f5a5c);
    d.pavement = Hex(0xb89a78);
    d.roadside = IkoroduRoadside;
    d.frontEdge = IkoroduFrontEdge;
    return d;
}

District ThirdMainland() {
    District d;
    d.sky = {Hex(0x5a4a9a), Hex(0xffa36b), Hex(0xffd0b0), false, false, Hex(0xffb36b)};
    // The base of 1.2 units equals the height of the water strip in ThirdMainlandSkyline, so the
    // lit towers rise from its far shore; the two change together.
    d.towers = {10, 1.4, 3.3, 0.7, 1.3, 1.2, true};
    d.skyline = ThirdMainlandSkyline;
    d.asphalt = Hex(0x57596a);
    d.pavement = Hex(0x9aa3ab);
    // roadside and frontEdge stay null, as the bridge takes the place of the pavement they belong
    // to.
    d.bridge = ThirdMainlandBridge;
    return d;
}

District AllenAvenue() {
    District d;
    d.sky = {Hex(0x5aa0e0), Hex(0xffe2a0), Hex(0xfff3dc), false, false, Hex(0xffe58a)};
    d.towers = City(7, 2.4, 3.6, 1.2, 2.0);
    d.farHaze = Hex(0xb7c9dc);
    d.skyline = AllenAvenueSkyline;
    d.asphalt = Hex(0x5e5a66);
    d.pavement = Hex(0xcdb8a8);
    d.roadside = AllenAvenueRoadside;
    d.frontEdge = AllenAvenueFrontEdge;
    return d;
}

District Magodo() {
    District d;
    d.sky = {Hex(0x141a40), Hex(0x3a3f7a), Hex(0x5a5f9a), true, false, std::nullopt};
    d.ridge = Hex(0x222a4a);
    d.farHaze = Hex(0x2c3360);
    d.farHazeHeight = 0.6;
    d.skyline = MagodoSkyline;
    d.asphalt = Hex(0x3e4058);
    d.pavement = Hex(0x7a7f9a);
    d.roadside = MagodoRoadside;
    d.frontEdge = MagodoFrontEdge;
    return d;
}

}  // namespace

const District& DistrictLook(int d) {
    // The table is built once, on the first call, and lives until the program ends, so the
    // returned reference stays valid. An entry's place is its district number, and
    // DrawComicPicture hands its scene level - 1, so moving an entry would give levels another
    // look.
    static const District districts[8] = {Oshodi(),  LagosIsland(),   VictoriaIsland(), Lekki(),
                                          Ikorodu(), ThirdMainland(), AllenAvenue(),    Magodo()};
    if (d < 0 || d >= 8) throw std::out_of_range("no district " + std::to_string(d));
    return districts[d];
}

}  // namespace artgen
