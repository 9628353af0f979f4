#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "drawings.h"

namespace artgen {
namespace {

// The level view is 16 world units high (y -8 .. 8) and 28.4 wide at 16:9; every layer is a
// little wider than the view plus a unit of margin each side, so its two copies leapfrog unseen.
constexpr double kLayerUnits = 31.875;                     // world units across every layer
constexpr int kMaxLayerTexels = 2044;                      // a 2048 page less the extruded edges
constexpr double kStreetTop = 5.4, kStreetBottom = -8.8;   // world y covered by the street layer
constexpr double kSkyTop = 8.8, kSkyBottom = -8.8;         // world y covered by the sky at y 0
constexpr double kSkyHorizon = 4.0;                        // world y where the sky meets the haze
constexpr double kSkylineHeight = 4.6;                     // world units from the ground line up
constexpr double kFarKerb = 4.95, kNearKerb = -3.55;       // road edges, world y
constexpr double kLaneLines[2] = {-0.2, 2.9};              // between the lanes at -2.0, 1.6, 4.2
constexpr double kPavementGround = -6.35;                  // where roadside things stand, world y
constexpr double kVergeTop = -6.95;                        // front edge of the near pavement, world y

struct SkyLook {
    Rgb top, horizon, cloud;
    bool night, rain;
};
SkyLook Sky(int d) {
    switch (d) {
        case 0:
            return {Hex(0x7cc4f0), Hex(0xffd9a8), kWhite, false, false};
        case 1:
            return {Hex(0x4fa9ec), Hex(0xbfe6ff), kWhite, false, false};
        case 2:
            return {Hex(0x3d9be9), Hex(0xaee0ff), kWhite, false, false};
        case 3:
            return {Hex(0x5bbfe8), Hex(0xd4f4f0), kWhite, false, false};
        case 4:
            return {Hex(0x6d7f96), Hex(0xb8c4cf), Hex(0xdfe3e8), false, true};
        case 5:
            return {Hex(0x5a4a9a), Hex(0xffa36b), Hex(0xffd0b0), false, false};
        case 6:
            return {Hex(0x5aa0e0), Hex(0xffe2a0), Hex(0xfff3dc), false, false};
        default:
            return {Hex(0x141a40), Hex(0x3a3f7a), Hex(0x5a5f9a), true, false};
    }
}

// Draws f at x, and again one tile left and right, so a tile's edges meet without a seam.
void Wrapped(cairo_t* cr, double width, const std::function<void()>& f) {
    for (int k = -1; k <= 1; ++k) {
        cairo_save(cr);
        cairo_translate(cr, k * width, 0);
        f();
        cairo_restore(cr);
    }
}

void Cloud(cairo_t* cr, double x, double y, double s, Rgb c) {
    Shape(
        cr,
        [&] {
            Ellipse(cr, x, y, 60 * s, 26 * s);
            Ellipse(cr, x - 38 * s, y + 6 * s, 34 * s, 20 * s);
            Ellipse(cr, x + 40 * s, y + 4 * s, 38 * s, 22 * s);
            Ellipse(cr, x + 6 * s, y - 18 * s, 34 * s, 26 * s);
        },
        c, 2.2 * s, 0, -6 * s);
}

void Windows(cairo_t* cr, double x, double y, double w, double h, double px, Rgb c, bool lit, uint32_t seed) {
    Dice dice(seed);
    const double ww = 0.22 * px, wh = 0.28 * px, gx = 0.18 * px, gy = 0.22 * px;
    for (double yy = y + gy; yy + wh < y + h - gy * 0.5; yy += wh + gy)
        for (double xx = x + gx; xx + ww < x + w - gx * 0.5; xx += ww + gx) {
            const bool on = lit && dice.Next() % 3 == 0;
            SetRgb(cr, on ? Hex(0xffe58a) : c);
            cairo_rectangle(cr, xx, yy, ww, wh);
            cairo_fill(cr);
        }
}

void Block(cairo_t* cr, double x, double ground, double w, double h, Rgb c, double px, bool lit,
           uint32_t seed, Rgb win = Hex(0x9fd8f5)) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x, ground - h, w, h); }, c, 2.5, -0.1 * px, 0);
    Windows(cr, x, ground - h, w, h, px, win, lit, seed);
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.05 * px, ground - h - 0.1 * px, w + 0.1 * px, 0.1 * px); },
        Dark(c, 0.8), 2);
}

void Palm(cairo_t* cr, double x, double ground, double h, double px) {
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, x - 0.06 * px, ground);
            cairo_curve_to(cr, x - 0.05 * px, ground - h * 0.5, x + 0.15 * px, ground - h * 0.8, x + 0.1 * px,
                           ground - h);
            cairo_line_to(cr, x + 0.2 * px, ground - h);
            cairo_curve_to(cr, x + 0.25 * px, ground - h * 0.8, x + 0.06 * px, ground - h * 0.5,
                           x + 0.08 * px, ground);
            cairo_close_path(cr);
        },
        Hex(0x9a6a3a), 2);
    for (int k = 0; k < 6; ++k) {
        const double a = -M_PI / 2 + (k - 2.5) * 0.55;
        const double tx = x + 0.15 * px, ty = ground - h;
        Shape(
            cr,
            [&] {
                cairo_move_to(cr, tx, ty);
                cairo_curve_to(cr, tx + std::cos(a - 0.3) * 0.5 * px,
                               ty + std::sin(a - 0.3) * 0.5 * px - 0.1 * px, tx + std::cos(a) * 0.9 * px,
                               ty + std::sin(a) * 0.5 * px, tx + std::cos(a) * 1.0 * px,
                               ty + std::sin(a) * 0.45 * px + 0.35 * px);
                cairo_curve_to(cr, tx + std::cos(a) * 0.6 * px, ty + std::sin(a) * 0.4 * px + 0.05 * px,
                               tx + std::cos(a + 0.3) * 0.4 * px, ty + std::sin(a + 0.3) * 0.4 * px, tx, ty);
                cairo_close_path(cr);
            },
            Hex(0x3faa4a), 2);
    }
}

void Tree(cairo_t* cr, double x, double ground, double h, double px, Rgb leaf) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.08 * px, ground - h * 0.5, 0.16 * px, h * 0.5); }, Hex(0x8a5a32),
        2);
    Shape(
        cr,
        [&] {
            Ellipse(cr, x, ground - h * 0.7, h * 0.32, h * 0.28);
            Ellipse(cr, x - h * 0.22, ground - h * 0.55, h * 0.22, h * 0.2);
            Ellipse(cr, x + h * 0.22, ground - h * 0.55, h * 0.22, h * 0.2);
        },
        leaf, 2.2, 0.06 * px, 0.06 * px);
}

void House(cairo_t* cr, double x, double ground, double w, double h, Rgb wall, Rgb roof, double px,
           bool lit) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x, ground - h, w, h); }, wall, 2.2, -0.08 * px, 0);
    Shape(
        cr,
        [&] {
            Poly(cr, {x - 0.15 * px, ground - h, x + w / 2, ground - h - 0.55 * px, x + w + 0.15 * px,
                      ground - h});
        },
        roof, 2.2, 0, 0.08 * px);
    SetRgb(cr, lit ? Hex(0xffe58a) : Hex(0x6fb6dc));
    cairo_rectangle(cr, x + w * 0.15, ground - h * 0.7, w * 0.25, h * 0.3);
    cairo_rectangle(cr, x + w * 0.6, ground - h * 0.7, w * 0.25, h * 0.3);
    cairo_fill(cr);
    SetRgb(cr, Hex(0x6b3f24));
    cairo_rectangle(cr, x + w * 0.42, ground - h * 0.45, w * 0.16, h * 0.45);
    cairo_fill(cr);
}

