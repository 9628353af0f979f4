/*
 * Paints the pictures shown when a level ends, together with the share card and a light overlay.
 * DrawLevelEndPicture splits the picture's name at its slashes, takes the level from the second
 * part and lets the third choose between success, failure and a closing strip. Each of these is
 * layered in order: the street scene, then weather or confetti, then the lettering on top.
 * Coordinates are pixels with y down.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "paint.h"
#include "screens.h"
#include "street_scene.h"

namespace artgen {
namespace {

constexpr int kW = kScreenW, kH = kScreenH;

// Scatters count pieces over the upper 70 percent of the screen, taking the five colours in turn.
// Callers pass different seeds, such as 901 for level 1 and 902 for level 2, to vary the scatter.
void Confetti(cairo_t* cr, uint32_t seed, int count) {
    Dice dice(seed);
    const Rgb colours[5] = {kYellow, Hex(0xe23b2e), Hex(0x2e9e4f), Hex(0x2f7bd6), Hex(0xe0408a)};
    for (int k = 0; k < count; ++k) {
        cairo_save(cr);
        cairo_translate(cr, dice.Uniform(0, kW), dice.Uniform(0, kH * 0.7));
        // The piece is drawn around the origin, so it turns about its own centre. Nearly half a
        // turn is enough, as a rectangle looks the same after a full half.
        cairo_rotate(cr, dice.Uniform(0, 3.1));
        SetRgb(cr, colours[k % 5]);
        cairo_rectangle(cr, -9, -5, 18, 10);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void Banner(cairo_t* cr, const std::string& text, Rgb c) {
    Shape(
        cr,
        [&] {
            // A ribbon 1000 pixels wide centred on x 960, with both ends notched inward by 60 at
            // mid height.
            Poly(cr, {460, 40, 1460, 40, 1400, 120, 1460, 200, 460, 200, 520, 120});
        },
        c, 6, 0, -10);
    Text(cr, text, 960, 150, 90, kYellow, 7);
}

}  // namespace

Image DrawLevelEndPicture(const PictureEntry& pic, const Catalogue& cat) {
    Canvas canvas(kW, kH);
    cairo_t* cr = canvas.cr();
    // Level end pictures and the closing strips.
    const std::vector<std::string> parts = [&] {
        std::vector<std::string> out;
        size_t start = 0;
        // Running one step past the last character stores the final part, which has no slash after
        // it: "A/2/Fail" gives "A", "2" and "Fail".
        for (size_t k = 0; k <= pic.name.size(); ++k)
            if (k == pic.name.size() || pic.name[k] == '/') {
                out.push_back(pic.name.substr(start, k - start));
                start = k + 1;
            }
        return out;
    }();
    // The name needs at least three parts, and a fourth for a closing strip. std::stoi throws when
    // a part does not begin with a number.
    const int level = std::stoi(parts[1]);
    const double unit = 190;
    if (parts[2] == "Success") {
        // Levels count from 1, while the district index passed here and used in cat.districts
        // counts from 0.
        StreetScene(cr, level - 1, 0, 0, kW, kH, {{"zarvo", "End", 6, 7, -1, 0.24, 1.4}}, unit);
        Confetti(cr, 900 + level, 140);
        Banner(cr, "WELL DONE!", Hex(0x2e9e4f));
        Text(cr, "Level " + std::to_string(level) + " - " + cat.districts[level - 1], 960, 270, 56, kWhite,
             5);
    } else if (parts[2] == "Fail") {
        StreetScene(cr, level - 1, 0, 0, kW, kH, {{"zarvo", "Hit", 10, 20, -1, 0.18, 1.4}}, unit);
        // The dark wash goes over the scene before the rain and the banner, so those keep their
        // full brightness.
        SetRgb(cr, Hex(0x2a3050), 0.45);
        cairo_paint(cr);
        SetRgb(cr, kWhite, 0.45);
        cairo_set_line_width(cr, 3);
        Dice dice(300 + level);
        // All 220 streaks gather in one path and are stroked once, so crossing streaks do not add
        // up to brighter spots as separate translucent strokes would.
        for (int k = 0; k < 220; ++k) {
            const double x = dice.Uniform(0, kW), y = dice.Uniform(0, kH);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 10, y + 34);
        }
        cairo_stroke(cr);
        Banner(cr, "TRY AGAIN!", Hex(0xe23b2e));
        Text(cr, "Level " + std::to_string(level) + " - " + cat.districts[level - 1], 960, 270, 56, kWhite,
             5);
    } else {
        // The closing strips of the last level.
        const int strip = std::stoi(parts[3]);
        // Strips count from 1, so this check also guards the strip - 1 index below.
        if (strip < 1 || strip > static_cast<int>(cat.story.closing.size()))
            throw std::runtime_error("the story has no closing strip for " + pic.name);
        const ClosingStrip& s = cat.story.closing[strip - 1];
        StreetScene(cr, s.district, 0, 0, kW, kH, s.actors, unit);
        if (strip == 3) Confetti(cr, 77, 160);
        Caption(cr, s.caption, 260, 40, 1400);
    }
    return canvas.Finish(kW / 2.0, kH / 2.0, pic.ppu);
}

// The share card: the picture the result message is laid over.
Image DrawShareCard(const PictureEntry& pic) {
    return PixelPicture(1000, 560, pic.ppu, [&](cairo_t* cr) {
        DrawMiniStreet(cr, 0, 0, 0, 1000, 560);
        // The translucent panel darkens the lower part of the street; the rider comes later and
        // stands in front of it.
        SetRgb(cr, Hex(0x3a2050), 0.55);
        RoundRect(cr, 40, 300, 920, 220, 30);
        cairo_fill(cr);
        Text(cr, "Mr Zarvo HD", 330, 110, 90, kYellow, 7);
        DrawRiderAt(cr, 820, 420, 95, Character::Zarvo, "End", 6, 7);
    });
}

Image DrawLevelEndLight(const PictureEntry& pic) {
    // Warm sunlight in soft rays around a bright core, on black: the screen lays it over the
    // winner's picture with a lightening blend, so black leaves the picture as it is.
    constexpr int kSize = 1024;
    constexpr double c = kSize / 2.0;
    constexpr int kRays = 14;
    return PixelPicture(kSize, kSize, pic.ppu, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (int k = 0; k < kRays; ++k) {
            // Rays are about 0.45 radians apart and 0.18 wide, so dark gaps remain between them.
            const double a = 2 * 3.14159265358979 * k / kRays, half = 0.09;
            // The ray fades to nothing at radius c, the same distance as its outer corners, so no
            // hard end shows.
            cairo_pattern_t* ray = cairo_pattern_create_radial(c, c, 20, c, c, c);
            cairo_pattern_add_color_stop_rgba(ray, 0, 1.0, 0.86, 0.55, 0.55);
            cairo_pattern_add_color_stop_rgba(ray, 1, 1.0, 0.86, 0.55, 0);
            cairo_move_to(cr, c, c);
            cairo_line_to(cr, c + c * std::cos(a - half), c + c * std::sin(a - half));
            cairo_line_to(cr, c + c * std::cos(a + half), c + c * std::sin(a + half));
            cairo_close_path(cr);
            cairo_set_source(cr, ray);
            cairo_fill(cr);
            cairo_pattern_destroy(ray);
        }
        // The core glow lies over the rays. Its last stop has zero alpha at radius c, and Cairo
        // extends that stop outward, so the picture's corners stay black.
        cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.95, 0.8, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 0.35, 1.0, 0.8, 0.45, 0.35);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.7, 0.3, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    });
}

}  // namespace artgen
