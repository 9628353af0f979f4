/*
 * Paints buildings, plants, street furniture, boats and ground strips onto a cairo context by
 * stacking simple shapes from back to front. Props pass their paths to Shape as lambdas or fill
 * and stroke directly, and later pieces cover the joints of earlier ones, so statement order is
 * part of the drawing. Details scale with texels per world unit, and heights are subtracted from
 * the ground or water row. Some props reuse others: Block calls Windows, StiltHouse calls House,
 * Tyres calls Sign and Planter calls Bush. The strip painters work across the full width of a
 * Street, and Grass and Flowers seed their dice from its district.
 */
#include "roadside_props.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Windows are laid from the top left at a pitch of 0.4 * px across and 0.5 * px down, and one that
// would come within half a gap of the far edge is left out, not cut. A wall 2 * px wide gets four
// columns: the fourth ends at 1.6 * px, while a fifth would end at 2.0 * px, past the limit of
// 1.91 * px.
void Windows(cairo_t* cr, double x, double y, double w, double h, double px, Rgb c, bool lit, uint32_t seed) {
    Dice dice(seed);
    const double ww = 0.22 * px, wh = 0.28 * px, gx = 0.18 * px, gy = 0.22 * px;
    for (double yy = y + gy; yy + wh < y + h - gy * 0.5; yy += wh + gy)
        for (double xx = x + gx; xx + ww < x + w - gx * 0.5; xx += ww + gx) {
            // The dice are rolled once per window in row order, and only when lit, so a different
            // number of columns moves the glow to other windows under the same seed.
            const bool on = lit && dice.Next() % 3 == 0;
            SetRgb(cr, on ? Hex(0xffe58a) : c);
            cairo_rectangle(cr, xx, yy, ww, wh);
            cairo_fill(cr);
        }
}

// x is the left edge, and w and h are already texels. The ledge stands on top of h, so the block
// is h + 0.1 * px high in all.
void Block(cairo_t* cr, double x, double ground, double w, double h, Rgb c, double px, bool lit,
           uint32_t seed, Rgb win) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x, ground - h, w, h); }, c, 2.5, -0.1 * px, 0);
    Windows(cr, x, ground - h, w, h, px, win, lit, seed);
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.05 * px, ground - h - 0.1 * px, w + 0.1 * px, 0.1 * px); },
        Dark(c, 0.8), 2);
}

// h is in texels while the trunk's width and the fronds scale with px, so a taller palm gets a
// longer trunk but the same crown.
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
    // Six fronds fan out around straight up, which is -pi/2 because y grows downwards. The angles
    // run from 1.375 radians left of it to 1.375 right, and the half step in k - 2.5 leaves no
    // frond exactly upright.
    for (int k = 0; k < 6; ++k) {
        const double a = -M_PI / 2 + (k - 2.5) * 0.55;
        const double tx = x + 0.15 * px, ty = ground - h;
        Shape(
            cr,
            [&] {
                cairo_move_to(cr, tx, ty);
                // The way out bends through a - 0.3 and the way back through a + 0.3, which gives
                // the frond its width. The constant 0.35 * px makes the tips droop: for k = 0 the
                // tip ends 0.98 * px left of the root and about 0.26 * px below it.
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

// The crown grows with h while the trunk keeps its width. The trunk reaches 0.5 * h and the middle
// of the crown starts at 0.42 * h, so painting the crown second hides the trunk's cut top.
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
    // The windows cover 0.15 to 0.4 and 0.6 to 0.85 of the width, which leaves the door its place
    // at 0.42 to 0.58.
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
        cr, [&] { cairo_rectangle(cr, x + 0.5 * px, ground - 1.2 * px, 0.12 * px, 1.2 * px); }, Hex(0x5d6670),
        2);
    // The board's lower edge is at 2.05 - 0.85 = 1.2 * px, exactly where the post ends. Its width
    // is fixed, where Sign's grows with the word.
    Shape(
        cr, [&] { RoundRect(cr, x, ground - 2.05 * px, 1.6 * px, 0.85 * px, 0.08 * px); }, c, 2.5, 0,
        0.08 * px);
    Text(cr, word, x + 0.8 * px, ground - 1.49 * px, 0.36 * px, kWhite, 2);
}

void Umbrella(cairo_t* cr, double x, double ground, double px, Rgb a, Rgb b) {
    // The pole ends 0.1 * px above the canopy's rim, so the wedges painted after it cover its tip.
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.04 * px, ground - 1.3 * px, 0.08 * px, 1.3 * px); },
        Hex(0x5d6670), 2);
    // Four wedges meet at one peak and split the rim, from x - 0.8 * px to x + 0.8 * px, into
    // equal parts; k = 0 and 2 take b, the others a.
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
    // The fruits are 0.2 * px apart, twice their radius, so neighbours just touch. They dip 0.01 *
    // px below the table's top edge, which leaves no gap under them.
    for (int k = 0; k < 5; ++k)
        Shape(
            cr, [&] { Ellipse(cr, x - 0.4 * px + k * 0.2 * px, ground - 0.68 * px, 0.1 * px, 0.09 * px); },
            fruit[k % 3], 1.5);
}