// Low enough that its board stays whole in the level view, under the top of the screen.
void Billboard(cairo_t* cr, double x, double ground, double px, Rgb c, const char* word) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x + 0.5 * px, ground - 1.7 * px, 0.12 * px, 1.7 * px); }, Hex(0x5d6670),
        2);
    Shape(
        cr, [&] { RoundRect(cr, x, ground - 2.55 * px, 1.6 * px, 0.85 * px, 0.08 * px); }, c, 2.5, 0,
        0.08 * px);
    Text(cr, word, x + 0.8 * px, ground - 1.99 * px, 0.36 * px, kWhite, 2);
}

void Umbrella(cairo_t* cr, double x, double ground, double px, Rgb a, Rgb b) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.04 * px, ground - 1.3 * px, 0.08 * px, 1.3 * px); },
        Hex(0x5d6670), 2);
    for (int k = 0; k < 4; ++k)
        Shape(
            cr,
            [&] {
                cairo_move_to(cr, x, ground - 1.65 * px);
                cairo_line_to(cr, x - 0.8 * px + k * 0.4 * px, ground - 1.2 * px);
                cairo_line_to(cr, x - 0.4 * px + k * 0.4 * px, ground - 1.2 * px);
                cairo_close_path(cr);
            },
            k % 2 ? a : b, 2.2);
    Shape(
        cr, [&] { RoundRect(cr, x - 0.55 * px, ground - 0.6 * px, 1.1 * px, 0.6 * px, 0.05 * px); },
        Hex(0xb07a44), 2.2, 0, -0.06 * px);
    const Rgb fruit[3] = {Hex(0xff8c1a), Hex(0xe23b2e), Hex(0x6fe05a)};
    for (int k = 0; k < 5; ++k)
        Shape(
            cr, [&] { Ellipse(cr, x - 0.4 * px + k * 0.2 * px, ground - 0.68 * px, 0.1 * px, 0.09 * px); },
            fruit[k % 3], 1.5);
}

void Lamp(cairo_t* cr, double x, double ground, double px, bool lit) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.05 * px, ground - 1.9 * px, 0.1 * px, 1.9 * px); }, Hex(0x4a4550),
        2);
    Shape(
        cr, [&] { RoundRect(cr, x - 0.05 * px, ground - 1.95 * px, 0.45 * px, 0.08 * px, 0.03 * px); },
        Hex(0x4a4550), 2);
    Shape(
        cr, [&] { Ellipse(cr, x + 0.38 * px, ground - 1.86 * px, 0.12 * px, 0.07 * px); },
        lit ? Hex(0xffe58a) : Hex(0xe8e4dc), 2);
    if (lit) {
        SetRgb(cr, Hex(0xffe58a), 0.25);
        Ellipse(cr, x + 0.38 * px, ground - 1.7 * px, 0.4 * px, 0.3 * px);
        cairo_fill(cr);
    }
}

void Bin(cairo_t* cr, double x, double ground, double px, Rgb c) {
    Shape(
        cr,
        [&] {
            Poly(cr, {x - 0.22 * px, ground - 0.62 * px, x + 0.22 * px, ground - 0.62 * px, x + 0.18 * px,
                      ground, x - 0.18 * px, ground});
        },
        c, 2.2, 0.05 * px, 0);
    Shape(
        cr, [&] { RoundRect(cr, x - 0.26 * px, ground - 0.7 * px, 0.52 * px, 0.1 * px, 0.04 * px); },
        Dark(c, 0.8), 2);
}

void Sign(cairo_t* cr, double x, double ground, double px, Rgb c, const char* word) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.04 * px, ground - 1.5 * px, 0.08 * px, 1.5 * px); },
        Hex(0x7d858c), 2);
    const double w = std::max(0.9 * px, TextWidth(cr, word, 0.22 * px) + 0.25 * px);
    Shape(
        cr, [&] { RoundRect(cr, x - w / 2, ground - 1.85 * px, w, 0.42 * px, 0.06 * px); }, c, 2.2);
    Text(cr, word, x, ground - 1.56 * px, 0.22 * px, kWhite, 1.5);
}

void Bush(cairo_t* cr, double x, double ground, double px, Rgb c) {
    Shape(
        cr,
        [&] {
            Ellipse(cr, x, ground - 0.3 * px, 0.5 * px, 0.32 * px);
            Ellipse(cr, x - 0.38 * px, ground - 0.2 * px, 0.3 * px, 0.22 * px);
            Ellipse(cr, x + 0.4 * px, ground - 0.22 * px, 0.32 * px, 0.24 * px);
        },
        c, 2.2, 0.06 * px, 0.06 * px);
}

void Puddle(cairo_t* cr, double x, double ground, double px) {
    Shape(
        cr, [&] { Ellipse(cr, x, ground - 0.1 * px, 0.7 * px, 0.12 * px); }, Hex(0x7fa6c6), 2);
    SetRgb(cr, kWhite, 0.6);
    Ellipse(cr, x + 0.2 * px, ground - 0.13 * px, 0.2 * px, 0.03 * px);
    cairo_fill(cr);
}

