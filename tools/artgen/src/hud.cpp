/*
 * Draws the frames of the on-screen display sets with cairo: lives, progress bar, timers, icons
 * and pop-up words. DrawHudSet runs once per set, picks a branch by stem and paints frame i into a
 * fresh picture, so a frame depends only on its index and the frame count. Small helpers supply
 * the shared shapes and the pop-in timing. Coordinates are pixels with y down, and widgets tied to
 * a corner get their pivot right after their picture is added.
 */
#include <algorithm>
#include <cmath>

#include "paint.h"
#include "screens.h"

namespace artgen {
namespace {

constexpr double kLine = 3;  // outline width, pixels

// The centre given is that of the dome, not of the whole helmet: the shell reaches r above cy but
// only 0.35 r below it. With r = 22 and cy = 36 it spans y 14 to about 44.
void Helmet(cairo_t* cr, double cx, double cy, double r, bool lost) {
    const Rgb shell = lost ? Hex(0x8d8a92) : kYellow;
    Shape(
        cr,
        [&] {
            // With y down, angles from pi to 2 pi sweep over the top, so this is the upper half
            // circle; the two lines below add the straight lower edge.
            cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
            cairo_line_to(cr, cx + r, cy + r * 0.35);
            cairo_line_to(cr, cx - r, cy + r * 0.35);
            cairo_close_path(cr);
        },
        shell, kLine, -3, 3);
    Shape(
        cr, [&] { RoundRect(cr, cx + r * 0.05, cy - r * 0.2, r * 0.95, r * 0.45, r * 0.15); },
        lost ? Hex(0x55525a) : Hex(0x2b3a55), kLine * 0.7);
    if (!lost) {
        SetRgb(cr, Hex(0x2e9e4f));
        cairo_rectangle(cr, cx - r * 0.15, cy - r * 0.98, r * 0.3, r * 0.75);
        cairo_fill(cr);
    } else {
        SetRgb(cr, kInk);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, cx - r * 0.3, cy - r * 0.95);
        cairo_line_to(cr, cx - r * 0.05, cy - r * 0.5);
        cairo_line_to(cr, cx - r * 0.35, cy - r * 0.2);
        cairo_line_to(cr, cx - r * 0.1, cy + r * 0.2);
        cairo_stroke(cr);
    }
}

// Only builds the path, from the bottom tip up to the notch and back; the caller paints it. The
// tip is at cy + 0.9 s and the notch at cy - 0.45 s, the same factors the crack in the lifelost
// set uses.
void Heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 1.0, cy - s * 1.0, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.0, cy - s * 1.0, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

// One value c serves as both x and y, so the badge centre lies on the diagonal. The coloured disc
// has 0.8 of the radius, which leaves a white rim.
void Badge(cairo_t* cr, double c, double r, Rgb ring) {
    Shape(
        cr, [&] { Ellipse(cr, c, c, r, r); }, kWhite, kLine, -2, 3);
    Shape(
        cr, [&] { Ellipse(cr, c, c, r * 0.8, r * 0.8); }, ring, 0);
}

// A word that pops in: grows past full size, then settles.
double PopScale(int i, int n) {
    // The divisor is at least 1, so a one-frame set gives 0.3 rather than dividing by zero. The
    // pieces meet at 1.15 and 1.0, so the size never jumps. With n = 7, frames 0, 2 and 3 give
    // 0.3, about 1.11 and about 1.04.
    const double t = static_cast<double>(i) / std::max(1, n - 1);
    if (t < 0.35) return 0.3 + (1.15 - 0.3) * t / 0.35;
    if (t < 0.55) return 1.15 - 0.15 * (t - 0.35) / 0.2;
    return 1.0 + 0.03 * std::sin((t - 0.55) * 12);
}

// The display lays its widgets out from the view's corners, so each hangs from the corner it is
// placed by (pixels from the picture's top-left).
void HangFrom(Image& img, double pivotX, double pivotY) {
    img.pivotX = pivotX;
    img.pivotY = pivotY;
}

}  // namespace

