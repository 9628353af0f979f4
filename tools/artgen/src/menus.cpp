/*
 * Paints the menu art in code with cairo: buttons, overlays, help pages, level cards and short
 * frame sets. DrawMenuPicture chooses a drawing by comparing the entry's name, less its first
 * three characters, with the names it knows; DrawMenuSet chooses by stem and returns one image per
 * frame. Both pass a lambda to PixelPicture, which runs it at once on a new canvas, so its
 * by-reference captures are still alive and cairo state set for one picture does not reach the
 * next. Small helpers paint the shared parts, and later painting covers earlier painting, so the
 * order of calls matters.
 */
#include <cmath>
#include <map>
#include <stdexcept>

#include "paint.h"
#include "people.h"
#include "rider.h"
#include "screens.h"
#include "street_scene.h"

namespace artgen {
namespace {

constexpr double kLine = 4;     // outline width of buttons and panels, pixels
constexpr double kSetLine = 3;  // outline width of the small menu sets (stars, crumbs), pixels

// Shape puts the outline outside the rectangle, so a caller must leave at least kLine pixels
// between the panel and the canvas edge; the callers here leave 10.
void Panel(cairo_t* cr, double x, double y, double w, double h, Rgb c, double r = 28) {
    Shape(
        cr, [&] { RoundRect(cr, x, y, w, h, r); }, c, kLine, 0, -8);
}

// The corner radius is half the body's height, which makes the ends full half circles: at h = 120
// the body is 108 high and the radius 54. The 6 pixel inset leaves room for the 4 pixel outline.
void Pill(cairo_t* cr, double w, double h, Rgb c, const std::string& word) {
    Shape(
        cr, [&] { RoundRect(cr, 6, 6, w - 12, h - 12, (h - 12) / 2); }, c, kLine, 0, -7);
    // A see-through gloss strip over the upper part of the body. For 380 x 120 it is 332 wide and
    // about 30 high, again with fully round ends. It is painted before the word so that it does
    // not veil the letters.
    SetRgb(cr, kWhite, 0.35);
    RoundRect(cr, 24, 14, w - 48, (h - 12) * 0.28, (h - 12) * 0.14);
    cairo_fill(cr);
    // The baseline sits below the middle, at 78 for h = 120, because text rises from its baseline;
    // capitals then look centred.
    Text(cr, word, w / 2, h / 2 + h * 0.15, h * 0.38, kWhite, 4);
}

// The icon callback gets the button's side, not its radius, and runs last so that it lies on top
// of the disc. Icons place themselves around s / 2.
void RoundButton(cairo_t* cr, double s, Rgb c, const std::function<void(double)>& icon) {
    Shape(
        cr, [&] { Ellipse(cr, s / 2, s / 2, s / 2 - 6, s / 2 - 6); }, c, kLine, 0, -6);
    icon(s);
}

void Arrow(cairo_t* cr, double s, bool right) {
    // d mirrors the horizontal offsets about the centre, so one point list serves both directions.
    // With s = 120 the tip is at x = 92.4 for right and 27.6 for left.
    const double d = right ? 1 : -1, c = s / 2;
    Shape(
        cr,
        [&] {
            Poly(cr, {c - d * s * 0.22, c - s * 0.12, c + d * 0.02 * s, c - s * 0.12, c + d * 0.02 * s,
                      c - s * 0.25, c + d * s * 0.27, c, c + d * 0.02 * s, c + s * 0.25, c + d * 0.02 * s,
                      c + s * 0.12, c - d * s * 0.22, c + s * 0.12});
        },
        kWhite, 3);
}

void Speaker(cairo_t* cr, double s, bool on) {
    const double c = s / 2;
    Shape(
        cr,
        [&] {
            Poly(cr, {c - s * 0.26, c - s * 0.1, c - s * 0.12, c - s * 0.1, c + s * 0.04, c - s * 0.25,
                      c + s * 0.04, c + s * 0.25, c - s * 0.12, c + s * 0.1, c - s * 0.26, c + s * 0.1});
        },
        kWhite, 3);
    SetRgb(cr, kWhite);
    // The round cap set here serves both branches: the sound waves and the cross that replaces
    // them.
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (on) {
        for (int k = 1; k <= 2; ++k) {
            cairo_new_path(cr);
            // Two arcs share a centre at the cone's mouth and open to the right, 0.8 radians above
            // and below the horizontal. With s = 120 their radii are 14.4 and 28.8.
            cairo_arc(cr, c + s * 0.04, c, s * 0.12 * k, -0.8, 0.8);
            cairo_stroke(cr);
        }
    } else {
        SetRgb(cr, Hex(0xe8322a));
        cairo_set_line_width(cr, s * 0.07);
        cairo_move_to(cr, c + s * 0.12, c - s * 0.14);
        cairo_line_to(cr, c + s * 0.32, c + s * 0.14);
        cairo_move_to(cr, c + s * 0.32, c - s * 0.14);
        cairo_line_to(cr, c + s * 0.12, c + s * 0.14);
        cairo_stroke(cr);
    }
}

// (x, y) is a point inside the body, not a corner, and s scales the whole lock except its fixed
// kLine outline. The shackle goes first so that the body's outline covers its open ends.
void Padlock(cairo_t* cr, double x, double y, double s) {
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, s * 0.2);
    // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle. The
    // same arc is stroked twice, wide in ink and then narrower in grey; at s = 100 the widths 20
    // and 12 leave 4 pixels of ink on both sides.
    cairo_arc(cr, x, y - s * 0.1, s * 0.38, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    SetRgb(cr, Hex(0xb9c2c9));
    cairo_set_line_width(cr, s * 0.12);
    cairo_arc(cr, x, y - s * 0.1, s * 0.38, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    Shape(
        cr, [&] { RoundRect(cr, x - s * 0.55, y - s * 0.1, s * 1.1, s * 0.85, s * 0.12); }, kYellow, kLine, 0,
        -s * 0.08);
    SetRgb(cr, kInk);
    Ellipse(cr, x, y + s * 0.22, s * 0.1, s * 0.1);
    cairo_fill(cr);
    cairo_rectangle(cr, x - s * 0.04, y + s * 0.25, s * 0.08, s * 0.25);
    cairo_fill(cr);
}

}  // namespace

Image DrawMenuPicture(const PictureEntry& pic, const Catalogue& cat) {
    // Matching ignores what the three-character prefix is. A name shorter than three characters
    // makes substr throw std::out_of_range.
    const std::string n = pic.name.substr(3);
    const double ppu = pic.ppu;
    static const std::map<std::string, std::pair<Rgb, std::string>> pills = {
        {"button_play", {Hex(0x2e9e4f), "PLAY"}},
        {"button_help", {Hex(0x2f7bd6), "HELP"}},
        {"button_leaderboard", {Hex(0x6a2fa0), "SCORES"}},
        {"button_next", {Hex(0x2f7bd6), "NEXT"}},
        {"button_letsgo", {Hex(0x2e9e4f), "LET'S GO!"}},
        {"resume", {Hex(0x2e9e4f), "RESUME"}},
        {"restart", {Hex(0xf07a22), "RESTART"}},
        {"quit", {Hex(0xe23b2e), "QUIT"}},
        {"button_replay", {Hex(0xf07a22), "REPLAY"}},
        {"button_nextlevel", {Hex(0x2e9e4f), "NEXT LEVEL"}},
        {"button_continue", {Hex(0x2e9e4f), "CONTINUE"}},
        {"button_share", {Hex(0x2f7bd6), "SHARE"}},
        {"button_ok", {Hex(0x2e9e4f), "OK"}}};
    // The table gives these buttons their colour and word, so another button of this size needs
    // just a new row.
    if (auto it = pills.find(n); it != pills.end())
        return PixelPicture(380, 120, ppu,
                            [&](cairo_t* cr) { Pill(cr, 380, 120, it->second.first, it->second.second); });
    if (n == "pausebtn")
        return PixelPicture(120, 120, ppu, [&](cairo_t* cr) {
            RoundButton(cr, 120, Hex(0xf07a22), [&](double s) {
                Shape(
                    cr, [&] { RoundRect(cr, s * 0.33, s * 0.3, s * 0.12, s * 0.4, 4); }, kWhite, 3);
                Shape(
                    cr, [&] { RoundRect(cr, s * 0.55, s * 0.3, s * 0.12, s * 0.4, 4); }, kWhite, 3);
            });
        });
    if (n == "next" || n == "previous" || n == "home" || n == "button_close" || n == "sound_on" ||
        n == "sound_off")
        return PixelPicture(120, 120, ppu, [&](cairo_t* cr) {
            // Red for closing, green for home, and blue for the arrows and the speaker.
            const Rgb c = n == "button_close" ? Hex(0xe23b2e) : n == "home" ? Hex(0x2e9e4f) : Hex(0x2f7bd6);
            RoundButton(cr, 120, c, [&](double s) {
                if (n == "next" || n == "previous")
                    Arrow(cr, s, n == "next");
                else if (n == "sound_on" || n == "sound_off")
                    Speaker(cr, s, n == "sound_on");
                else if (n == "home")
                    Shape(
                        cr,
                        [&] {
                            Poly(cr, {s * 0.5, s * 0.22, s * 0.78, s * 0.48, s * 0.7, s * 0.48, s * 0.7,
                                      s * 0.76, s * 0.3, s * 0.76, s * 0.3, s * 0.48, s * 0.22, s * 0.48});
                        },
                        kWhite, 3);
                else {
                    // button_close is what remains here: the outer test admits six names and the
                    // branches above take the other five.
                    SetRgb(cr, kWhite);
                    cairo_set_line_width(cr, s * 0.1);
                    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                    cairo_move_to(cr, s * 0.34, s * 0.34);
                    cairo_line_to(cr, s * 0.66, s * 0.66);
                    cairo_move_to(cr, s * 0.66, s * 0.34);
                    cairo_line_to(cr, s * 0.34, s * 0.66);
                    cairo_stroke(cr);
                }
            });
        });
    if (n == "pause_overlay")
        return PixelPicture(780, 540, ppu, [&](cairo_t* cr) {
            Panel(cr, 10, 10, 760, 520, Hex(0x3a2050));
            Text(cr, "PAUSED", 390, 110, 76, kYellow, 6);
            Text(cr, "Take a breath, okada man!", 390, 170, 32, kWhite, 0);
        });
    if (n == "countdown_overlay")
        return PixelPicture(480, 270, ppu, [&](cairo_t* cr) {
            // The tint thickens outwards, from 0.35 opacity within 40 pixels of the centre to 0.7
            // at radius 300. The corners are about 275 pixels away, so they reach roughly 0.67 and
            // the full value is never shown.
            cairo_pattern_t* g = cairo_pattern_create_radial(240, 135, 40, 240, 135, 300);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.06, 0.15, 0.35);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.06, 0.15, 0.7);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            // cairo_set_source took its own reference, so this releases the one from creation.
            cairo_pattern_destroy(g);
        });
    if (n == "help1" || n == "help2")
        return PixelPicture(1200, 700, ppu, [&](cairo_t* cr) {
            Panel(cr, 10, 10, 1180, 680, Hex(0xfff1dc));
            const bool one = n == "help1";
            Text(cr, one ? "HOW TO RIDE (1/2)" : "HOW TO RIDE (2/2)", 600, 90, 56, Hex(0xe23b2e), 0);
            struct Line {
                std::string text;
                // Selects the small scene beside the text in the switch below: 0 to 2 belong to
                // the first page, 3 to 5 to the second. A new kind needs its own case, or it falls
                // into the default drawing.
                int kind;
            };
            const std::vector<Line> lines =
                one ? std::vector<Line>{{"Swipe up or down to change lane.", 0},
                                        {"Ride through waiting passengers: N300 when you drop them.", 1},
                                        {"Potholes shake you and cost money.", 2}}
                    : std::vector<Line>{{"Pick up a boost, then double tap for TURBO.", 3},
                                        {"Hit a ramp and you fly over the traffic.", 4},
                                        {"Five crashes end the run. Never touch LASTMA!", 5}};
            for (size_t k = 0; k < lines.size(); ++k) {
                // Rows start at 200, 370 and 540. A fourth would start at 710, below the 700 pixel
                // canvas.
                const double y = 200 + k * 170;
                cairo_save(cr);
                cairo_translate(cr, 230, y + 100);
                // The figures are drawn with y up, 60 pixels to a unit, so the negative factor
                // flips the axis. For the first row the origin lands at (230, 300).
                cairo_scale(cr, 60, -60);
                switch (lines[k].kind) {
                    case 0:
                        DrawRiderPose(cr, Character::Zarvo, "Move", 0, 25, -1);
                        break;
                    case 1:
                        DrawHailingPassenger(cr, 0, 1.0);
                        break;
                    case 2:
                        DrawRiderPose(cr, Character::Zarvo, "Hit Pothole", 3, 20, -1);
                        break;
                    case 3:
                        DrawRiderPose(cr, Character::Zarvo, "Turbo Move", 0, 32, -1);
                        break;
                    case 4:
                        DrawRiderPose(cr, Character::Zarvo, "Jump", 1, 2, -1);
                        break;
                    default:
                        DrawRiderPose(cr, Character::Zarvo, "Hit", 10, 20, -1);
                        break;
                }
                // The flip and scale must be undone before the text, which is laid out in pixels
                // with y down.
                cairo_restore(cr);
                // Centred on 780 and at most 740 wide, a line spans 410 to 1150, clear of the
                // figure's origin and inside the panel.
                TextBlock(cr, lines[k].text, 780, y + 30, 40, 740, kInk);
            }
        });
    if (n == "header")
        return PixelPicture(760, 130, ppu, [&](cairo_t* cr) {
            Shape(
                cr,
                [&] {
                    // The fourth number pair pulls the middle of the right edge in to x = 720,
                    // cutting a ribbon notch. The title is centred on 360, left of the plate's
                    // middle at 380, to suit it.
                    Poly(cr, {10, 20, 750, 20, 720, 65, 750, 110, 10, 110});
                },
                Hex(0xe23b2e), kLine, 0, -8);
            Text(cr, "SELECT LEVEL", 360, 88, 60, kYellow, 5);
        });
    if (n == "container")
        return PixelPicture(400, 120, ppu, [&](cairo_t* cr) {
            SetRgb(cr, kWhite, 0.55);
            RoundRect(cr, 8, 8, 384, 104, 20);
            cairo_fill(cr);
        });
    if (n == "points-back")
        return PixelPicture(240, 64, ppu, [&](cairo_t* cr) {
            Shape(
                cr, [&] { RoundRect(cr, 4, 4, 232, 56, 28); }, Hex(0x3a2050), 3);
        });
    if (n == "disabled")
        return PixelPicture(400, 320, ppu, [&](cairo_t* cr) {
            SetRgb(cr, Hex(0x2a2a34), 1);
            // The same rectangle and corner radius as the body of a card_ picture, but without an
            // outline, so it stops 4 pixels short of the canvas edge that a card's outline
            // reaches.
            RoundRect(cr, 4, 4, 392, 312, 26);
            cairo_fill(cr);
        });
    if (n == "lock") return PixelPicture(130, 150, ppu, [&](cairo_t* cr) { Padlock(cr, 65, 70, 100); });
    if (n == "difficulty_notice")
        return PixelPicture(860, 460, ppu, [&](cairo_t* cr) {
            Panel(cr, 10, 10, 840, 440, Hex(0xfff1dc));
            Text(cr, "EASY MODE", 430, 100, 60, Hex(0x2e9e4f), 0);
            TextBlock(cr,
                      "Riders go slower and traffic comes less often. Easy-mode money does not count on the "
                      "leaderboard.",
                      430, 180, 38, 740, kInk);
        });
    if (n.rfind("card_", 0) == 0) {
        // Levels in names count from 1 while the lists count from 0: card_3 uses index 2. The
        // number must lie between 1 and the size of cat.districts, and std::stoi throws if no
        // number follows the underscore.
        const int level = std::stoi(n.substr(5));
        return PixelPicture(400, 320, ppu, [&](cairo_t* cr) {
            Shape(
                cr, [&] { RoundRect(cr, 4, 4, 392, 312, 26); }, kWhite, kLine, 0, -6);
            DrawMiniStreet(cr, level - 1, 16, 16, 368, 200);
            // The number badge comes after the street so that it stays on top of it.
            Shape(
                cr, [&] { Ellipse(cr, 60, 60, 38, 38); }, kYellow, kLine, 0, -4);
            Text(cr, std::to_string(level), 60, 80, 52, Hex(0xe23b2e), 0);
            Text(cr, cat.districts[level - 1], 200, 260, 34, Hex(0x3a2050), 0);
        });
    }
    // An unknown name stops the run with the full name, prefix included, instead of yielding an
    // empty picture.
    throw std::runtime_error("no drawing for " + pic.name);
}