// A market table under a scalloped, striped awning, its wares piled on top.
void Stall(cairo_t* cr, double x, double ground, double s, Rgb a, Rgb b, int wares) {
    const double w = 1.9 * s;
    for (double px : {x - w / 2 + 0.1 * s, x + w / 2 - 0.1 * s})
        Shape(
            cr, [&] { cairo_rectangle(cr, px - 0.04 * s, ground - 1.8 * s, 0.08 * s, 1.8 * s); }, Hex(0x7a5a3a),
            2);
    Shape(
        cr, [&] { cairo_rectangle(cr, x - w / 2 + 0.15 * s, ground - 0.62 * s, w - 0.3 * s, 0.5 * s); },
        Mix(a, kWhite, 0.45), 2, 0.05 * s, 0);
    Shape(
        cr, [&] { RoundRect(cr, x - w / 2 + 0.05 * s, ground - 0.78 * s, w - 0.1 * s, 0.16 * s, 0.03 * s); },
        Hex(0xb07a44), 2, 0, -0.04 * s);
    const double top = ground - 0.78 * s;
    const Rgb fruit[4] = {Hex(0xe23b2e), Hex(0xff8c1a), Hex(0x6fe05a), Hex(0xffd23a)};
    for (int pile = 0; pile < 3; ++pile) {
        const double cx = x - 0.6 * s + pile * 0.6 * s;
        switch (wares) {
            case 0:  // tomatoes, oranges and peppers in little pyramids
                for (int row = 0; row < 3; ++row)
                    for (int k = 0; k < 3 - row; ++k)
                        Shape(
                            cr,
                            [&] {
                                Ellipse(cr, cx - (2 - row) * 0.08 * s + k * 0.16 * s, top - 0.08 * s - row * 0.13 * s,
                                        0.08 * s, 0.075 * s);
                            },
                            fruit[(pile + row) % 4], 1.3);
                break;
            case 1:  // bolts of ankara cloth
                for (int k = 0; k < 3; ++k)
                    Shape(
                        cr, [&] { RoundRect(cr, cx - 0.24 * s, top - (k + 1) * 0.13 * s, 0.48 * s, 0.13 * s, 0.05 * s); },
                        k % 2 ? a : Mix(b, Hex(0x2f7bd6), 0.5 * pile), 1.3, 0, 0.03 * s);
                break;
            case 2:  // cold drinks in a row
                for (int k = 0; k < 3; ++k)
                    Shape(
                        cr, [&] { RoundRect(cr, cx - 0.22 * s + k * 0.16 * s, top - 0.36 * s, 0.11 * s, 0.36 * s, 0.04 * s); },
                        k % 2 ? Hex(0x2e9e4f) : Hex(0xe23b2e), 1.3, 0.02 * s, 0);
                break;
            default:  // yams
                for (int k = 0; k < 2; ++k)
                    Shape(
                        cr, [&] { Ellipse(cr, cx - 0.1 * s + k * 0.2 * s, top - 0.09 * s - k * 0.06 * s, 0.2 * s, 0.08 * s); },
                        Hex(0x9a6a3a), 1.3, 0, 0.02 * s);
                break;
        }
    }
    const double left = x - w / 2 - 0.12 * s, right = x + w / 2 + 0.12 * s;
    const double atop = ground - 2.15 * s, abot = ground - 1.75 * s;
    const int scallops = 6;
    const double r = (right - left) / scallops / 2;
    auto awning = [&] {
        cairo_move_to(cr, left, atop);
        cairo_line_to(cr, right, atop);
        cairo_line_to(cr, right, abot);
        for (int k = scallops - 1; k >= 0; --k) cairo_arc(cr, left + (2 * k + 1) * r, abot, r, 0, M_PI);
        cairo_close_path(cr);
    };
    Shape(cr, awning, a, 2.2);
    cairo_save(cr);
    awning();
    cairo_clip(cr);
    SetRgb(cr, b);
    for (int k = 0; k < scallops; k += 2) cairo_rectangle(cr, left + 2 * k * r + 2 * r, atop, 2 * r, abot - atop + r);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A bus stop: a roofed shelter with a bench and its name on the roof.
void Shelter(cairo_t* cr, double x, double ground, double s, Rgb c, const char* word) {
    const double w = 2.7 * s, h = 2.1 * s;
    Shape(
        cr, [&] { cairo_rectangle(cr, x - w / 2 + 0.12 * s, ground - h + 0.3 * s, w - 0.24 * s, h - 0.85 * s); },
        Mix(Hex(0x9fd8f5), kWhite, 0.3), 2);
    SetRgb(cr, kWhite, 0.7);
    cairo_set_line_width(cr, 0.06 * s);
    cairo_move_to(cr, x + w * 0.2, ground - h + 0.5 * s);
    cairo_line_to(cr, x + w * 0.05, ground - 0.8 * s);
    cairo_stroke(cr);
    for (double px : {x - w / 2 + 0.08 * s, x + w / 2 - 0.08 * s})
        Shape(
            cr, [&] { cairo_rectangle(cr, px - 0.05 * s, ground - h, 0.1 * s, h); }, Hex(0x5d6670), 2);
    Shape(
        cr, [&] { RoundRect(cr, x - w * 0.35, ground - 0.6 * s, w * 0.7, 0.12 * s, 0.03 * s); }, Hex(0xb07a44), 2);
    for (double px : {x - w * 0.28, x + w * 0.28})
        Shape(
            cr, [&] { cairo_rectangle(cr, px - 0.03 * s, ground - 0.5 * s, 0.06 * s, 0.5 * s); }, Hex(0x5d6670), 1.5);
    Shape(
        cr, [&] { RoundRect(cr, x - w / 2 - 0.15 * s, ground - h - 0.36 * s, w + 0.3 * s, 0.4 * s, 0.06 * s); }, c,
        2.2, 0, 0.06 * s);
    Text(cr, word, x, ground - h - 0.07 * s, 0.26 * s, kWhite, 1.5);
}

// A roadside kiosk with its hatch open and a painted sign on top.
void Kiosk(cairo_t* cr, double x, double ground, double s, Rgb c, const char* word) {
    const double w = 1.5 * s, h = 1.7 * s;
    Shape(
        cr, [&] { cairo_rectangle(cr, x - w / 2, ground - h, w, h); }, c, 2.2, -0.08 * s, 0);
    Shape(
        cr, [&] { cairo_rectangle(cr, x - w / 2 + 0.16 * s, ground - h + 0.32 * s, w - 0.32 * s, 0.62 * s); },
        Hex(0x3a2a30), 2);
    const Rgb sachets[4] = {kYellow, Hex(0xe23b2e), Hex(0x2f7bd6), Hex(0x6fe05a)};
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 5; ++k) {
            SetRgb(cr, sachets[(k + row) % 4]);
            cairo_rectangle(cr, x - w / 2 + 0.24 * s + k * 0.22 * s, ground - h + 0.4 * s + row * 0.26 * s, 0.14 * s,
                            0.18 * s);
        }
    cairo_fill(cr);
    Shape(
        cr, [&] { cairo_rectangle(cr, x - w / 2 - 0.05 * s, ground - h + 0.94 * s, w + 0.1 * s, 0.1 * s); },
        Hex(0xb07a44), 2);
    Shape(
        cr,
        [&] {
            Poly(cr, {x - w / 2 - 0.1 * s, ground - h + 0.32 * s, x + w / 2 + 0.1 * s, ground - h + 0.32 * s,
                      x + w / 2 + 0.25 * s, ground - h + 0.12 * s, x - w / 2 - 0.25 * s, ground - h + 0.12 * s});
        },
        Dark(c, 0.85), 2);
    const double sw = std::max(w + 0.1 * s, TextWidth(cr, word, 0.24 * s) + 0.3 * s);
    Shape(
        cr, [&] { RoundRect(cr, x - sw / 2, ground - h - 0.42 * s, sw, 0.42 * s, 0.06 * s); }, kWhite, 2.2);
    Text(cr, word, x, ground - h - 0.13 * s, 0.24 * s, Dark(c, 0.6), 0);
}

// A vulcanizer's pile of old tyres under a hand-painted board.
void Tyres(cairo_t* cr, double x, double ground, double s) {
    Sign(cr, x + 0.9 * s, ground, s, Hex(0x2a2a30), "VULCANIZER");
    for (int k = 0; k < 4; ++k)
        Shape(
            cr, [&] { Ellipse(cr, x - 0.2 * s + (k == 3) * 0.25 * s, ground - 0.14 * s - k * 0.24 * s, 0.42 * s, 0.13 * s); },
            Hex(0x2d2a2e), 2, 0, 0.03 * s);
    Shape(
        cr, [&] { Ellipse(cr, x + 0.7 * s, ground - 0.4 * s, 0.4 * s, 0.4 * s); }, Hex(0x2d2a2e), 2);
    Shape(
        cr, [&] { Ellipse(cr, x + 0.7 * s, ground - 0.4 * s, 0.2 * s, 0.2 * s); }, Hex(0x9aa3ab), 1.5);
}

// A low concrete planter with flowers.
void Planter(cairo_t* cr, double x, double ground, double s, Rgb flower) {
    Bush(cr, x, ground - 0.3 * s, s * 0.8, Hex(0x3f9a4a));
    const Rgb petals[2] = {flower, kWhite};
    for (int k = 0; k < 5; ++k) {
        SetRgb(cr, petals[k % 2]);
        Ellipse(cr, x - 0.4 * s + k * 0.2 * s, ground - 0.55 * s - (k % 2) * 0.1 * s, 0.06 * s, 0.06 * s);
        cairo_fill(cr);
    }
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.6 * s, ground - 0.35 * s, 1.2 * s, 0.35 * s); }, Hex(0xd8d4cc), 2,
        0.05 * s, 0);
}