// x is the pole; the arm and head reach out to its right only.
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
    // The glow comes last so that it lies over the head and the arm.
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
    // The word is measured at the size it is drawn with below, so the two 0.22 factors have to
    // change together. A word 1.2 * px wide gives a board of 1.45 * px; one of 0.5 * px would need
    // 0.75 * px and gets the minimum of 0.9 * px.
    const double w = std::max(0.9 * px, TextWidth(cr, word, 0.22 * px) + 0.25 * px);
    Shape(
        cr, [&] { RoundRect(cr, x - w / 2, ground - 1.85 * px, w, 0.42 * px, 0.06 * px); }, c, 2.2);
    Text(cr, word, x, ground - 1.56 * px, 0.22 * px, kWhite, 1.5);
}

void Bush(cairo_t* cr, double x, double ground, double px, Rgb c) {
    Shape(
        cr,
        [&] {
            // All three clumps reach 0.02 * px below ground (-0.3 + 0.32 for the middle one), so
            // no gap shows under the bush.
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
    // x is the stall's centre. The posts end at 1.8 * s, inside the awning's band of 1.75 to 2.15
    // * s, so the awning, painted last, hides their tops.
    const double w = 1.9 * s;
    // Within this loop px is the x of a post, not the texel scale it means in other functions; the
    // scale here is s.
    for (double px : {x - w / 2 + 0.1 * s, x + w / 2 - 0.1 * s})
        Shape(
            cr, [&] { cairo_rectangle(cr, px - 0.04 * s, ground - 1.8 * s, 0.08 * s, 1.8 * s); },
            Hex(0x7a5a3a), 2);
    Shape(
        cr, [&] { cairo_rectangle(cr, x - w / 2 + 0.15 * s, ground - 0.62 * s, w - 0.3 * s, 0.5 * s); },
        Mix(a, kWhite, 0.45), 2, 0.05 * s, 0);
    Shape(
        cr, [&] { RoundRect(cr, x - w / 2 + 0.05 * s, ground - 0.78 * s, w - 0.1 * s, 0.16 * s, 0.03 * s); },
        Hex(0xb07a44), 2, 0, -0.04 * s);
    // Wares are measured up from the table top. The awning's fringe hangs down to about 1.57 * s
    // above ground, which leaves them some 0.79 * s of height; anything taller would vanish behind
    // it.
    const double top = ground - 0.78 * s;
    const Rgb fruit[4] = {Hex(0xe23b2e), Hex(0xff8c1a), Hex(0x6fe05a), Hex(0xffd23a)};
    for (int pile = 0; pile < 3; ++pile) {
        const double cx = x - 0.6 * s + pile * 0.6 * s;
        switch (wares) {
            case 0:  // tomatoes, oranges and peppers in little pyramids
                // Rows hold three, two and one fruits. Each starts 0.08 * s, half a fruit, further
                // right than the row below, so its fruits sit over the gaps. The colour is per row
                // and shifts with the pile.
                for (int row = 0; row < 3; ++row)
                    for (int k = 0; k < 3 - row; ++k)
                        Shape(
                            cr,
                            [&] {
                                Ellipse(cr, cx - (2 - row) * 0.08 * s + k * 0.16 * s,
                                        top - 0.08 * s - row * 0.13 * s, 0.08 * s, 0.075 * s);
                            },
                            fruit[(pile + row) % 4], 1.3);
                break;
            case 1:  // bolts of ankara cloth
                // The mix weight 0.5 * pile is 0, 0.5 and 1 from left to right, so the top and
                // bottom bolts differ between piles, while the middle bolt is a in all three.
                for (int k = 0; k < 3; ++k)
                    Shape(
                        cr,
                        [&] {
                            RoundRect(cr, cx - 0.24 * s, top - (k + 1) * 0.13 * s, 0.48 * s, 0.13 * s,
                                      0.05 * s);
                        },
                        k % 2 ? a : Mix(b, Hex(0x2f7bd6), 0.5 * pile), 1.3, 0, 0.03 * s);
                break;
            case 2:  // cold drinks in a row
                for (int k = 0; k < 3; ++k)
                    Shape(
                        cr,
                        [&] {
                            RoundRect(cr, cx - 0.22 * s + k * 0.16 * s, top - 0.36 * s, 0.11 * s, 0.36 * s,
                                      0.04 * s);
                        },
                        k % 2 ? Hex(0x2e9e4f) : Hex(0xe23b2e), 1.3, 0.02 * s, 0);
                break;
            // Any value of wares outside 0 to 2 ends up here, not just 3.
            default:  // yams
                for (int k = 0; k < 2; ++k)
                    Shape(
                        cr,
                        [&] {
                            Ellipse(cr, cx - 0.1 * s + k * 0.2 * s, top - 0.09 * s - k * 0.06 * s, 0.2 * s,
                                    0.08 * s);
                        },
                        Hex(0x9a6a3a), 1.3, 0, 0.02 * s);
                break;
        }
    }
    const double left = x - w / 2 - 0.12 * s, right = x + w / 2 + 0.12 * s;
    const double atop = ground - 2.15 * s, abot = ground - 1.75 * s;
    const int scallops = 6;
    // Half a scallop's width, so six scallops of 2 * r fill the edge exactly. With s = 100 the
    // awning is 214 wide and r is about 17.8.
    const double r = (right - left) / scallops / 2;
    // Kept as a lambda because the same outline is needed twice, for the fill and for the clip.
    auto awning = [&] {
        cairo_move_to(cr, left, atop);
        cairo_line_to(cr, right, atop);
        cairo_line_to(cr, right, abot);
        // The path arrives at the right corner, so the arcs are taken from the last to the first.
        // With y down, an arc from 0 to pi runs right to left through its lowest point and ends
        // where the next begins; counting upwards would add lines back across the awning.
        for (int k = scallops - 1; k >= 0; --k) cairo_arc(cr, left + (2 * k + 1) * r, abot, r, 0, M_PI);
        cairo_close_path(cr);
    };
    Shape(cr, awning, a, 2.2);
    // cairo_clip turns the current path into the clip and clears it, so the stripes start from an
    // empty path. The restore lifts the clip again; without it, later drawing on cr would be
    // confined to this awning.
    cairo_save(cr);
    awning();
    cairo_clip(cr);
    SetRgb(cr, b);
    // The stripes cover scallops 1, 3 and 5 counted from 0: k = 0 gives left + 2 * r to left + 4 *
    // r. They are plain rectangles down to abot + r, and the clip rounds their lower ends.
    for (int k = 0; k < scallops; k += 2)
        cairo_rectangle(cr, left + 2 * k * r + 2 * r, atop, 2 * r, abot - atop + r);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A bus stop: a roofed shelter with a bench and its name on the roof.
void Shelter(cairo_t* cr, double x, double ground, double s, Rgb c, const char* word) {
    const double w = 2.7 * s, h = 2.1 * s;
    Shape(
        cr,
        [&] { cairo_rectangle(cr, x - w / 2 + 0.12 * s, ground - h + 0.3 * s, w - 0.24 * s, h - 0.85 * s); },
        Mix(Hex(0x9fd8f5), kWhite, 0.3), 2);
    // The streak stays inside the pane: it runs from 1.6 * s down to 0.8 * s above ground, the
    // pane from 1.8 * s to 0.55 * s.
    SetRgb(cr, kWhite, 0.7);
    cairo_set_line_width(cr, 0.06 * s);
    cairo_move_to(cr, x + w * 0.2, ground - h + 0.5 * s);
    cairo_line_to(cr, x + w * 0.05, ground - 0.8 * s);
    cairo_stroke(cr);
    // As in Stall, px is a post's x here and s is the scale.
    for (double px : {x - w / 2 + 0.08 * s, x + w / 2 - 0.08 * s})
        Shape(
            cr, [&] { cairo_rectangle(cr, px - 0.05 * s, ground - h, 0.1 * s, h); }, Hex(0x5d6670), 2);
    Shape(
        cr, [&] { RoundRect(cr, x - w * 0.35, ground - 0.6 * s, w * 0.7, 0.12 * s, 0.03 * s); },
        Hex(0xb07a44), 2);
    for (double px : {x - w * 0.28, x + w * 0.28})
        Shape(
            cr, [&] { cairo_rectangle(cr, px - 0.03 * s, ground - 0.5 * s, 0.06 * s, 0.5 * s); },
            Hex(0x5d6670), 1.5);
    // The roof laps 0.04 * s down over the post tops, so it has to be painted after them.
    Shape(
        cr,
        [&] { RoundRect(cr, x - w / 2 - 0.15 * s, ground - h - 0.36 * s, w + 0.3 * s, 0.4 * s, 0.06 * s); },
        c, 2.2, 0, 0.06 * s);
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
            cairo_rectangle(cr, x - w / 2 + 0.24 * s + k * 0.22 * s, ground - h + 0.4 * s + row * 0.26 * s,
                            0.14 * s, 0.18 * s);
        }
    cairo_fill(cr);
    // The counter starts 0.94 * s below the top of the wall, just where the hatch opening ends
    // (0.32 + 0.62).
    Shape(
        cr, [&] { cairo_rectangle(cr, x - w / 2 - 0.05 * s, ground - h + 0.94 * s, w + 0.1 * s, 0.1 * s); },
        Hex(0xb07a44), 2);
    // The flap's lower edge lies along the top of the opening and its upper edge is 0.15 * s wider
    // at each side, which makes it look propped outwards.
    Shape(
        cr,
        [&] {
            Poly(cr,
                 {x - w / 2 - 0.1 * s, ground - h + 0.32 * s, x + w / 2 + 0.1 * s, ground - h + 0.32 * s,
                  x + w / 2 + 0.25 * s, ground - h + 0.12 * s, x - w / 2 - 0.25 * s, ground - h + 0.12 * s});
        },
        Dark(c, 0.85), 2);
    // The sign is at least 0.1 * s wider than the kiosk and grows for long words: a word 1.6 * s
    // wide gives 1.9 * s over a wall of 1.5 * s.
    const double sw = std::max(w + 0.1 * s, TextWidth(cr, word, 0.24 * s) + 0.3 * s);
    Shape(
        cr, [&] { RoundRect(cr, x - sw / 2, ground - h - 0.42 * s, sw, 0.42 * s, 0.06 * s); }, kWhite, 2.2);
    Text(cr, word, x, ground - h - 0.13 * s, 0.24 * s, Dark(c, 0.6), 0);
}

// A vulcanizer's pile of old tyres under a hand-painted board.
void Tyres(cairo_t* cr, double x, double ground, double s) {
    // The sign goes first so that the upright tyre, which spans x + 0.3 * s to x + 1.1 * s, covers
    // the foot of its post at x + 0.9 * s.
    Sign(cr, x + 0.9 * s, ground, s, Hex(0x2a2a30), "VULCANIZER");
    for (int k = 0; k < 4; ++k)
        Shape(
            cr,
            [&] {
                // k == 3 counts as 1 for the top tyre alone and pushes it 0.25 * s to the right.
                // The step of 0.24 * s is a little less than a tyre's height of 0.26 * s, so no
                // gaps show in the pile.
                Ellipse(cr, x - 0.2 * s + (k == 3) * 0.25 * s, ground - 0.14 * s - k * 0.24 * s, 0.42 * s,
                        0.13 * s);
            },
            Hex(0x2d2a2e), 2, 0, 0.03 * s);
    Shape(
        cr, [&] { Ellipse(cr, x + 0.7 * s, ground - 0.4 * s, 0.4 * s, 0.4 * s); }, Hex(0x2d2a2e), 2);
    Shape(
        cr, [&] { Ellipse(cr, x + 0.7 * s, ground - 0.4 * s, 0.2 * s, 0.2 * s); }, Hex(0x9aa3ab), 1.5);
}

// A low concrete planter with flowers.
void Planter(cairo_t* cr, double x, double ground, double s, Rgb flower) {
    // Bush takes the row 0.3 * s up as its ground. The box is 0.35 * s high and painted last, so
    // it hides the plant's lower edge.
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

// A peak's x comes from k, width and divisions alone: with width 2048 and divisions 16, k = 3
// lands at 384. x0 and x1 only place the closing corners, so they belong at or beyond the outer
// peaks. For a picture that repeats every width, height(k) must equal height(k + divisions), or
// the ridge breaks at the seam.
void Hills(cairo_t* cr, double width, int divisions, int first, int last, double x0, double x1, double ground,
           double px, const std::function<double(int)>& height, Rgb c, double line) {
    Shape(
        cr,
        [&] {
            // The base lies 10 texels below ground, so whatever is painted from ground down
            // afterwards hides the lower edge.
            cairo_move_to(cr, x0, ground + 10);
            for (int k = first; k <= last; ++k)
                cairo_line_to(cr, k * width / divisions, ground - height(k) * px);
            cairo_line_to(cr, x1, ground + 10);
            cairo_close_path(cr);
        },
        c, line);
}

// A fishing canoe on the water, its fisherman poling.
void Canoe(cairo_t* cr, double x, double water, double s) {
    // Painted from the far side to the near one: pole, fisherman, then hull. His body ends at 0.32
    // * s and the hull's rim is at 0.4 * s, so the hull has to come last for him to stand in the
    // boat.
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 0.06 * s);
    cairo_move_to(cr, x + 0.3 * s, water - 1.5 * s);
    cairo_line_to(cr, x + 0.7 * s, water + 0.3 * s);
    cairo_stroke(cr);
    Shape(
        cr, [&] { Ellipse(cr, x + 0.2 * s, water - 1.05 * s, 0.13 * s, 0.14 * s); }, Hex(0x6b3f24), 1.5);
    Shape(
        cr, [&] { RoundRect(cr, x + 0.06 * s, water - 0.92 * s, 0.3 * s, 0.6 * s, 0.08 * s); }, Hex(0xe0408a),
        1.5);
    Shape(
        cr,
        [&] {
            Poly(cr, {x - 0.3 * s, water - 1.17 * s, x + 0.7 * s, water - 1.17 * s, x + 0.2 * s,
                      water - 1.35 * s});
        },
        Hex(0xe8c46a), 1.5);
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, x - 1.1 * s, water - 0.4 * s);
            cairo_curve_to(cr, x - 0.6 * s, water + 0.05 * s, x + 0.6 * s, water + 0.05 * s, x + 1.1 * s,
                           water - 0.4 * s);
            cairo_close_path(cr);
        },
        Hex(0x8a5a32), 2, 0, -0.05 * s);
}

