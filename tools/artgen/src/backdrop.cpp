/*
 * Paints the sky, skyline and street layers behind a level, each as one horizontally repeating
 * tile. DrawBackdrop reads the district and the layer from the picture's name, sizes a canvas from
 * its ppu and finishes it with the pivot that places it in the world. Colours, optional features
 * and drawing callbacks come from DistrictLook, and scattered detail comes from Dice seeded with
 * the district number. Shapes that may cross the tile's edge go through Wrapped, while repeated
 * patterns divide the width evenly. Painting runs back to front, so the order of the calls decides
 * what covers what.
 */
#include "backdrop.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "district.h"
#include "layers.h"
#include "roadside_props.h"

namespace artgen {
namespace {

// The three lower ellipses all bottom out at y + 26 * s (26, 6 + 20 and 4 + 22), which gives the
// cloud a level base; the fourth only raises the top. The outline reaches from x - 72 * s to x +
// 78 * s.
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

// Far towers behind a district's skyline, hazy with distance, so the taller view shows a city
// against the sky; the tallest reach past the top of the view.
void BackRow(cairo_t* cr, int d, double width, double ground, double px) {
    const District& look = DistrictLook(d);
    const SkyLook& sky = look.sky;
    const Rgb haze = sky.night ? Hex(0x262c58) : Mix(Hex(0x8a9ab8), sky.horizon, 0.4);
    // A district with a ridge gets hills and a mast in place of the tower row, and returns before
    // any tower is drawn.
    if (look.ridge) {
        const Rgb ridge = *look.ridge;
        Wrapped(cr, width, [&] {
            Hills(
                cr, width, 32, -4, 36, -width / 4, width * 5 / 4, ground, px,
                [](int k) {
                    // Both waves repeat after 32 steps (two turns of the sine, three of the
                    // cosine), the same 32 passed to Hills, so the ridge meets itself at the
                    // tile's edge. A change to either frequency must keep whole turns in 32.
                    return 2.0 + 0.35 * std::sin(k * 2 * M_PI / 16) + 0.2 * std::cos(k * 2 * M_PI * 3 / 32);
                },
                ridge, 0);
            const double mx = width * 0.62, mt = ground - 3.3 * px;
            SetRgb(cr, Dark(ridge, 0.7));
            cairo_set_line_width(cr, 0.08 * px);
            cairo_move_to(cr, mx - 0.3 * px, ground - 2.6 * px);
            cairo_line_to(cr, mx, mt);
            cairo_line_to(cr, mx + 0.3 * px, ground - 2.6 * px);
            // Each rung sits a share t of the way up the mast and shrinks with it: at t = 0.5 it
            // lies 2.95 * px above the ground and reaches 0.15 * px to each side.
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
    const FarTowers& row = look.towers;
    Dice dice(300 + d);
    for (int k = 0; k < row.count; ++k) {
        // Each tower starts in the first half of its own slot, so the row stays spread out however
        // the dice fall: with 10 towers over 2000 pixels, tower 3 starts between 600 and 700.
        // Random values are drawn outside the Wrapped callback, so every run of it paints the same
        // tower.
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
            // The right 28% is a darker side face; the windows below keep to the other 72%.
            SetRgb(cr, Dark(haze, 0.88));
            cairo_rectangle(cr, x + w * 0.72, foot - h, w * 0.28, h);
            cairo_fill(cr);
            SetRgb(cr, Mix(haze, kWhite, 0.3));
            cairo_rectangle(cr, x - 0.04 * px, foot - h - 0.08 * px, w + 0.08 * px, 0.08 * px);
            cairo_fill(cr);
            Windows(cr, x, foot - h, w * 0.72, h, px * 0.8, Mix(haze, kWhite, 0.22), row.lit,
                    static_cast<uint32_t>(k + 600));
        });
    }
}

// The level's sky: the district's sky down to the horizon, and its haze colour below it, where
// only the gaps between far buildings let it show.
void LevelSky(cairo_t* cr, int d, double w, double h, double px) {
    const SkyLook& s = DistrictLook(d).sky;
    SetRgb(cr, s.horizon);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // The gradient ends in the horizon colour already laid over the whole canvas, so its lower
    // edge does not show.
    DrawSky(cr, d, w, (kSkyTop - kSkyHorizon) * px, px);
}
}  // namespace

void DrawSky(cairo_t* cr, int d, double w, double h, double px) {
    const SkyLook& s = DistrictLook(d).sky;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, s.top.r, s.top.g, s.top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, s.horizon.r, s.horizon.g, s.horizon.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Stars, clouds and rain draw from this one sequence in turn, so adding or removing a draw in
    // an earlier part moves everything after it.
    Dice dice(101 + d);
    if (s.night) {
        for (int k = 0; k < 60; ++k) {
            // Sizes divided by 45 are pixel sizes at 45 pixels a unit and grow with px: at 90, a
            // star's radius runs from 1.2 to 3.6 pixels.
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
    } else if (s.sun) {
        Wrapped(cr, w, [&] {
            Shape(
                cr, [&] { Ellipse(cr, w * 0.18, h * 0.2, 1.0 * px, 1.0 * px); }, *s.sun, 0);
        });
    }
    const int clouds = s.rain ? 9 : 6;
    for (int k = 0; k < clouds; ++k) {
        // One cloud to a slot, kept a tenth of a slot from either end: with 6 clouds over 1200
        // pixels, cloud 2 lies between 420 and 580.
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
        // All streaks gather in one path and are stroked together, so where two cross the
        // translucent white is laid down once, not twice.
        cairo_stroke(cr);
    }
}

void DrawSkyline(cairo_t* cr, int d, double width, double ground, double px) {
    Dice dice(7 + d * 31);
    const District& look = DistrictLook(d);
    // Hands each skyline callback evenly slotted positions. It holds dice by reference, so it is
    // valid only during this call, and the order in which a skyline uses it decides where its
    // buildings land.
    auto spread = [&](int count, const std::function<void(double, int)>& draw) {
        for (int k = 0; k < count; ++k) {
            const double x = (k + dice.Uniform(0.0, 0.5)) * width / count;
            Wrapped(cr, width, [&] { draw(x, k); });
        }
    };
    // A hazy row of far buildings closes the gaps between the near ones.
    if (look.farHaze) {
        const Rgb haze = *look.farHaze;
        double x = 0;
        // A separate sequence, so turning the haze row on or off leaves the near buildings where
        // they are.
        Dice far(900 + d);
        while (x < width) {
            const double w = far.Uniform(0.8, 1.6) * px, h = far.Uniform(1.2, 2.6) * px * look.farHazeHeight;
            const double x0 = x;
            Wrapped(cr, width, [&] {
                SetRgb(cr, haze);
                // The last building is cut at the tile's edge, and each one is a pixel wider than
                // its share so no gap opens beside the next. In a 1000-pixel tile, a 90-pixel
                // building starting at 950 is drawn 51 wide.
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
    look.skyline({cr, width, ground, px, spread});
}

Image DrawBackdrop(const PictureEntry& pic, const Catalogue& cat) {
    // The slashes on both sides stop a district's name from matching inside a longer one. A name
    // that matches no district falls back to district 0.
    int d = 0;
    for (size_t k = 0; k < cat.districts.size(); ++k)
        if (pic.name.find("/" + cat.districts[k] + "/") != std::string::npos) d = static_cast<int>(k);
    const std::string layer = pic.name.substr(pic.name.rfind('/') + 1);
    const double px = pic.ppu;
    const int w = static_cast<int>(std::lround(kLayerUnits * px));
    // Checked before any canvas is made; the width is kLayerUnits times ppu, so a lower ppu brings
    // it down.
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
        // The ground line sits two pixels above the canvas's bottom. Buildings are drawn at px *
        // kSkylineScale, but Finish gets plain px, so the scale changes their size in the world
        // and not the layer's density.
        BackRow(canvas.cr(), d, w, h - 2, px * kSkylineScale);
        DrawSkyline(canvas.cr(), d, w, h - 2, px * kSkylineScale);
        // The pivot lies below the ground line, so that placed at kSkylinePlacedY the buildings
        // stand at the back of the far pavement.
        return canvas.Finish(w / 2.0, h - 2 + (kSkylineGround - kSkylinePlacedY) * px, px);
    }
    // Street: the three-lane road, its kerbs and pavements, and the roadside in front; at (0, 0).
    const int h = static_cast<int>(std::ceil((kStreetTop - kStreetBottom) * px));
    // Every layer name other than sky and skyline ends up here.
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    const District& look = DistrictLook(d);
    const Street street{cr, static_cast<double>(w), static_cast<double>(h), px, d};
    auto Y = [&](double worldY) { return street.Y(worldY); };
    const double u = street.MarkingUnit();
    // Far pavement, then the road, then the near pavement.
    SetRgb(cr, look.pavement);
    cairo_rectangle(cr, 0, 0, w, Y(kFarKerb));
    cairo_fill(cr);
    SetRgb(cr, look.asphalt);
    cairo_rectangle(cr, 0, Y(kFarKerb), w, Y(kNearKerb) - Y(kFarKerb));
    cairo_fill(cr);
    SetRgb(cr, look.pavement);
    cairo_rectangle(cr, 0, Y(kNearKerb), w, h - Y(kNearKerb));
    cairo_fill(cr);
    // Patches and cracks in the asphalt, scattered and wrapped.
    Dice dice(500 + d);
    for (int k = 0; k < 36; ++k) {
        // A patch is at most 90 * 0.3 = 27 units of u in half-height, so a centre kept 30 from
        // each kerb line leaves it wholly on the road.
        const double x = dice.Uniform(0, w), y = dice.Uniform(Y(kFarKerb) + 30 * u, Y(kNearKerb) - 30 * u);
        const double rx = dice.Uniform(30, 90) * u, ry = rx * dice.Uniform(0.15, 0.3);
        Wrapped(cr, w, [&] {
            SetRgb(cr, Dark(look.asphalt, 0.85));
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
            // The last dash ends at 22 + 0.25 + 1 = 23.25 of the tile's 24 dash widths, so none
            // crosses the edge and no wrapping is needed.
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
    const double stripe = street.Stripe();
    // One stripe more than kKerbStripes, because the half step splits a stripe between the tile's
    // two edges. Both halves must have the same colour, which needs kKerbStripes to be even.
    for (int k = 0; k <= kKerbStripes; ++k) {
        SetRgb(cr, k % 2 ? kInk : kYellow);
        cairo_rectangle(cr, (k - 0.5) * stripe, Y(kFarKerb) - 10 * u, stripe, 10 * u);
        cairo_rectangle(cr, (k - 0.5) * stripe, Y(kNearKerb), stripe, 20 * u);
        cairo_fill(cr);
    }
    SetRgb(cr, kInk);
    cairo_rectangle(cr, 0, Y(kNearKerb) + 20 * u, w, 3 * u);
    cairo_rectangle(cr, 0, Y(kFarKerb) - 12 * u, w, 2 * u);
    cairo_fill(cr);
    const double kerbFoot = street.KerbFoot();
    // A bridge callback takes over everything below the near kerb: the slabs, gratings, roadside
    // and front edge are then skipped.
    if (look.bridge) {
        look.bridge(street);
    } else {
        // Near pavement: slabs and drain gratings at the kerb, the roadside life, then the edge.
        const double slab = w / 24.0, front = Y(kVergeTop);
        SetRgb(cr, Dark(look.pavement, 0.82));
        cairo_set_line_width(cr, 3 * u);
        for (int k = 0; k <= 24; ++k) {
            // Joints lean left towards the viewer by a fifth of the pavement's depth. The extra
            // joint at k = 24 starts past the right edge, so whatever part of it leans back into
            // the tile continues the first joint, which may leave at the left.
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
                cr, [&] { RoundRect(cr, gx, kerbFoot + 11 * u, 150 * u, 34 * u, 6 * u); }, Hex(0x4a4550),
                2.5);
            SetRgb(cr, Hex(0x2a2228));
            // The six bars end at 12 + 5 * 22 + 10 = 132 of the grating's 150 units, inside its
            // frame.
            for (int s = 0; s < 6; ++s)
                cairo_rectangle(cr, gx + (12 + s * 22) * u, kerbFoot + 17 * u, 10 * u, 22 * u);
            cairo_fill(cr);
        }
        // Roadside life: eight spots to a tile, 4 units apart, standing on the pavement.
        const double s = 1.1 * px, g = Y(kPavementGround);
        for (int k = 0; k < 8; ++k) {
            const double x = (k + 0.5) * w / 8;
            Wrapped(cr, w, [&] { look.roadside(street, k, x, g, s); });
        }
        // Painted after the roadside, so the edge strip covers whatever hangs down over it; the
        // ink line comes last, along the strip's top, and stays 2 pixels thick at any px.
        SetRgb(cr, Dark(look.pavement, 0.75));
        cairo_rectangle(cr, 0, front - 0.12 * px, w, 0.12 * px);
        cairo_fill(cr);
        look.frontEdge(street, Y(kVergeTop));
        SetRgb(cr, kInk);
        cairo_rectangle(cr, 0, front - 0.12 * px, w, 2);
        cairo_fill(cr);
    }
    // The far pavement: slab lines.
    SetRgb(cr, Dark(look.pavement, 0.82));
    cairo_set_line_width(cr, 2 * u);
    // Starts at -1 because these joints lean right: the one beginning left of the tile matches the
    // one leaving at its right. They stop at the top of the far kerb's ink line.
    for (int k = -1; k <= kKerbStripes; ++k) {
        cairo_move_to(cr, (k + 0.5) * stripe, 0);
        cairo_line_to(cr, (k + 0.5) * stripe + 10 * u, Y(kFarKerb) - 12 * u);
    }
    cairo_stroke(cr);
    // The pivot is on the row of world height 0, so with the layer at the origin the heights given
    // to Y are the heights in the level.
    return canvas.Finish(w / 2.0, Y(0), px);
}

}  // namespace artgen