// A fishing canoe on the water, its fisherman poling.
void Canoe(cairo_t* cr, double x, double water, double s) {
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 0.06 * s);
    cairo_move_to(cr, x + 0.3 * s, water - 1.5 * s);
    cairo_line_to(cr, x + 0.7 * s, water + 0.3 * s);
    cairo_stroke(cr);
    Shape(
        cr, [&] { Ellipse(cr, x + 0.2 * s, water - 1.05 * s, 0.13 * s, 0.14 * s); }, Hex(0x6b3f24), 1.5);
    Shape(
        cr, [&] { RoundRect(cr, x + 0.06 * s, water - 0.92 * s, 0.3 * s, 0.6 * s, 0.08 * s); }, Hex(0xe0408a), 1.5);
    Shape(
        cr, [&] { Poly(cr, {x - 0.3 * s, water - 1.17 * s, x + 0.7 * s, water - 1.17 * s, x + 0.2 * s, water - 1.35 * s}); },
        Hex(0xe8c46a), 1.5);
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, x - 1.1 * s, water - 0.4 * s);
            cairo_curve_to(cr, x - 0.6 * s, water + 0.05 * s, x + 0.6 * s, water + 0.05 * s, x + 1.1 * s, water - 0.4 * s);
            cairo_close_path(cr);
        },
        Hex(0x8a5a32), 2, 0, -0.05 * s);
}

// A house on stilts over the lagoon, as fishermen build them.
void StiltHouse(cairo_t* cr, double x, double water, double s) {
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 0.08 * s);
    for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, x - 0.8 * s + k * 0.53 * s, water - 0.9 * s);
        cairo_line_to(cr, x - 0.8 * s + k * 0.53 * s, water + 0.2 * s);
    }
    cairo_stroke(cr);
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 1.0 * s, water - 0.98 * s, 2.0 * s, 0.12 * s); }, Hex(0x8a5a32), 2);
    House(cr, x - 0.8 * s, water - 0.98 * s, 1.6 * s, 0.9 * s, Hex(0xc8a070), Hex(0x9aa3ab), s, false);
}

// Roadside life below the near kerb, different in every district: stalls, stops and kiosks
// on the pavement (eight spots to a tile, 4 units apart), then the district's front edge.
void Roadside(cairo_t* cr, int d, double w, double px, const std::function<double(double)>& Y) {
    const double s = 1.1 * px, g = Y(kPavementGround);
    for (int k = 0; k < 8; ++k) {
        const double x = (k + 0.5) * w / 8;
        Wrapped(cr, w, [&] {
            switch (d) {
                case 0: {  // Oshodi: bus stops, stalls and hawkers' umbrellas
                    const int slot = k % 4;
                    if (slot == 0) Shelter(cr, x, g, s, k ? Hex(0xe23b2e) : Hex(0x2f7bd6), "BUS STOP");
                    if (slot == 1) Stall(cr, x, g, s, Hex(0xe23b2e), kYellow, k % 3);
                    if (slot == 2) {
                        Umbrella(cr, x - 0.5 * s, g, s, Hex(0x2e9e4f), kYellow);
                        Bin(cr, x + 1.0 * s, g, s, Hex(0x2e9e4f));
                    }
                    if (slot == 3) Kiosk(cr, x, g, s, Hex(0xf07a22), k == 3 ? "RECHARGE" : "PURE WATER");
                    break;
                }
                case 1: {  // Lagos Island: the market spills onto the pavement
                    const Rgb awnings[4] = {Hex(0xe0408a), Hex(0x2f7bd6), Hex(0xf07a22), Hex(0x2e9e4f)};
                    if (k == 2 || k == 6)
                        Umbrella(cr, x, g, s, awnings[k % 4], kWhite);
                    else if (k == 5)
                        Kiosk(cr, x, g, s, Hex(0x2f7bd6), "PROVISIONS");
                    else
                        Stall(cr, x, g, s, awnings[k % 4], kWhite, k % 4 == 3 ? 3 : k % 2);
                    break;
                }
                case 2:  // Victoria Island: palms, lamps and a cafe on a tidy promenade
                    if (k % 2 == 0)
                        Palm(cr, x, g, 2.2 * px, px);
                    else if (k == 3)
                        Kiosk(cr, x, g, s, Hex(0x2e9ec0), "CAFE");
                    else {
                        Lamp(cr, x - 0.6 * s, g, s, false);
                        Planter(cr, x + 0.9 * s, g, s, Hex(0xe0408a));
                    }
                    break;
                case 3:  // Lekki: palms and beach umbrellas by the sand
                    if (k % 2 == 0)
                        Palm(cr, x, g, 2.25 * px, px);
                    else if (k == 3)
                        Kiosk(cr, x, g, s, Hex(0x3faa4a), "COCONUT");
                    else if (k == 5)
                        Sign(cr, x, g, s, Hex(0x3c6fb0), "BEACH");
                    else
                        Umbrella(cr, x, g, s, k == 1 ? Hex(0x2e9ec0) : Hex(0xe0408a), kWhite);
                    break;
                case 4:  // Ikorodu: trees, a vulcanizer, bushes and a yam seller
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
                    break;
                case 5:  // 3rd Mainland: the bridge has no pavement, only its rail over the lagoon
                    break;
                case 6:  // Allen Avenue: shops' kiosks, suya, bus stop and street lamps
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
                    break;
                default:  // Magodo at night: hedges, trees and lit lamps of the estate
                    if (k % 2 == 0)
                        Lamp(cr, x, g, s, true);
                    else if (k % 4 == 1)
                        Tree(cr, x, g, 2.5 * px, px, Hex(0x2f6a4a));
                    else {
                        Bush(cr, x - 0.4 * s, g, s, Hex(0x2f6a4a));
                        Bush(cr, x + 0.6 * s, g, s * 0.8, Hex(0x3a7a55));
                    }
                    break;
            }
        });
    }
}