// Frames are returned in position order. A stem that matches no branch adds nothing, so the result
// is then empty.
std::vector<Image> DrawHudSet(const SetEntry& set) {
    std::vector<Image> out;
    const int n = set.frames;
    for (int i = 0; i < n; ++i) {
        // Runs from 0 on the first frame to exactly 1 on the last; a single-frame set stays at 0.
        const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        if (set.stem == "lives") {
            // Frame i greys the last i of five helmets: frame 2 greys k = 3 and 4, and frame 5
            // greys them all.
            out.push_back(PixelPicture(262, 60, set.ppu, [&](cairo_t* cr) {
                // Lives lost go grey from the right.
                for (int k = 0; k < 5; ++k) Helmet(cr, 28 + k * 51, 36, 22, k >= 5 - i);
            }));
            // The pivot x equals the picture width, so the two must change together.
            HangFrom(out.back(), 262, 0);  // top right
        } else if (set.stem == "circuit" || set.stem == "circuit-red") {
            const bool red = set.stem == "circuit-red";
            // Both circuit sets share this size, the x range and the pivot, so equal positions
            // line up when one is laid over the other. Halfway, x is 30 + 286 * 0.5 = 173.
            out.push_back(PixelPicture(350, 72, set.ppu, [&](cairo_t* cr) {
                const double x0 = 30, x1 = 316, y = 40;
                const double x = x0 + (x1 - x0) * t;
                if (!red) {
                    Shape(
                        cr, [&] { RoundRect(cr, x0 - 14, y - 13, x1 - x0 + 28, 26, 13); }, Hex(0x4a4550),
                        kLine);
                    // The extra 20 pixels keep the fill wide enough for its 9-pixel corners at t =
                    // 0, and put its right end 10 pixels past the marker.
                    Shape(
                        cr, [&] { RoundRect(cr, x0 - 10, y - 9, (x - x0) + 20, 18, 9); }, Hex(0x4fcf5a), 0);
                    SetRgb(cr, kWhite, 0.8);
                    cairo_set_line_width(cr, 2.5);
                    const double dash[] = {10, 9};
                    cairo_set_dash(cr, dash, 2, 0);
                    cairo_move_to(cr, x0, y);
                    cairo_line_to(cr, x1, y);
                    cairo_stroke(cr);
                    // The dash pattern stays in the cairo context until cleared; left on, it could
                    // break up later outlines.
                    cairo_set_dash(cr, nullptr, 0, 0);
                    for (int r = 0; r < 3; ++r)
                        for (int c = 0; c < 2; ++c) {
                            SetRgb(cr, (r + c) % 2 ? kInk : kWhite);
                            cairo_rectangle(cr, x1 + 2 + c * 8, y - 12 + r * 8, 8, 8);
                            cairo_fill(cr);
                        }
                    // Painted after the bar and the chequered squares so the marker stays on top
                    // when it reaches the end.
                    Helmet(cr, x, y - 2, 14, false);
                } else {
                    // Dravik's marker rides above the bar so both can be read.
                    Shape(
                        cr,
                        [&] {
                            cairo_move_to(cr, x, y - 10);
                            cairo_line_to(cr, x - 9, y - 24);
                            cairo_line_to(cr, x + 9, y - 24);
                            cairo_close_path(cr);
                        },
                        Hex(0xe8322a), kLine * 0.7);
                    Shape(
                        cr, [&] { Ellipse(cr, x, y - 32, 12, 12); }, Hex(0x6a2fa0), kLine);
                    Shape(
                        cr, [&] { Ellipse(cr, x + 3, y - 33, 6, 4); }, Hex(0xe8322a), 0);
                }
            }));
            HangFrom(out.back(), 0, 0);  // top left
        } else if (set.stem == "psg_icon" || set.stem == "boost_icon") {
            const bool psg = set.stem == "psg_icon";
            out.push_back(PixelPicture(80, 80, set.ppu, [&](cairo_t* cr) {
                // Drawn on a 96-pixel grid and scaled to sit inside the timer ring.
                cairo_scale(cr, 80.0 / 96, 80.0 / 96);
                // The grid centre 48 lands on pixel 40 after scaling, and the pivot below relies
                // on it: 86 - 40 and 40 + 6 both give 46. Moving the badge or changing the scale
                // means changing that pivot.
                Badge(cr, 48, 38, psg ? Hex(0x4fcf5a) : Hex(0xff9f1a));
                if (psg) {
                    Shape(
                        cr, [&] { Ellipse(cr, 48, 52, 14, 14); }, Hex(0x5c3620), kLine * 0.8);
                    Shape(
                        cr,
                        [&] {
                            cairo_move_to(cr, 32, 46);
                            cairo_curve_to(cr, 30, 24, 58, 20, 66, 38);
                            cairo_curve_to(cr, 56, 40, 44, 40, 32, 46);
                            cairo_close_path(cr);
                        },
                        Hex(0xff8c1a), kLine * 0.8);
                    SetRgb(cr, kInk);
                    Ellipse(cr, 53, 52, 2, 2.6);
                    cairo_fill(cr);
                    Shape(
                        cr, [&] { RoundRect(cr, 36, 66, 24, 10, 4); }, Hex(0xe0408a), kLine * 0.7);
                } else {
                    Shape(
                        cr,
                        [&] {
                            Poly(cr, {54, 22, 34, 52, 47, 52, 42, 76, 64, 42, 51, 42});
                        },
                        kWhite, kLine);
                }
            }));
            // The badge sits in its ring: both centres hang 46 pixels in from the corner.
            HangFrom(out.back(), 86, -6);
        } else if (set.stem == "psg_timer" || set.stem == "boost_timer") {
            const bool psg = set.stem == "psg_timer";
            out.push_back(PixelPicture(92, 92, set.ppu, [&](cairo_t* cr) {
                // The ring runs down clockwise from the top; it reddens as time runs out.
                const double left = 1.0 - t;
                // Doubling and capping holds the full colour for the first half of the time, then
                // blends towards red; with a quarter left the mix is at 0.5.
                const Rgb c = psg ? Mix(Hex(0xe8322a), Hex(0x4fcf5a), std::min(1.0, left * 2))
                                  : Mix(Hex(0xe8322a), Hex(0xffc62e), std::min(1.0, left * 2));
                SetRgb(cr, kInk, 0.35);
                cairo_set_line_width(cr, 9);
                cairo_arc(cr, 46, 46, 39, 0, 2 * M_PI);
                cairo_stroke(cr);
                // The last frame has nothing left to draw. Without this test a round cap could
                // leave a dot, or rounding could put the end angle just below the start, which
                // cairo_arc turns into a full circle.
                if (left > 0.001) {
                    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                    cairo_set_line_width(cr, 10);
                    SetRgb(cr, kInk);
                    // The end stays at the top while the start moves clockwise. With 0.75 left the
                    // start angle is 0, at three o'clock.
                    cairo_arc(cr, 46, 46, 39, -M_PI / 2 + (1 - left) * 2 * M_PI, 3 * M_PI / 2);
                    cairo_stroke(cr);
                    // The same arc again, 6 wide over 10, leaves a 2-pixel ink edge on each side.
                    cairo_set_line_width(cr, 6);
                    SetRgb(cr, c);
                    cairo_arc(cr, 46, 46, 39, -M_PI / 2 + (1 - left) * 2 * M_PI, 3 * M_PI / 2);
                    cairo_stroke(cr);
                }
            }));
            HangFrom(out.back(), 92, 0);  // top right
        } else if (set.stem == "lifelost") {
            out.push_back(PixelPicture(240, 200, set.ppu, [&](cairo_t* cr) {
                // Pops in over frames 0 to 5, then rests at 52 on frame 6, the size the broken
                // halves use, so the split starts without a jump.
                const double s = 52 * (i < 6 ? PopScale(i, 7) : 1.0);
                const Rgb red = Hex(0xe8322a);
                if (i < 7) {
                    Shape(
                        cr, [&] { Heart(cr, 120, 104, s); }, red, kLine, -4, 5);
                    // The crack shows on frames 5 and 6, just before the break; its ends follow s
                    // so that they stay on the notch and the tip.
                    if (i >= 5) {
                        SetRgb(cr, kInk);
                        cairo_set_line_width(cr, 4);
                        cairo_move_to(cr, 120, 104 - s * 0.45);
                        cairo_line_to(cr, 110, 95);
                        cairo_line_to(cr, 128, 110);
                        cairo_line_to(cr, 116, 124);
                        cairo_line_to(cr, 120, 104 + s * 0.9);
                        cairo_stroke(cr);
                    }
                } else {
                    // The heart breaks in two and the halves fall apart.
                    const double u = (i - 6) / 5.0;
                    // Here u is 0.2 on frame 7 and reaches 1 on frame 11, so the fall is timed for
                    // a set of 12 frames.
                    for (int side = -1; side <= 1; side += 2) {
                        cairo_save(cr);
                        // Sideways drift is linear and the drop is squared, so the halves speed up
                        // as they fall: at u = 1 each is 26 pixels out and 20 down. The second
                        // translate makes the rotation turn about the heart's centre.
                        cairo_translate(cr, 120 + side * 26 * u, 104 + 20 * u * u);
                        cairo_rotate(cr, side * 0.5 * u);
                        cairo_translate(cr, -120, -104);
                        // cairo_save does not cover the current path, so leftovers would otherwise
                        // become part of the clip.
                        cairo_new_path(cr);
                        if (side < 0)
                            cairo_rectangle(cr, 0, 0, 120, 200);
                        else
                            cairo_rectangle(cr, 120, 0, 120, 200);
                        // Each side draws the whole heart and the clip keeps its half. Clips only
                        // ever shrink, so without the restore the second half would be cut by the
                        // first one's clip.
                        cairo_clip(cr);
                        Shape(
                            cr, [&] { Heart(cr, 120, 104, 52); }, red, kLine, -4, 5);
                        cairo_restore(cr);
                    }
                }
                Text(cr, "-1", 200, 44, 34, kWhite, 3);
            }));
        } else if (set.stem == "boost_up" || set.stem == "psg_up") {
            const bool boost = set.stem == "boost_up";
            out.push_back(PixelPicture(460, 150, set.ppu, [&](cairo_t* cr) {
                const double s = PopScale(i, n);
                // Moving the origin to the centre of the 460 by 150 picture before scaling makes
                // the word grow from its middle.
                cairo_translate(cr, 230, 75);
                cairo_scale(cr, s, s);
                // Rays behind the word.
                for (int k = 0; k < 12; ++k) {
                    // Twelve rays sit 30 degrees apart and turn 0.08 radians per frame. Their tips
                    // follow a flat ellipse; at the 1.15 peak it reaches 184 by about 64 pixels,
                    // inside the 230 by 75 available.
                    const double a = k * M_PI / 6 + i * 0.08;
                    SetRgb(cr, boost ? Hex(0xffe14d) : Hex(0xb6f0a0), 0.55);
                    cairo_move_to(cr, 0, 0);
                    cairo_line_to(cr, 160 * std::cos(a - 0.1), 56 * std::sin(a - 0.1));
                    cairo_line_to(cr, 160 * std::cos(a + 0.1), 56 * std::sin(a + 0.1));
                    cairo_close_path(cr);
                    cairo_fill(cr);
                }
                // The longer word gets the smaller type size, as both share one picture width.
                Text(cr, boost ? "TURBO!" : "PASSENGER!", 0, 20, boost ? 58 : 42,
                     boost ? Hex(0xffc62e) : Hex(0x6fe05a), 6);
            }));
        }
    }
    return out;
}

}  // namespace artgen
