/*
 * Draws the roadside items and the road's pictures as vector shapes in world units, y up, with the
 * ground contact at the origin. LookOf maps an item's stem to its canvas box and drawing function.
 * DrawItemFrame uses that function in the caller's context, while DrawItemSet runs it once per
 * frame on a fresh canvas from WorldPicture. Animated items turn frame i of n into a phase; the
 * others ignore both numbers. DrawRoadPicture stands apart from the table and chooses by picture
 * name.
 */
#include "items.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "paint.h"
#include "people.h"

namespace artgen {
namespace {

constexpr double kLine = kRoadLine;

// A passenger at the roadside, waving the rider down.
void WaitingPassenger(cairo_t* cr, int i, int n) {
    SetRgb(cr, kInk, 0.18);
    Ellipse(cr, 0, 0.03, 0.45, 0.08);
    cairo_fill(cr);
    // The phase stops one step short of a full turn, so the last frame leads into frame 0 without
    // repeating it.
    DrawHailingPassenger(cr, 1, 2 * M_PI * i / n);
}

// A spinning turbo token with its lightning bolt.
void BoostToken(cairo_t* cr, int i, int n) {
    const double phase = 2 * M_PI * i / n;
    // The token seems to spin because its width follows |cos|. The floor of 0.12 matters at a
    // quarter turn, where the cosine reaches 0: a zero scale cannot be inverted by Cairo, and the
    // outline width below divides by sx.
    const double sx = std::max(0.12, std::fabs(std::cos(phase)));
    const double cy = 0.62 + 0.06 * std::sin(phase);
    SetRgb(cr, kInk, 0.18);
    Ellipse(cr, 0, 0.03, 0.35, 0.07);
    cairo_fill(cr);
    SetRgb(cr, Hex(0xffe14d), 0.35);
    Ellipse(cr, 0, cy, 0.56, 0.56);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, cy);
    cairo_scale(cr, sx, 1);
    // The outline is widened as the token narrows, to make up for part of the sideways squeeze: at
    // sx 1 it is exactly kLine, at sx 0.12 it is 5 + 0.4 = 5.4 times kLine.
    Shape(
        cr, [&] { Ellipse(cr, 0, 0, 0.42, 0.42); }, Hex(0xff9f1a), kLine / sx * 0.6 + kLine * 0.4, 0.04,
        -0.04);
    Shape(
        cr, [&] { Ellipse(cr, 0, 0, 0.32, 0.32); }, Hex(0xffc62e), 0);
    Shape(
        cr,
        [&] {
            Poly(cr, {0.06, 0.3, -0.16, -0.02, 0.0, -0.02, -0.06, -0.3, 0.16, 0.04, 0.0, 0.04});
        },
        kWhite, kLine);
    cairo_restore(cr);
    // The glint shows while the front nearly faces the viewer, within about 45 degrees of phase 0.
    // It is drawn after the restore, so it keeps its round shape and needs cy added by hand.
    if (std::cos(phase) > 0.7) {
        SetRgb(cr, kWhite);
        Ellipse(cr, 0.28, cy + 0.3, 0.05, 0.05);
        cairo_fill(cr);
    }
}

// A pothole with rain water in it.
void Pothole(cairo_t* cr, int, int) {
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, -0.85, 0.0);
            cairo_curve_to(cr, -0.8, 0.22, -0.3, 0.28, 0.1, 0.24);
            cairo_curve_to(cr, 0.5, 0.26, 0.9, 0.18, 0.85, -0.02);
            cairo_curve_to(cr, 0.8, -0.22, 0.2, -0.26, -0.2, -0.22);
            cairo_curve_to(cr, -0.6, -0.2, -0.9, -0.15, -0.85, 0.0);
            cairo_close_path(cr);
        },
        Hex(0x4a4048), kLine, 0.0, -0.06);
    Shape(
        cr, [&] { Ellipse(cr, 0.05, -0.05, 0.55, 0.13); }, Hex(0x2b2328), 0);
    SetRgb(cr, Hex(0x7fb6d6), 0.8);
    Ellipse(cr, 0.15, -0.08, 0.3, 0.06);
    cairo_fill(cr);
    // Two short cracks run outward from the rim's left and right ends, as separate subpaths of one
    // stroke.
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 0.03);
    cairo_move_to(cr, 0.85, 0.0);
    cairo_line_to(cr, 0.98, 0.08);
    cairo_move_to(cr, -0.85, 0.0);
    cairo_line_to(cr, -0.97, -0.07);
    cairo_stroke(cr);
}