// The district's edge in front of the pavement, from kVergeTop down past the bottom of the view.
void FrontEdge(cairo_t* cr, int d, double w, double h, double px, const std::function<double(double)>& Y) {
    const double top = Y(kVergeTop);
    auto band = [&](double y0, double y1, Rgb c) {
        SetRgb(cr, c);
        cairo_rectangle(cr, 0, y0, w, y1 - y0);
        cairo_fill(cr);
    };
    // An open drain with a slab laid across it every few units.
    auto drain = [&](double y0, double depth, Rgb water) {
        band(y0, y0 + 0.12 * px, Hex(0xb9b4aa));
        band(y0 + 0.12 * px, y0 + depth - 0.1 * px, water);
        band(y0 + depth - 0.1 * px, y0 + depth, Hex(0x9a958c));
        SetRgb(cr, kWhite, 0.35);
        for (int k = 0; k < 16; ++k) cairo_rectangle(cr, (k + 0.3) * w / 16, y0 + depth * 0.45, 0.5 * px, 0.04 * px);
        cairo_fill(cr);
        for (int k = 0; k < 8; ++k)
            Shape(
                cr, [&] { cairo_rectangle(cr, (k + 0.75) * w / 8, y0 - 0.02 * px, 0.9 * px, depth + 0.04 * px); },
                Hex(0xc8c2b6), 2, 0, -0.06 * px);
        SetRgb(cr, kInk);
        cairo_rectangle(cr, 0, y0, w, 2);
        cairo_fill(cr);
    };
    // Grass with tufts, the same few tufts in every eighth of the tile.
    auto grass = [&](double y0, double y1, Rgb c) {
        band(y0, y1, c);
        SetRgb(cr, Dark(c, 0.8));
        cairo_set_line_width(cr, 2.5);
        Dice tufts(40 + d);
        for (int k = 0; k < 48; ++k) {
            const double x = (k + tufts.Uniform(0.1, 0.9)) * w / 48, y = tufts.Uniform(y0 + 0.3 * px, y1);
            Wrapped(cr, w, [&] {
                for (int b = -1; b <= 1; ++b) {
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x + b * 0.12 * px, y - 0.22 * px);
                }
            });
        }
        cairo_stroke(cr);
    };
    auto railing = [&](double ground, Rgb a, Rgb b) {
        const double hgt = 0.85 * px;
        for (int k = 0; k < 32; ++k)
            Shape(
                cr, [&] { cairo_rectangle(cr, (k + 0.5) * w / 32 - 0.05 * px, ground - hgt, 0.1 * px, hgt); },
                k % 2 ? b : a, 2);
        for (double yy : {ground - hgt, ground - hgt * 0.5})
            Shape(
                cr, [&] { cairo_rectangle(cr, -10, yy - 0.05 * px, w + 20, 0.1 * px); }, a, 2);
    };
    auto flowers = [&](double y0, double y1, Rgb c) {
        Dice f(70 + d);
        for (int k = 0; k < 40; ++k) {
            const double x = (k + f.Uniform(0.1, 0.9)) * w / 40, y = f.Uniform(y0, y1);
            Wrapped(cr, w, [&] {
                SetRgb(cr, k % 3 ? c : kWhite);
                Ellipse(cr, x, y, 0.07 * px, 0.06 * px);
                cairo_fill(cr);
            });
        }
    };
    switch (d) {
        case 0:  // Oshodi: the painted pedestrian railing, an open drain and a dusty verge
            drain(top + 0.6 * px, 0.6 * px, Hex(0x4f6a5a));
            band(top + 1.2 * px, h, Hex(0xb89a78));
            railing(top + 0.62 * px, kYellow, kInk);
            break;
        case 1:  // Lagos Island: a drain, then laterite with basins of goods for sale
            band(top, h, Hex(0xc0784a));
            for (int k = 0; k < 8; ++k) {
                const double x = (k + 0.25) * w / 8;
                const Rgb goods[3] = {Hex(0xe23b2e), Hex(0xffd23a), Hex(0x6fe05a)};
                Wrapped(cr, w, [&] {
                    Shape(
                        cr, [&] { Ellipse(cr, x, top + 0.55 * px, 0.6 * px, 0.22 * px); }, Hex(0xd0c090), 2);
                    for (int b = 0; b < 5; ++b)
                        Shape(
                            cr, [&] { Ellipse(cr, x - 0.4 * px + b * 0.2 * px, top + 0.45 * px, 0.11 * px, 0.1 * px); },
                            goods[(k + b) % 3], 1.3);
                });
            }
            break;
        case 2:  // Victoria Island: a white railing before a trim lawn with flowers
            grass(top + 0.1 * px, h, Hex(0x5cbf4a));
            flowers(top + 0.5 * px, h, Hex(0xe0408a));
            railing(top + 0.6 * px, kWhite, kWhite);
            break;
        case 3: {  // Lekki: sand running down to the surf
            band(top, h, Hex(0xf2dca0));
            const double sea = top + 0.45 * px;
            band(sea, h, Hex(0x3fb0d0));
            SetRgb(cr, kWhite, 0.9);
            const int foam = 32;
            cairo_move_to(cr, 0, sea + 0.1 * px);
            for (int k = 0; k < foam; ++k)
                cairo_arc_negative(cr, (k + 0.5) * w / foam, sea + 0.1 * px, w / foam / 2, M_PI, 0);
            cairo_line_to(cr, w, sea - 0.05 * px);
            cairo_line_to(cr, 0, sea - 0.05 * px);
            cairo_close_path(cr);
            cairo_fill(cr);
            SetRgb(cr, kWhite, 0.5);
            for (int k = 0; k < 12; ++k)
                cairo_rectangle(cr, (k + 0.2 + (k % 3) * 0.2) * w / 12, sea + (0.35 + (k % 3) * 0.25) * px, 0.9 * px, 0.05 * px);
            cairo_fill(cr);
            Dice shells(33);
            for (int k = 0; k < 20; ++k) {
                const double x = (k + shells.Uniform(0.1, 0.9)) * w / 20,
                             y = shells.Uniform(top + 0.1 * px, sea - 0.12 * px);
                Wrapped(cr, w, [&] {
                    SetRgb(cr, Hex(0xd8b880));
                    Ellipse(cr, x, y, 0.08 * px, 0.04 * px);
                    cairo_fill(cr);
                });
            }
            break;
        }
        case 4:  // Ikorodu: red earth with grass and puddles
            band(top, h, Hex(0xb8643a));
            grass(top + 0.7 * px, h, Hex(0x6aaa48));
            for (int k = 0; k < 4; ++k)
                Puddle(cr, (k + 0.6) * w / 4, top + 0.55 * px, px);
            break;
        case 5:
            break;
        case 6:  // Allen Avenue: planters along a tiled walk, then the drain
            band(top, h, Hex(0xb8a898));
            SetRgb(cr, Dark(Hex(0xb8a898), 0.85));
            cairo_set_line_width(cr, 2);
            for (int k = 0; k < 48; ++k) {
                cairo_move_to(cr, (k + 0.5) * w / 48, top + 0.6 * px);
                cairo_line_to(cr, (k + 0.5) * w / 48, h);
            }
            cairo_stroke(cr);
            drain(top + 0.7 * px, 0.5 * px, Hex(0x4f5a6a));
            for (int k = 0; k < 8; ++k)
                Wrapped(cr, w, [&] { Planter(cr, (k + 0.25) * w / 8, top + 0.5 * px, px, Hex(0xffc62e)); });
            break;
        default:  // Magodo: a clipped hedge before the lawns
            grass(top, h, Hex(0x2f5a40));
            for (int k = 0; k < 16; ++k)
                Wrapped(cr, w, [&] { Bush(cr, (k + 0.5) * w / 16, top + 0.55 * px, px * 1.1, Hex(0x2f6a4a)); });
            break;
    }
}

