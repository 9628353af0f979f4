/*
 * Paints street pictures in pixel space, where y runs down, out of characters and vehicles drawn
 * in world units, where y runs up. StreetScene and DrawMiniStreet clip to their box and move the
 * origin to its corner, then paint from back to front: sky, skyline, ground. StreetScene goes on
 * to hand its actors to DrawActor, which picks the drawing routine from the actor's name. Each
 * routine that moves, scales or clips the context saves it first and restores it at the end, so
 * callers get it back unchanged.
 */
#include "street_scene.h"

#include <algorithm>

#include "backdrop.h"
#include "district.h"
#include "items.h"
#include "layers.h"
#include "paint.h"
#include "people.h"
#include "vehicles.h"

namespace artgen {
namespace {

void DrawActor(cairo_t* cr, const Actor& a, double gx, double gy, double s) {
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    // The negative y scale turns the y-up drawings upright on a y-down page, and a mirrored actor
    // gets a negative x scale too. The translation comes first, so (gx, gy) stays the point where
    // the feet or wheels touch the ground.
    cairo_scale(cr, a.mirror ? -s : s, -s);
    if (a.who == "zarvo" || a.who == "dravik")
        DrawRiderPose(cr, a.who == "zarvo" ? Character::Zarvo : Character::Dravik, a.state, a.frame, a.frames,
                      a.passenger);
    else if (a.who == "psg0" || a.who == "psg1")
        DrawHailingPassenger(cr, a.who == "psg0" ? 0 : 1, a.frame * 0.8);
    else if (a.who == "danfo" || a.who == "keke" || a.who == "car" || a.who == "lastma" ||
             a.who == "ramptruck") {
        // Traffic is drawn a little smaller than the riders so that it fits beside them in a panel.
        cairo_scale(cr, 0.62, 0.62);
        DrawVehicleFrame(cr, a.who, a.frame);
    } else
        DrawItemFrame(cr, a.who, a.frame, a.frames);
    cairo_restore(cr);
}

// The width to lay a district's sky and skyline over in a picture w pixels wide: at least half a
// level's tile, so a narrow panel shows a stretch of the district rather than all of it
// squeezed in.
double StretchOf(double w, double px) {
    return std::max(w, kLayerUnits * px / 2);
}

}  // namespace

void StreetScene(cairo_t* cr, int d, double x, double y, double w, double h, const std::vector<Actor>& actors,
                 double unit) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    const double skyPx = 50, skylinePx = std::min(unit * 0.6, 95.0);
    DrawSky(cr, d, StretchOf(w, skyPx), h, skyPx);
    const double ground = h * 0.62;
    DrawSkyline(cr, d, StretchOf(w, skylinePx), ground, skylinePx);
    SetRgb(cr, DistrictLook(d).pavement);
    cairo_rectangle(cr, 0, ground, w, h * 0.05);
    cairo_fill(cr);
    SetRgb(cr, DistrictLook(d).asphalt);
    // The rectangle is h tall although it starts at 0.67 h; the clip set above cuts off what hangs
    // below the box.
    cairo_rectangle(cr, 0, ground + h * 0.05, w, h);
    cairo_fill(cr);
    SetRgb(cr, kWhite, 0.85);
    for (double xx = 10; xx < w; xx += 160) {
        cairo_rectangle(cr, xx, h * 0.86, 90, 8);
    }
    cairo_fill(cr);
    // An actor's x is a fraction of the width, so 0.5 stands in the middle. Later actors in the
    // list are painted over earlier ones.
    for (const Actor& a : actors) DrawActor(cr, a, a.x * w, h * 0.88, unit * a.scale);
    cairo_restore(cr);
}

void DrawMiniStreet(cairo_t* cr, int d, double x, double y, double w, double h) {
    cairo_save(cr);
    RoundRect(cr, x, y, w, h, 18);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    const double px = h / 6;
    DrawSky(cr, d, StretchOf(w, px), h, px);
    DrawSkyline(cr, d, StretchOf(w, px), h * 0.72, px);
    SetRgb(cr, DistrictLook(d).asphalt);
    cairo_rectangle(cr, 0, h * 0.72, w, h * 0.28);
    cairo_fill(cr);
    SetRgb(cr, kYellow);
    cairo_rectangle(cr, 0, h * 0.72, w, 4);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawRiderAt(cairo_t* cr, double x, double y, double scale, Character who, const std::string& state,
                 int i, int n, int passenger) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, -scale);
    DrawRiderPose(cr, who, state, i, n, passenger);
    cairo_restore(cr);
}

double Caption(cairo_t* cr, const std::string& text, double x, double y, double w) {
    const double size = 34, gap = 1.25;
    // Three wrapped lines give 3 * 34 * 1.25 + 26 = 153.5 pixels. The wrap width w - 40 must match
    // the one given to TextBlock below, or the box would be measured for other line breaks than
    // those drawn.
    const double h = WrapLines(cr, text, size, w - 40).size() * size * gap + 26;
    Shape(
        cr, [&] { cairo_rectangle(cr, x, y, w, h); }, Hex(0xfff1a8), 4);
    TextBlock(cr, text, x + w / 2, y + 13 + size, size, w - 40, kInk, 0, gap);
    return h;
}

}  // namespace artgen