// An open sewer, its cover lying beside it.
void OpenSewer(cairo_t* cr, int, int) {
    // Painted back to front: the rim, the dark opening inside it, the water, then the cover, which
    // overlaps the rim's right end.
    Shape(
        cr, [&] { Ellipse(cr, 0, 0, 0.75, 0.24); }, Hex(0x8d959c), kLine, 0, -0.04);
    Shape(
        cr, [&] { Ellipse(cr, 0, 0.01, 0.6, 0.17); }, Hex(0x1a1518), kLine * 0.7);
    SetRgb(cr, Hex(0x5a8a5a), 0.8);
    Ellipse(cr, 0.05, -0.03, 0.38, 0.07);
    cairo_fill(cr);
    // The cover lies beside the opening.
    Shape(
        cr, [&] { Ellipse(cr, 0.78, 0.12, 0.28, 0.1); }, Hex(0x6d757c), kLine);
    SetRgb(cr, Hex(0x4a4550));
    cairo_set_line_width(cr, 0.02);
    // Three slanted grooves centred at x 0.69, 0.78 and 0.87, each leaning 0.1 to the right from
    // bottom to top.
    for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, 0.78 + k * 0.09 - 0.05, 0.06);
        cairo_line_to(cr, 0.78 + k * 0.09 + 0.05, 0.18);
    }
    cairo_stroke(cr);
}