// Far towers behind a district's skyline, hazy with distance, so the taller view shows a city
// against the sky; the tallest reach past the top of the view.
void BackRow(cairo_t* cr, int d, double width, double ground, double px) {
    const SkyLook sky = Sky(d);
    const Rgb haze = sky.night ? Hex(0x262c58) : Mix(Hex(0x8a9ab8), sky.horizon, 0.4);
    if (d == 4 || d == 7) {  // Ikorodu and Magodo: a far ridge with a radio mast
        const Rgb ridge = d == 4 ? Mix(Hex(0x5f8a70), sky.horizon, 0.45) : Hex(0x222a4a);
        Wrapped(cr, width, [&] {
            Shape(
                cr,
                [&] {
                    cairo_move_to(cr, -width / 4, ground + 10);
                    for (int k = -4; k <= 36; ++k)
                        cairo_line_to(cr, k * width / 32,
                                      ground - (2.0 + 0.35 * std::sin(k * 2 * M_PI / 16) + 0.2 * std::cos(k * 2 * M_PI * 3 / 32)) * px);
                    cairo_line_to(cr, width * 5 / 4, ground + 10);
                    cairo_close_path(cr);
                },
                ridge, 0);
            const double mx = width * 0.62, mt = ground - 3.3 * px;
            SetRgb(cr, Dark(ridge, 0.7));
            cairo_set_line_width(cr, 0.08 * px);
            cairo_move_to(cr, mx - 0.3 * px, ground - 2.6 * px);
            cairo_line_to(cr, mx, mt);
            cairo_line_to(cr, mx + 0.3 * px, ground - 2.6 * px);
            for (double t = 0.2; t < 0.95; t += 0.15) {
                cairo_move_to(cr, mx - 0.3 * px * (1 - t), ground - 2.6 * px + (mt - ground + 2.6 * px) * t);
                cairo_line_to(cr, mx + 0.3 * px * (1 - t), ground - 2.6 * px + (mt - ground + 2.6 * px) * t);
            }
            cairo_stroke(cr);
            SetRgb(cr, Hex(0xff4a3a));
            Ellipse(cr, mx, mt, 0.09 * px, 0.09 * px);
            cairo_fill(cr);
        });
        return;
    }
    struct Row {
        int count;
        double minH, maxH, minW, maxW, base;  // world units; base lifts the row (the lagoon's far shore)
    };
    const Row rows[8] = {{7, 2.4, 3.8, 1.0, 1.8, 0}, {9, 2.8, 4.4, 0.9, 1.6, 0}, {9, 3.0, 4.4, 0.9, 1.5, 0},
                         {5, 2.3, 3.6, 0.9, 1.4, 0}, {0, 0, 0, 0, 0, 0},         {10, 1.4, 3.3, 0.7, 1.3, 1.2},
                         {7, 2.4, 3.6, 1.2, 2.0, 0}, {0, 0, 0, 0, 0, 0}};
    const Row& row = rows[d];
    Dice dice(300 + d);
    for (int k = 0; k < row.count; ++k) {
        const double x = (k + dice.Uniform(0, 0.5)) * width / row.count;
        const double w = dice.Uniform(row.minW, row.maxW) * px, h = dice.Uniform(row.minH, row.maxH) * px;
        const bool mast = k % 3 == 1;
        const double foot = ground - row.base * px;
        Wrapped(cr, width, [&] {
            SetRgb(cr, haze);
            cairo_rectangle(cr, x, foot - h, w, h);
            cairo_fill(cr);
            if (mast) {
                cairo_set_line_width(cr, 0.06 * px);
                cairo_move_to(cr, x + w / 2, foot - h);
                cairo_line_to(cr, x + w / 2, foot - h - 0.6 * px);
                cairo_stroke(cr);
            }
            SetRgb(cr, Dark(haze, 0.88));
            cairo_rectangle(cr, x + w * 0.72, foot - h, w * 0.28, h);
            cairo_fill(cr);
            SetRgb(cr, Mix(haze, kWhite, 0.3));
            cairo_rectangle(cr, x - 0.04 * px, foot - h - 0.08 * px, w + 0.08 * px, 0.08 * px);
            cairo_fill(cr);
            Windows(cr, x, foot - h, w * 0.72, h, px * 0.8, Mix(haze, kWhite, 0.22), sky.night || d == 5,
                    static_cast<uint32_t>(k + 600));
        });
    }
}

// The level's sky: the district's sky down to the horizon, and its haze colour below it, where
// only the gaps between far buildings let it show.
void LevelSky(cairo_t* cr, int d, double w, double h, double px) {
    const SkyLook s = Sky(d);
    SetRgb(cr, s.horizon);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    DrawSky(cr, d, w, (kSkyTop - kSkyHorizon) * px, px);
}

}  // namespace

void DrawSky(cairo_t* cr, int d, double w, double h, double px) {
    const SkyLook s = Sky(d);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, s.top.r, s.top.g, s.top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, s.horizon.r, s.horizon.g, s.horizon.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Dice dice(101 + d);
    if (s.night) {
        for (int k = 0; k < 60; ++k) {
            const double x = dice.Uniform(0, w), y = dice.Uniform(0, h * 0.7),
                         r = dice.Uniform(0.6, 1.8) * px / 45;
            Wrapped(cr, w, [&] {
                SetRgb(cr, kWhite, 0.9);
                Ellipse(cr, x, y, r, r);
                cairo_fill(cr);
            });
        }
        Wrapped(cr, w, [&] {
            Shape(
                cr, [&] { Ellipse(cr, w * 0.7, h * 0.22, 0.9 * px, 0.9 * px); }, Hex(0xfff3c4), 2);
            SetRgb(cr, Hex(0xe8dca8));
            Ellipse(cr, w * 0.7 + 0.25 * px, h * 0.22 - 0.2 * px, 0.2 * px, 0.2 * px);
            cairo_fill(cr);
        });
    } else if (d != 4) {
        Wrapped(cr, w, [&] {
            Shape(
                cr, [&] { Ellipse(cr, w * 0.18, h * 0.2, 1.0 * px, 1.0 * px); },
                d == 5 ? Hex(0xffb36b) : Hex(0xffe58a), 0);
        });
    }
    const int clouds = s.rain ? 9 : 6;
    for (int k = 0; k < clouds; ++k) {
        const double x = (k + dice.Uniform(0.1, 0.9)) * w / clouds, y = dice.Uniform(0.1, 0.55) * h;
        const double sc = dice.Uniform(0.7, 1.3) * px / 45 * (s.rain ? 1.4 : 1.0);
        Wrapped(cr, w, [&] { Cloud(cr, x, y, sc, s.cloud); });
    }
    if (s.rain) {
        SetRgb(cr, kWhite, 0.35);
        cairo_set_line_width(cr, 1.2 * px / 45);
        for (int k = 0; k < 140; ++k) {
            const double x = dice.Uniform(0, w), y = dice.Uniform(0, h);
            Wrapped(cr, w, [&] {
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x - 4 * px / 45, y + 14 * px / 45);
            });
        }
        cairo_stroke(cr);
    }
}