// A house on stilts over the lagoon, as fishermen build them.
void StiltHouse(cairo_t* cr, double x, double water, double s) {
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 0.08 * s);
    // The stilts stand at -0.8, -0.27, 0.26 and 0.79 times s from x, nearly the width of the
    // house. Their tops at 0.9 * s fall inside the deck, which spans 0.86 to 0.98 * s and is
    // painted over them.
    for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, x - 0.8 * s + k * 0.53 * s, water - 0.9 * s);
        cairo_line_to(cr, x - 0.8 * s + k * 0.53 * s, water + 0.2 * s);
    }
    cairo_stroke(cr);
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 1.0 * s, water - 0.98 * s, 2.0 * s, 0.12 * s); }, Hex(0x8a5a32), 2);
    // House wants its left edge, not its centre, and takes the deck's top as its ground. lit is
    // fixed to false, so the windows keep their day colour.
    House(cr, x - 0.8 * s, water - 0.98 * s, 1.6 * s, 0.9 * s, Hex(0xc8a070), Hex(0x9aa3ab), s, false);
}

void Band(const Street& st, double y0, double y1, Rgb c) {
    SetRgb(st.cr, c);
    cairo_rectangle(st.cr, 0, y0, st.w, y1 - y0);
    cairo_fill(st.cr);
}