// A wooden ramp with hazard stripes: riders who meet it fly.
void Ramp(cairo_t* cr, int, int) {
    SetRgb(cr, kInk, 0.18);
    Ellipse(cr, 0.1, 0.03, 1.0, 0.08);
    cairo_fill(cr);
    Shape(
        cr,
        [&] {
            Poly(cr, {-1.0, 0.0, 0.95, 0.0, 0.95, 0.75});
        },
        Hex(0xc98b4a), kLine, 0.03, 0.05);
    Shape(
        cr,
        [&] {
            Poly(cr, {0.95, 0.0, 1.08, 0.0, 1.08, 0.72, 0.95, 0.75});
        },
        Hex(0x8f5a2a), kLine);
    SetRgb(cr, Dark(Hex(0xc98b4a), 0.6));
    cairo_set_line_width(cr, 0.025);
    for (int k = 1; k < 6; ++k) {
        const double x = -1.0 + k * 0.33;
        cairo_move_to(cr, x, 0.02);
        // The ramp rises 0.75 over a length of 1.95, so each plank line ends 0.02 below the slope
        // at its own x. For k = 3, x is -0.01 and the slope is about 0.38 high, so the line stops
        // near 0.36.
        cairo_line_to(cr, x, (x + 1.0) / 1.95 * 0.75 - 0.02);
    }
    cairo_stroke(cr);
    // The clip keeps the stripes inside the sloping side. At the thin end it cuts real paint: the
    // first stripe reaches y 0.14 at x -0.72, where the ramp is only about 0.11 high.
    cairo_save(cr);
    Poly(cr, {-1.0, 0.0, 0.95, 0.0, 0.95, 0.75});
    cairo_clip(cr);
    for (int k = 0; k < 8; ++k) {
        SetRgb(cr, k % 2 ? kInk : kYellow);
        Poly(cr,
             {-1.0 + k * 0.28, 0.0, -0.86 + k * 0.28, 0.0, -0.72 + k * 0.28, 0.14, -0.86 + k * 0.28, 0.14});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Each item's canvas around its ground contact and its drawing.
struct ItemLook {
    // Margins in world units around the origin: the two sides, then below, then above. Whatever a
    // drawing puts outside them is lost, so enlarge the box along with the shape.
    WorldBox box;
    void (*draw)(cairo_t*, int i, int n);
};

// The table is built once, on the first call, which C++ makes safe between threads; afterwards it
// is just read, so the returned reference stays valid. An unknown stem throws.
const ItemLook& LookOf(const std::string& stem) {
    static const std::map<std::string, ItemLook> looks = {
        {"psg", {{0.8, 0.8, 0.1, 2.6}, WaitingPassenger}},
        {"boost", {{0.7, 0.7, 0.1, 1.4}, BoostToken}},
        {"pothole", {{1.0, 1.0, 0.35, 0.35}, Pothole}},
        {"sewer", {{1.1, 1.1, 0.35, 0.5}, OpenSewer}},
        {"ramp", {{1.2, 1.2, 0.1, 1.0}, Ramp}},
    };
    const auto it = looks.find(stem);
    if (it == looks.end()) throw std::runtime_error("no drawing for item " + stem);
    return it->second;
}

}  // namespace

// Here i counts from 0. For the passenger and the token n must not be 0, because their phase
// divides by it.
void DrawItemFrame(cairo_t* cr, const std::string& stem, int i, int n) {
    LookOf(stem).draw(cr, i, n);
}

std::vector<Image> DrawItemSet(const SetEntry& set) {
    const ItemLook& look = LookOf(set.stem);
    std::vector<Image> out;
    // Positions count from 1 and the drawing functions from 0, hence pos - 1. A set with no frames
    // gives an empty vector.
    for (int pos = 1; pos <= set.frames; ++pos)
        out.push_back(
            WorldPicture(look.box, set.ppu, [&](cairo_t* cr) { look.draw(cr, pos - 1, set.frames); }));
    return out;
}

Image DrawRoadPicture(const PictureEntry& pic) {
    if (pic.name == "Road/finishline") {
        // A chequered band across the whole road, with a flag at the far kerb. It stands on the
        // middle lane's ground line (world y 1.6): the band runs from the near kerb (-3.6) to
        // just past the far kerb (5.8).
        const double below = 5.2, above = 4.2;
        // The extra unit above the band makes room for the flagpole, whose top is at above + 0.8.
        return WorldPicture({0.9, 0.9, below + 0.05, above + 1.0}, pic.ppu, [&](cairo_t* cr) {
            const double cell = 0.25;
            // The band is 9.4 units long, which is 37.6 cells of 0.25. The loop therefore makes 38
            // rows, and the min below cuts the last one to 0.15 so it ends exactly at the band's
            // edge.
            for (int r = 0; r * cell < below + above; ++r)
                for (int c = 0; c < 4; ++c) {
                    SetRgb(cr, (r + c) % 2 ? kInk : kWhite, 0.92);
                    cairo_rectangle(cr, -0.5 + c * cell, -below + r * cell, cell,
                                    std::min(cell, below + above - r * cell));
                    cairo_fill(cr);
                }
            Shape(
                cr, [&] { RoundRect(cr, -0.06, above - 0.2, 0.12, 1.0, 0.05); }, Hex(0xb9c2c9), kLine);
            Shape(
                cr,
                [&] {
                    Poly(cr, {0.06, above + 0.75, 0.8, above + 0.55, 0.06, above + 0.3});
                },
                Hex(0xe23b2e), kLine);
        });
    }
    if (pic.name == "Road/barrier") {
        return WorldPicture({1.0, 1.0, 0.05, 1.1}, pic.ppu, [&](cairo_t* cr) {
            Shape(
                cr, [&] { RoundRect(cr, -0.8, 0, 0.12, 0.9, 0.04); }, Hex(0x5d6670), kLine);
            Shape(
                cr, [&] { RoundRect(cr, 0.68, 0, 0.12, 0.9, 0.04); }, Hex(0x5d6670), kLine);
            // The slanted stripes start left of the board and run past its right end, so the clip
            // gives them clean, rounded ends at x -0.9 and 0.9.
            cairo_save(cr);
            RoundRect(cr, -0.9, 0.45, 1.8, 0.35, 0.06);
            cairo_clip(cr);
            for (int k = 0; k < 10; ++k) {
                SetRgb(cr, k % 2 ? kWhite : Hex(0xe23b2e));
                Poly(cr, {-1.2 + k * 0.3, 0.45, -0.9 + k * 0.3, 0.45, -1.05 + k * 0.3, 0.8, -1.35 + k * 0.3,
                          0.8});
                cairo_fill(cr);
            }
            cairo_restore(cr);
            // The clip consumed the board's path, so it is built again. Stroking after the restore
            // keeps the outer half of the outline, which the clip would have cut off.
            RoundRect(cr, -0.9, 0.45, 1.8, 0.35, 0.06);
            cairo_set_line_width(cr, kLine);
            SetRgb(cr, kInk);
            cairo_stroke(cr);
        });
    }
    // Every name other than the two above gets this drawing; unlike LookOf, this function does not
    // throw on an unknown one.
    return WorldPicture({0.4, 0.4, 0.05, 0.8}, pic.ppu, [&](cairo_t* cr) {  // cone
        Shape(
            cr, [&] { RoundRect(cr, -0.3, 0, 0.6, 0.08, 0.03); }, Hex(0x2b2630), kLine);
        Shape(
            cr,
            [&] {
                Poly(cr, {-0.22, 0.08, 0.22, 0.08, 0.05, 0.7, -0.05, 0.7});
            },
            Hex(0xff7a1a), kLine, 0.03, 0.03);
        SetRgb(cr, kWhite);
        // The band tapers with the cone and stays a little inside it: at y 0.3 the cone's half
        // width is about 0.16 against 0.15 here, which leaves the side outlines uncovered.
        Poly(cr, {-0.15, 0.3, 0.15, 0.3, 0.11, 0.42, -0.11, 0.42});
        cairo_fill(cr);
    });
}

}  // namespace artgen