std::vector<Image> DrawMenuSet(const SetEntry& set) {
    std::vector<Image> out;
    for (int i = 0; i < set.frames; ++i) {
        if (set.stem == "level_stars") {
            out.push_back(PixelPicture(300, 104, set.ppu, [&](cairo_t* cr) {
                for (int k = 0; k < 3; ++k) {
                    // Stars are centred at x = 56, 150 and 244, the middle one larger and higher.
                    // Frame i lights the first i stars, so showing none to three lit takes four
                    // frames.
                    const double cx = 56 + k * 94, cy = k == 1 ? 46 : 58, r = k == 1 ? 42 : 36;
                    Shape(
                        cr, [&] { StarPath(cr, cx, cy, r, 5, 0.45, -M_PI / 2); },
                        k < i ? Hex(0xffc62e) : Hex(0x8d8a92), kSetLine, -3, 4);
                }
            }));
        } else if (set.stem == "crumbs") {
            out.push_back(PixelPicture(84, 36, set.ppu, [&](cairo_t* cr) {
                // Frame i lights dot i, so frame 0 lights the left dot and frame 1 the right.
                for (int k = 0; k < 2; ++k)
                    Shape(
                        cr, [&] { Ellipse(cr, 24 + k * 36, 18, 11, 11); }, k == i ? kWhite : Hex(0x8d8a92),
                        kSetLine);
            }));
        } else {  // circlemask: the view opens through a growing circle
            out.push_back(PixelPicture(480, 270, set.ppu, [&](cairo_t* cr) {
                // t runs from 0 on the first frame to 1 on the last, which requires at least two
                // frames; a single one would divide zero by zero.
                const double t = static_cast<double>(i) / (set.frames - 1);
                // Eases in and out: t = 0.5 gives 145, and t = 1 gives 290, beyond the corners at
                // about 275, so the last frame is fully open.
                const double r = 290 * t * t * (3 - 2 * t);
                // Under the even-odd rule the circle inside the rectangle counts as a hole, so the
                // dark fill covers just the area around it.
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_rectangle(cr, 0, 0, 480, 270);
                // A zero radius would give Ellipse a scale of zero, which cairo rejects by putting
                // the context into a lasting error state.
                if (r > 0.5) Ellipse(cr, 240, 135, r, r);
                SetRgb(cr, Hex(0x1a1020));
                cairo_fill(cr);
                // The yellow rim is dropped once it would lie wholly beyond the corners.
                if (r > 0.5 && r < 280) {
                    SetRgb(cr, kYellow);
                    cairo_set_line_width(cr, 3);
                    Ellipse(cr, 240, 135, r, r);
                    cairo_stroke(cr);
                }
            }));
        }
    }
    return out;
}

}  // namespace artgen