void DrawSkyline(cairo_t* cr, int d, double width, double ground, double px) {
    Dice dice(7 + d * 31);
    auto spread = [&](int count, const std::function<void(double, int)>& draw) {
        for (int k = 0; k < count; ++k) {
            const double x = (k + dice.Uniform(0.0, 0.5)) * width / count;
            Wrapped(cr, width, [&] { draw(x, k); });
        }
    };
    // A hazy row of far buildings closes the gaps between the near ones.
    if (d != 5) {
        const Rgb haze = d == 7 ? Hex(0x2c3360) : d == 4 ? Hex(0x9aa6b4) : Hex(0xb7c9dc);
        double x = 0;
        Dice far(900 + d);
        while (x < width) {
            const double w = far.Uniform(0.8, 1.6) * px,
                         h = far.Uniform(1.2, 2.6) * px * (d == 4 || d == 7 ? 0.6 : 1);
            const double x0 = x;
            Wrapped(cr, width, [&] {
                SetRgb(cr, haze);
                cairo_rectangle(cr, x0, ground - h, std::min(w, width - x0) + 1, h);
                cairo_fill(cr);
                SetRgb(cr, Mix(haze, kWhite, 0.35));
                for (double wy = ground - h + 0.25 * px; wy < ground - 0.3 * px; wy += 0.45 * px)
                    for (double wx = x0 + 0.2 * px; wx < x0 + w - 0.25 * px && wx < width; wx += 0.4 * px)
                        cairo_rectangle(cr, wx, wy, 0.18 * px, 0.22 * px);
                cairo_fill(cr);
            });
            x += w;
        }
    }
    switch (d) {
        case 0:  // Oshodi: busy blocks, billboards and the footbridge over the expressway
            spread(9, [&](double x, int k) {
                Block(cr, x, ground, (1.4 + (k % 3) * 0.4) * px, (1.6 + (k * 7 % 5) * 0.35) * px,
                      k % 2 ? Hex(0xe8b06a) : Hex(0xd98a6a), px, false, k);
            });
            spread(3, [&](double x, int k) {
                Billboard(cr, x + 0.6 * px, ground, px, k % 2 ? Hex(0xe23b2e) : Hex(0x2f7bd6),
                          k % 2 ? "OKADA" : "EKO");
            });
            Wrapped(cr, width, [&] {
                Shape(
                    cr, [&] { cairo_rectangle(cr, width * 0.55, ground - 1.9 * px, 4.5 * px, 0.3 * px); },
                    Hex(0x9aa3ab), 2.5, 0, 0.1 * px);
                for (int k = 0; k < 2; ++k)
                    Shape(
                        cr,
                        [&] {
                            cairo_rectangle(cr, width * 0.55 + (0.3 + k * 3.7) * px, ground - 1.6 * px,
                                            0.2 * px, 1.6 * px);
                        },
                        Hex(0x7d858c), 2);
            });
            break;
        case 1:  // Lagos Island: old balconied houses, a green dome and towers behind
            spread(5, [&](double x, int k) {
                Block(cr, x + 0.4 * px, ground - 0.6 * px, 1.3 * px, (2.2 + (k % 3) * 0.45) * px,
                      Hex(0xa9c4d8), px, false, k + 40);
            });
            Wrapped(cr, width, [&] {
                const double x = width * 0.3;
                Shape(
                    cr, [&] { cairo_rectangle(cr, x, ground - 1.6 * px, 2.0 * px, 1.6 * px); }, Hex(0xf1e6c8),
                    2.5);
                Shape(
                    cr, [&] { cairo_arc(cr, x + 1.0 * px, ground - 1.6 * px, 0.8 * px, M_PI, 2 * M_PI); },
                    Hex(0x2e9e4f), 2.5, 0, 0.1 * px);
                Shape(
                    cr, [&] { cairo_rectangle(cr, x + 2.2 * px, ground - 3.0 * px, 0.35 * px, 3.0 * px); },
                    Hex(0xf1e6c8), 2.5);
                Shape(
                    cr,
                    [&] {
                        Poly(cr, {x + 2.15 * px, ground - 3.0 * px, x + 2.375 * px, ground - 3.5 * px,
                                  x + 2.6 * px, ground - 3.0 * px});
                    },
                    Hex(0x2e9e4f), 2);
            });
            spread(8, [&](double x, int k) {
                const Rgb walls[3] = {Hex(0xf2a65a), Hex(0xe8d36a), Hex(0xd97b7b)};
                House(cr, x, ground, 1.2 * px, (1.1 + (k % 2) * 0.3) * px, walls[k % 3], Hex(0x8a4a32), px,
                      false);
            });
            break;
        case 2:  // Victoria Island: glass towers and palms
            spread(7, [&](double x, int k) {
                Block(cr, x, ground, (1.2 + (k % 2) * 0.5) * px, (2.6 + (k * 5 % 4) * 0.4) * px,
                      k % 2 ? Hex(0x5fb8d8) : Hex(0x7fc8c0), px, false, k + 80, Hex(0xd8f4ff));
            });
            spread(6, [&](double x, int) { Palm(cr, x, ground, 1.6 * px, px); });
            break;
        case 3:  // Lekki: new estates behind palms, the sea glinting
            Wrapped(cr, width, [&] {
                SetRgb(cr, Hex(0x58c0d8));
                cairo_rectangle(cr, 0, ground - 0.6 * px, width, 0.6 * px);
                cairo_fill(cr);
            });
            spread(7, [&](double x, int k) {
                House(cr, x, ground, 1.6 * px, 1.2 * px, k % 2 ? Hex(0xfff1dc) : Hex(0xe8e0f0), Hex(0x3c6fb0),
                      px, false);
            });
            spread(8, [&](double x, int) { Palm(cr, x + 0.8 * px, ground, 1.9 * px, px); });
            break;
        case 4:  // Ikorodu: hills, trees and zinc roofs
            Wrapped(cr, width, [&] {
                Shape(
                    cr,
                    [&] {
                        // One hill past each end, so the outline's ends lie outside the tile.
                        cairo_move_to(cr, -width / 8, ground + 10);
                        for (int k = -1; k <= 9; ++k)
                            cairo_line_to(cr, k * width / 8, ground - (1.6 + 0.5 * std::sin(k * 2 * M_PI * 3 / 8)) * px);
                        cairo_line_to(cr, width * 9 / 8, ground + 10);
                        cairo_close_path(cr);
                    },
                    Hex(0x6f9a6a), 2.5);
            });
            spread(6, [&](double x, int) { Tree(cr, x + 0.5 * px, ground, 1.8 * px, px, Hex(0x3f8a4a)); });
            spread(9, [&](double x, int k) {
                House(cr, x, ground, 1.1 * px, 0.9 * px, k % 2 ? Hex(0xd9c2a0) : Hex(0xc8a080), Hex(0x9aa3ab),
                      px, false);
            });
            break;
        case 5:  // 3rd Mainland: the lagoon, a far city and stilt houses
            Wrapped(cr, width, [&] {
                SetRgb(cr, Hex(0x4a6aa0));
                cairo_rectangle(cr, 0, ground - 1.2 * px, width, 1.2 * px);
                cairo_fill(cr);
            });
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
            break;
        case 6:  // Allen Avenue: shop fronts and banks with bright signs
            spread(8, [&](double x, int k) {
                const Rgb c[4] = {Hex(0xf2a65a), Hex(0x8ac26a), Hex(0xe06a8a), Hex(0x6a9ae0)};
                Block(cr, x, ground, 1.6 * px, (1.8 + (k % 3) * 0.5) * px, c[k % 4], px, false, k + 120);
                Shape(
                    cr,
                    [&] { RoundRect(cr, x + 0.15 * px, ground - 1.1 * px, 1.3 * px, 0.35 * px, 0.05 * px); },
                    k % 2 ? kYellow : kWhite, 2);
            });
            spread(2, [&](double x, int k) {
                Billboard(cr, x + 1.0 * px, ground, px, k ? Hex(0x6a2fa0) : Hex(0xe23b2e),
                          k ? "RACE!" : "SHOP");
            });
            break;
        default:  // Magodo at night: villas, gates and trees
            Wrapped(cr, width, [&] {
                Shape(
                    cr,
                    [&] {
                        cairo_move_to(cr, -width / 6, ground + 10);
                        for (int k = -1; k <= 7; ++k)
                            cairo_line_to(cr, k * width / 6, ground - (1.4 + 0.4 * std::cos(k * 2 * M_PI * 2 / 6)) * px);
                        cairo_line_to(cr, width * 7 / 6, ground + 10);
                        cairo_close_path(cr);
                    },
                    Hex(0x2a3a5a), 2.5);
            });
            spread(6, [&](double x, int k) {
                House(cr, x, ground, 1.8 * px, 1.3 * px, k % 2 ? Hex(0xc8c0e0) : Hex(0xb0b8d8), Hex(0x8a3a3a),
                      px, true);
            });
            spread(7, [&](double x, int) { Tree(cr, x + 1.0 * px, ground, 1.6 * px, px, Hex(0x2f6a4a)); });
            break;
    }
}

