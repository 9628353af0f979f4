#include "street_scene.h"

#include <algorithm>

#include "backdrop.h"
#include "district.h"
#include "items.h"
#include "paint.h"
#include "people.h"
#include "vehicles.h"

namespace artgen {
namespace {

void DrawActor(cairo_t* cr, const Actor& a, double gx, double gy, double s) {
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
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

}  // namespace

void StreetScene(cairo_t* cr, int d, double x, double y, double w, double h, const std::vector<Actor>& actors,
                 double unit) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    DrawSky(cr, d, w, h, 50);
    const double ground = h * 0.62;
    DrawSkyline(cr, d, w, ground, std::min(unit * 0.6, 95.0));
    SetRgb(cr, Hex(0xc9b89a));
    cairo_rectangle(cr, 0, ground, w, h * 0.05);
    cairo_fill(cr);
    SetRgb(cr, DistrictLook(d).sky.night ? DistrictLook(d).asphalt : Hex(0x5d5963));
    cairo_rectangle(cr, 0, ground + h * 0.05, w, h);
    cairo_fill(cr);
    SetRgb(cr, kWhite, 0.85);
    for (double xx = 10; xx < w; xx += 160) {
        cairo_rectangle(cr, xx, h * 0.86, 90, 8);
    }
    cairo_fill(cr);
    for (const Actor& a : actors) DrawActor(cr, a, a.x * w, h * 0.88, unit * a.scale);
    cairo_restore(cr);
}

void DrawMiniStreet(cairo_t* cr, int d, double x, double y, double w, double h) {
    cairo_save(cr);
    RoundRect(cr, x, y, w, h, 18);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    DrawSky(cr, d, w, h, h / 6);
    DrawSkyline(cr, d, w, h * 0.72, h / 6);
    SetRgb(cr, Hex(0x5d5963));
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

void Caption(cairo_t* cr, const std::string& text, double x, double y, double w) {
    const double size = 34;
    // Measure the wrapped height by drawing into nothing first.
    int lines = 1;
    {
        double lineW = 0;
        std::string word;
        for (size_t k = 0; k <= text.size(); ++k) {
            if (k == text.size() || text[k] == ' ') {
                const double ww = TextWidth(cr, word + " ", size);
                if (lineW + ww > w - 40 && lineW > 0) {
                    ++lines;
                    lineW = 0;
                }
                lineW += ww;
                word.clear();
            } else {
                word += text[k];
            }
        }
    }
    const double h = lines * size * 1.25 + 26;
    Shape(
        cr, [&] { cairo_rectangle(cr, x, y, w, h); }, Hex(0xfff1a8), 4);
    TextBlock(cr, text, x + w / 2, y + 13 + size, size, w - 40, kInk);
}

}  // namespace artgen