// depth is in texels already. The two kerbs take 0.22 * px of it, so it has to be larger than that
// for any water to show.
void Drain(const Street& st, double y0, double depth, Rgb water) {
    cairo_t* cr = st.cr;
    const double w = st.w, px = st.px;
    Band(st, y0, y0 + 0.12 * px, Hex(0xb9b4aa));
    Band(st, y0 + 0.12 * px, y0 + depth - 0.1 * px, water);
    Band(st, y0 + depth - 0.1 * px, y0 + depth, Hex(0x9a958c));
    SetRgb(cr, kWhite, 0.35);
    for (int k = 0; k < 16; ++k)
        cairo_rectangle(cr, (k + 0.3) * w / 16, y0 + depth * 0.45, 0.5 * px, 0.04 * px);
    cairo_fill(cr);
    // Slabs come at an even pitch of w / 8, which also holds across the tile's seam. The last one
    // starts w / 32 before the right edge and stays whole only if that is at least 0.9 * px.
    for (int k = 0; k < 8; ++k)
        Shape(
            cr, [&] { cairo_rectangle(cr, (k + 0.75) * w / 8, y0 - 0.02 * px, 0.9 * px, depth + 0.04 * px); },
            Hex(0xc8c2b6), 2, 0, -0.06 * px);
    SetRgb(cr, kInk);
    cairo_rectangle(cr, 0, y0, w, 2);
    cairo_fill(cr);
}