Image DrawBackdrop(const PictureEntry& pic, const Catalogue& cat) {
    int d = 0;
    for (size_t k = 0; k < cat.districts.size(); ++k)
        if (pic.name.find("/" + cat.districts[k] + "/") != std::string::npos) d = static_cast<int>(k);
    const std::string layer = pic.name.substr(pic.name.rfind('/') + 1);
    const double px = pic.ppu;
    const int w = static_cast<int>(std::lround(kLayerUnits * px));
    if (w > kMaxLayerTexels)
        throw std::runtime_error(pic.name + " would be " + std::to_string(w) + " texels wide: lower its ppu");
    if (layer == "sky") {
        // Soft, at a coarse density and magnified on screen; the pivot is its centre.
        const int h = static_cast<int>(std::ceil((kSkyTop - kSkyBottom) * px));
        Canvas canvas(w, h);
        LevelSky(canvas.cr(), d, w, h, px);
        return canvas.Finish(w / 2.0, h / 2.0, px);
    }
    if (layer == "skyline") {
        const int h = static_cast<int>(std::ceil(kSkylineHeight * px));
        Canvas canvas(w, h);
        BackRow(canvas.cr(), d, w, h - 2, px);
        DrawSkyline(canvas.cr(), d, w, h - 2, px);
        return canvas.Finish(w / 2.0, h, px);  // pivot on the ground line
    }
    // Street: the three-lane road, its kerbs and pavements, and the roadside in front; at (0, 0).
    const int h = static_cast<int>(std::ceil((kStreetTop - kStreetBottom) * px));
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    auto Y = [&](double worldY) { return (kStreetTop - worldY) * px; };
    const double u = px / 90;  // road markings keep the sizes they were first painted at, 90 texels a unit
    const Rgb asphalt[8] = {Hex(0x5d5963), Hex(0x625e68), Hex(0x5a5766), Hex(0x66626a),
                            Hex(0x5f5a5c), Hex(0x57596a), Hex(0x5e5a66), Hex(0x3e4058)};
    const Rgb pavement[8] = {Hex(0xc9b89a), Hex(0xd6c2a0), Hex(0xd8d4cc), Hex(0xe0d4b8),
                             Hex(0xb89a78), Hex(0x9aa3ab), Hex(0xcdb8a8), Hex(0x7a7f9a)};
    // Far pavement, then the road, then the near pavement.
    SetRgb(cr, pavement[d]);
    cairo_rectangle(cr, 0, 0, w, Y(kFarKerb));
    cairo_fill(cr);
    SetRgb(cr, asphalt[d]);
    cairo_rectangle(cr, 0, Y(kFarKerb), w, Y(kNearKerb) - Y(kFarKerb));
    cairo_fill(cr);
    // One shade band across the far half of the road reads as distance.
    SetRgb(cr, Dark(asphalt[d], 0.9));
    cairo_rectangle(cr, 0, Y(kFarKerb), w, Y(kLaneLines[1]) - Y(kFarKerb));
    cairo_fill(cr);
    SetRgb(cr, pavement[d]);
    cairo_rectangle(cr, 0, Y(kNearKerb), w, h - Y(kNearKerb));
    cairo_fill(cr);
    // Patches and cracks in the asphalt, scattered and wrapped.
    Dice dice(500 + d);
    for (int k = 0; k < 36; ++k) {
        const double x = dice.Uniform(0, w), y = dice.Uniform(Y(kFarKerb) + 30 * u, Y(kNearKerb) - 30 * u);
        const double rx = dice.Uniform(30, 90) * u, ry = rx * dice.Uniform(0.15, 0.3);
        Wrapped(cr, w, [&] {
            SetRgb(cr, Dark(asphalt[d], 0.85));
            Ellipse(cr, x, y, rx, ry);
            cairo_fill(cr);
        });
    }
    // Lane dashes: twelve to a tile so the pattern meets itself.
    const double dash = w / 24.0;
    for (double lane : kLaneLines) {
        const double hgt = (lane > 2 ? 9 : 12) * u;
        for (int k = 0; k < 12; ++k) {
            SetRgb(cr, kWhite, 0.9);
            cairo_rectangle(cr, k * 2 * dash + dash * 0.25, Y(lane) - hgt / 2, dash, hgt);
            cairo_fill(cr);
        }
    }
    // Edge lines and striped kerbs (black and yellow, as painted in Lagos).
    SetRgb(cr, kYellow);
    cairo_rectangle(cr, 0, Y(kFarKerb - 0.12), w, 6 * u);
    cairo_rectangle(cr, 0, Y(kNearKerb + 0.12) - 8 * u, w, 8 * u);
    cairo_fill(cr);
    // Patterns start half a step in, so the tile's edge falls inside a stripe, not on a boundary.
    constexpr int kStripes = 44;
    const double stripe = w / static_cast<double>(kStripes);
    for (int k = 0; k <= kStripes; ++k) {
        SetRgb(cr, k % 2 ? kInk : kYellow);
        cairo_rectangle(cr, (k - 0.5) * stripe, Y(kFarKerb) - 10 * u, stripe, 10 * u);
        cairo_rectangle(cr, (k - 0.5) * stripe, Y(kNearKerb), stripe, 20 * u);
        cairo_fill(cr);
    }
    SetRgb(cr, kInk);
    cairo_rectangle(cr, 0, Y(kNearKerb) + 20 * u, w, 3 * u);
    cairo_rectangle(cr, 0, Y(kFarKerb) - 12 * u, w, 2 * u);
    cairo_fill(cr);
    const double kerbFoot = Y(kNearKerb) + 23 * u;
    if (d == 5) {
        // 3rd Mainland: the bridge's rail and deck, its piers in the lagoon, canoes and stilt houses.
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
        for (int k = 0; k < 4; ++k)
            Shape(
                cr, [&] { cairo_rectangle(cr, (k + 0.5) * w / 4 - 0.35 * px, water - 2, 0.7 * px, Y(-6.0) - water); },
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
        Shape(
            cr, [&] { cairo_rectangle(cr, -10, deck, w + 20, water - deck); }, Hex(0xd8d4cc), 2.5, 0, -0.12 * px);
        for (int k = 0; k < kStripes; ++k)
            Shape(
                cr, [&] { cairo_rectangle(cr, (k + 0.5) * stripe - 7 * u, kerbFoot, 14 * u, deck - kerbFoot); },
                Hex(0xd8d4cc), 2.5);
        Shape(
            cr, [&] { cairo_rectangle(cr, -10, kerbFoot + 4 * u, w + 20, 16 * u); }, Hex(0xe8e4dc), 2.5);
    } else {
        // Near pavement: slabs and drain gratings at the kerb, the roadside life, then the edge.
        const double slab = w / 24.0, front = Y(kVergeTop);
        SetRgb(cr, Dark(pavement[d], 0.82));
        cairo_set_line_width(cr, 3 * u);
        for (int k = 0; k <= 24; ++k) {
            cairo_move_to(cr, (k + 0.5) * slab, kerbFoot);
            cairo_line_to(cr, (k + 0.5) * slab - 0.2 * (front - kerbFoot), front);
        }
        for (double yy = Y(kNearKerb) + 90 * u; yy < front; yy += 80 * u) {
            cairo_move_to(cr, 0, yy);
            cairo_line_to(cr, w, yy);
        }
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {
            const double gx = (k + 0.1) * w / 6;
            Shape(
                cr, [&] { RoundRect(cr, gx, kerbFoot + 11 * u, 150 * u, 34 * u, 6 * u); }, Hex(0x4a4550), 2.5);
            SetRgb(cr, Hex(0x2a2228));
            for (int s = 0; s < 6; ++s) cairo_rectangle(cr, gx + (12 + s * 22) * u, kerbFoot + 17 * u, 10 * u, 22 * u);
            cairo_fill(cr);
        }
        Roadside(cr, d, w, px, Y);
        SetRgb(cr, Dark(pavement[d], 0.75));
        cairo_rectangle(cr, 0, front - 0.12 * px, w, 0.12 * px);
        cairo_fill(cr);
        FrontEdge(cr, d, w, h, px, Y);
        SetRgb(cr, kInk);
        cairo_rectangle(cr, 0, front - 0.12 * px, w, 2);
        cairo_fill(cr);
    }
    // The far pavement: slab lines.
    SetRgb(cr, Dark(pavement[d], 0.82));
    cairo_set_line_width(cr, 2 * u);
    for (int k = -1; k <= kStripes; ++k) {
        cairo_move_to(cr, (k + 0.5) * stripe, 0);
        cairo_line_to(cr, (k + 0.5) * stripe + 10 * u, Y(kFarKerb) - 12 * u);
    }
    cairo_stroke(cr);
    return canvas.Finish(w / 2.0, Y(0), px);
}

}  // namespace artgen