void Grass(const Street& st, double y0, double y1, Rgb c) {
    cairo_t* cr = st.cr;
    const double w = st.w, px = st.px;
    Band(st, y0, y1, c);
    SetRgb(cr, Dark(c, 0.8));
    cairo_set_line_width(cr, 2.5);
    // The seed depends on the district alone, so a district's grass comes out the same on each
    // run. x and y are rolled outside Wrapped's callback, so the number of times it runs cannot
    // change the sequence.
    Dice tufts(40 + st.district);
    for (int k = 0; k < 48; ++k) {
        // One tuft per column of w / 48, kept off the column's edges, avoids clumps and bare
        // patches. y starts 0.3 * px down because the blades rise 0.22 * px, which keeps their
        // tips inside the strip.
        const double x = (k + tufts.Uniform(0.1, 0.9)) * w / 48, y = tufts.Uniform(y0 + 0.3 * px, y1);
        Wrapped(cr, w, [&] {
            for (int b = -1; b <= 1; ++b) {
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + b * 0.12 * px, y - 0.22 * px);
            }
        });
    }
    cairo_stroke(cr);
}

void Railing(const Street& st, double ground, Rgb a, Rgb b) {
    cairo_t* cr = st.cr;
    const double w = st.w, px = st.px;
    const double hgt = 0.85 * px;
    // Posts stand half a step in from both edges, so the spacing of w / 32 holds across the seam.
    // The count has to stay even for the colours to go on alternating there: post 31 is b and the
    // next tile's post 0 is a.
    for (int k = 0; k < 32; ++k)
        Shape(
            cr, [&] { cairo_rectangle(cr, (k + 0.5) * w / 32 - 0.05 * px, ground - hgt, 0.1 * px, hgt); },
            k % 2 ? b : a, 2);
    // The rails run 10 texels past the tile on both sides, so their ends don't show as lines at
    // the seam.
    for (double yy : {ground - hgt, ground - hgt * 0.5})
        Shape(
            cr, [&] { cairo_rectangle(cr, -10, yy - 0.05 * px, w + 20, 0.1 * px); }, a, 2);
}

void Flowers(const Street& st, double y0, double y1, Rgb c) {
    cairo_t* cr = st.cr;
    const double w = st.w, px = st.px;
    Dice f(70 + st.district);
    for (int k = 0; k < 40; ++k) {
        const double x = (k + f.Uniform(0.1, 0.9)) * w / 40, y = f.Uniform(y0, y1);
        Wrapped(cr, w, [&] {
            // k % 3 is zero for every third flower from the first on, so 14 of the 40 are white.
            // The colour varies, which is why each flower is filled on its own.
            SetRgb(cr, k % 3 ? c : kWhite);
            Ellipse(cr, x, y, 0.07 * px, 0.06 * px);
            cairo_fill(cr);
        });
    }
}

}  // namespace artgen
