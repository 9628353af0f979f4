/*
 * Draws the traffic vehicles frame by frame, as side views facing right with y up and the ground
 * at 0. DrawVehicleSet asks DrawVehicleFrame for every position of a set, counting from 1.
 * DrawVehicleFrame splits the position into a driving or a crash frame, works out wheel angle,
 * bounce and tilt, and calls the body routine chosen by the stem. The bodies share the wheel and
 * window helpers and depend on painting order, since later shapes cover earlier ones. Crash
 * flashes and smoke go on last, outside the body's own shaking.
 */
#include "vehicles.h"

#include <cmath>

#include "paint.h"

namespace artgen {
namespace {

constexpr double kLine = kRoadLine;

// The centre is placed at height r, so a wheel of any radius rests on y 0. The angle is subtracted
// because a vehicle rolling to the right turns its wheels clockwise, which is negative in y-up
// space.
void CarWheel(cairo_t* cr, double x, double r, double angle) {
    Shape(
        cr, [&] { Ellipse(cr, x, r, r, r); }, Hex(0x2d2a2e), kLine);
    Shape(
        cr, [&] { Ellipse(cr, x, r, r * 0.55, r * 0.55); }, Hex(0xc9d0d6), kLine * 0.7);
    SetRgb(cr, Hex(0x6d757c));
    for (int k = 0; k < 6; ++k) {
        // Six marks 60 degrees apart make the wheel look the same after each sixth of a turn.
        // DrawVehicleFrame relies on this to close its driving loop, so a different count needs a
        // different step there.
        const double a = -angle + k * M_PI / 3;
        Ellipse(cr, x + std::cos(a) * r * 0.33, r + std::sin(a) * r * 0.33, r * 0.07, r * 0.07);
        cairo_fill(cr);
    }
    Shape(
        cr, [&] { Ellipse(cr, x, r, r * 0.14, r * 0.14); }, Hex(0x8d959c), kLine * 0.5);
}

// The flash of a crash into the back of a vehicle.
void Burst(cairo_t* cr, double x, double y, double r, Rgb c) {
    StarPath(cr, x, y, r, 8, 0.5, 0);
    FillAndInk(cr, c, kLine);
}

// A puff of smoke from a crashed vehicle's bonnet.
void Puff(cairo_t* cr, double x, double y, double r, Rgb c) {
    Shape(
        cr,
        [&] {
            Ellipse(cr, x, y, r, r * 0.85);
            Ellipse(cr, x + r * 0.8, y + r * 0.2, r * 0.7, r * 0.6);
            Ellipse(cr, x - r * 0.7, y + r * 0.1, r * 0.6, r * 0.55);
        },
        c, 0);
}

// Draws a pane with (x, y) as its lower left corner. skin is read only when person is true. The
// white glint comes last so that it lies over the person as well as the glass.
void Window(cairo_t* cr, double x, double y, double w, double h, bool person, Rgb skin) {
    Shape(
        cr, [&] { RoundRect(cr, x, y, w, h, 0.08); }, Hex(0x8fd3f0), kLine, 0.04, -0.04);
    if (person) {
        Shape(
            cr, [&] { Ellipse(cr, x + w * 0.5, y + h * 0.35, w * 0.22, h * 0.28); }, skin, kLine * 0.7);
        Shape(
            cr, [&] { RoundRect(cr, x + w * 0.18, y - 0.01, w * 0.64, h * 0.16, 0.04); }, Hex(0x5a6f8a), 0);
    }
    SetRgb(cr, kWhite, 0.7);
    cairo_set_line_width(cr, 0.04);
    cairo_move_to(cr, x + w * 0.75, y + h * 0.85);
    cairo_line_to(cr, x + w * 0.9, y + h * 0.55);
    cairo_stroke(cr);
}

// Vehicle bodies, side view facing right, ground at y 0.
void Danfo(cairo_t* cr, double wheel, int) {
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, -2.05, 0.42);
            cairo_line_to(cr, -2.05, 1.95);
            cairo_curve_to(cr, -2.05, 2.12, -1.95, 2.15, -1.8, 2.15);
            cairo_line_to(cr, 1.35, 2.15);
            cairo_curve_to(cr, 1.7, 2.15, 2.0, 1.5, 2.05, 1.05);
            cairo_line_to(cr, 2.05, 0.42);
            cairo_close_path(cr);
        },
        kYellow, kLine, 0.05, 0.07);
    // The black stripes every Lagos bus wears.
    SetRgb(cr, Hex(0x1d1a1c));
    cairo_rectangle(cr, -2.05, 1.0, 4.1, 0.11);
    cairo_rectangle(cr, -2.05, 1.2, 4.1, 0.06);
    cairo_fill(cr);
    const Rgb skins[4] = {Hex(0x6b3f24), Hex(0x8a5634), Hex(0x5c3620), Hex(0x7a4a2a)};
    // The windows start at -1.85, -1.07, -0.29 and 0.49, and the last ends at 1.11, short of the
    // windscreen at 1.28. The third seat is left empty.
    for (int k = 0; k < 4; ++k) Window(cr, -1.85 + k * 0.78, 1.38, 0.62, 0.58, k != 2, skins[k]);
    Shape(
        cr,
        [&] {
            Poly(cr, {1.28, 1.38, 1.5, 1.38, 1.9, 1.2, 1.78, 1.96, 1.28, 1.96});
        },
        Hex(0x8fd3f0), kLine);
    // Sliding door seam, bumper, lights, roof rack with luggage.
    SetRgb(cr, Dark(kYellow, 0.55));
    cairo_set_line_width(cr, 0.03);
    // The seam is stroked, not filled, and its top at 1.32 stays just below the window sills at
    // 1.38.
    cairo_rectangle(cr, 0.2, 0.5, 0.9, 0.82);
    cairo_stroke(cr);
    Shape(
        cr, [&] { RoundRect(cr, -2.12, 0.36, 4.24, 0.14, 0.05); }, Hex(0x5d6670), kLine);
    Shape(
        cr, [&] { Ellipse(cr, 2.0, 0.8, 0.07, 0.1); }, Hex(0xfff3b0), kLine * 0.7);
    Shape(
        cr, [&] { RoundRect(cr, -2.1, 0.7, 0.08, 0.22, 0.03); }, Hex(0xff3b30), kLine * 0.7);
    Shape(
        cr, [&] { RoundRect(cr, -1.6, 2.15, 2.6, 0.08, 0.03); }, Hex(0x4a4550), kLine * 0.7);
    Shape(
        cr, [&] { RoundRect(cr, -1.4, 2.23, 0.8, 0.35, 0.08); }, Hex(0x3c8dd6), kLine, 0.03, 0.03);
    Shape(
        cr, [&] { RoundRect(cr, -0.55, 2.23, 0.6, 0.28, 0.08); }, Hex(0xd64f3c), kLine, 0.03, 0.03);
    Shape(
        cr, [&] { RoundRect(cr, 0.1, 2.23, 0.7, 0.22, 0.08); }, Hex(0x4f9e3a), kLine, 0.03, 0.03);
    // The wheels come after the body, whose lower edge is at 0.42, so their tops at 0.76 show in
    // front of it.
    CarWheel(cr, -1.35, 0.38, wheel);
    CarWheel(cr, 1.35, 0.38, wheel);
}

void Keke(cairo_t* cr, double wheel, int) {
    // Canopy poles, roof, cab body, driver and the rear bench.
    cairo_set_line_width(cr, 0.07);
    SetRgb(cr, kInk);
    cairo_move_to(cr, -1.15, 1.0);
    cairo_line_to(cr, -1.15, 1.95);
    cairo_move_to(cr, 0.55, 1.2);
    cairo_line_to(cr, 0.7, 1.95);
    cairo_stroke(cr);
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, -1.3, 1.9);
            cairo_curve_to(cr, -1.2, 2.25, 0.6, 2.25, 0.85, 1.95);
            cairo_line_to(cr, 0.8, 1.85);
            cairo_line_to(cr, -1.3, 1.85);
            cairo_close_path(cr);
        },
        Hex(0x2e9e4f), kLine, 0.03, 0.05);
    Shape(
        cr, [&] { Ellipse(cr, -0.15, 1.45, 0.2, 0.2); }, Hex(0x6b3f24), kLine);
    Shape(
        cr, [&] { Ellipse(cr, -0.8, 1.42, 0.19, 0.19); }, Hex(0x8a5634), kLine);
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, -1.3, 0.35);
            cairo_line_to(cr, -1.3, 1.15);
            cairo_line_to(cr, -0.4, 1.15);
            cairo_line_to(cr, 0.55, 1.25);
            cairo_curve_to(cr, 1.0, 1.2, 1.25, 0.8, 1.25, 0.35);
            cairo_close_path(cr);
        },
        kYellow, kLine, 0.04, 0.06);
    SetRgb(cr, Hex(0x2e9e4f));
    cairo_rectangle(cr, -1.3, 0.7, 2.5, 0.1);
    cairo_fill(cr);
    Shape(
        cr,
        [&] {
            Poly(cr, {0.6, 1.25, 0.95, 1.95, 0.75, 1.95, 0.5, 1.25});
        },
        Hex(0x8fd3f0), kLine * 0.8);
    Shape(
        cr, [&] { Ellipse(cr, 1.2, 0.95, 0.07, 0.09); }, Hex(0xfff3b0), kLine * 0.7);
    // The front wheel is smaller, 0.27 against 0.3, yet both touch the road because CarWheel lifts
    // each centre by its own radius. Both get the same angle.
    CarWheel(cr, -0.85, 0.3, wheel);
    CarWheel(cr, 0.95, 0.27, wheel);
}

void Car(cairo_t* cr, double wheel, int) {
    const Rgb blue = Hex(0x2f7bd6);
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, -1.8, 0.35);
            cairo_line_to(cr, -1.85, 0.95);
            cairo_line_to(cr, -1.0, 1.05);
            cairo_curve_to(cr, -0.7, 1.55, 0.6, 1.6, 0.8, 1.05);
            cairo_line_to(cr, 1.75, 0.9);
            cairo_curve_to(cr, 1.85, 0.8, 1.85, 0.45, 1.8, 0.35);
            cairo_close_path(cr);
        },
        blue, kLine, 0.04, 0.06);
    // The two panes stop at -0.12 and -0.02, which leaves a pillar 0.1 wide between them. The door
    // seam drawn further down at x -0.1 runs up to meet it.
    Shape(
        cr,
        [&] {
            Poly(cr, {-0.85, 1.07, -0.12, 1.07, -0.12, 1.45, -0.55, 1.43});
        },
        Hex(0x8fd3f0), kLine * 0.8);
    Shape(
        cr,
        [&] {
            Poly(cr, {-0.02, 1.07, 0.68, 1.07, 0.45, 1.42, -0.02, 1.45});
        },
        Hex(0x8fd3f0), kLine * 0.8);
    // The driver is painted after the glass, which would otherwise cover the head. It spans 1.10
    // to 1.34, inside the front pane.
    Shape(
        cr, [&] { Ellipse(cr, 0.2, 1.22, 0.11, 0.12); }, Hex(0x7a4a2a), kLine * 0.6);
    SetRgb(cr, Dark(blue, 0.55));
    cairo_set_line_width(cr, 0.03);
    cairo_move_to(cr, -0.1, 0.45);
    cairo_line_to(cr, -0.1, 1.05);
    cairo_stroke(cr);
    Shape(
        cr, [&] { RoundRect(cr, 1.65, 0.6, 0.15, 0.14, 0.04); }, Hex(0xfff3b0), kLine * 0.7);
    Shape(
        cr, [&] { RoundRect(cr, -1.9, 0.65, 0.1, 0.16, 0.03); }, Hex(0xff3b30), kLine * 0.7);
    Shape(
        cr, [&] { RoundRect(cr, -1.92, 0.32, 3.82, 0.12, 0.05); }, Hex(0x5d6670), kLine);
    CarWheel(cr, -1.15, 0.34, wheel);
    CarWheel(cr, 1.15, 0.34, wheel);
}

void Lastma(cairo_t* cr, double wheel, int frame) {
    const Rgb white = Hex(0xf3f1ea), green = Hex(0x1f8a4c), maroon = Hex(0x8a2232);
    Shape(
        cr,
        [&] {
            Poly(cr, {-1.95, 0.38, -1.95, 1.75, 0.9, 1.75, 1.45, 1.1, 1.95, 1.0, 1.95, 0.38});
        },
        white, kLine, 0.04, 0.06);
    SetRgb(cr, green);
    cairo_rectangle(cr, -1.95, 0.75, 3.9, 0.16);
    cairo_fill(cr);
    SetRgb(cr, maroon);
    cairo_rectangle(cr, -1.95, 0.91, 3.9, 0.07);
    cairo_fill(cr);
    // Both rear windows are empty, so the black passed as skin is not used.
    Window(cr, -1.75, 1.12, 0.7, 0.48, false, Hex(0x000000));
    Window(cr, -0.9, 1.12, 0.7, 0.48, false, Hex(0x000000));
    Shape(
        cr,
        [&] {
            Poly(cr, {0.05, 1.12, 0.85, 1.12, 1.3, 1.1, 0.85, 1.62, 0.05, 1.62});
        },
        Hex(0x8fd3f0), kLine * 0.8);
    Shape(
        cr, [&] { Ellipse(cr, 0.5, 1.32, 0.13, 0.14); }, Hex(0x6b3f24), kLine * 0.6);
    Shape(
        cr, [&] { RoundRect(cr, 0.33, 1.42, 0.34, 0.1, 0.03); }, maroon, kLine * 0.5);
    // The word on the door, drawn the right way up in this y-up space.
    cairo_save(cr);
    // The move comes before the flip, so (-0.6, 0.79) is still in the vehicle's own coordinates,
    // on the green stripe between 0.75 and 0.91. Flipping first would send the text below the
    // ground.
    cairo_translate(cr, -0.6, 0.79);
    cairo_scale(cr, 1, -1);
    Text(cr, "LASTMA", 0, 0, 0.24, white, 0.025, Align::Center, green);
    cairo_restore(cr);
    // Light bar: red and blue take turns.
    const bool redOn = frame % 2 == 0;
    Shape(
        cr, [&] { RoundRect(cr, -0.7, 1.75, 1.2, 0.1, 0.03); }, Hex(0x4a4550), kLine * 0.7);
    Shape(
        cr, [&] { RoundRect(cr, -0.65, 1.85, 0.5, 0.17, 0.06); }, redOn ? Hex(0xff2a2a) : Hex(0x7a2020),
        kLine * 0.8);
    Shape(
        cr, [&] { RoundRect(cr, -0.05, 1.85, 0.5, 0.17, 0.06); }, redOn ? Hex(0x1f3f8a) : Hex(0x3a8cff),
        kLine * 0.8);
    // The glow is centred on whichever lamp is lit, -0.4 for red and 0.2 for blue, and is mostly
    // transparent so that the lamp shows through.
    if (redOn) {
        SetRgb(cr, Hex(0xff5050), 0.35);
        Ellipse(cr, -0.4, 1.95, 0.45, 0.25);
        cairo_fill(cr);
    } else {
        SetRgb(cr, Hex(0x50a0ff), 0.35);
        Ellipse(cr, 0.2, 1.95, 0.45, 0.25);
        cairo_fill(cr);
    }
    Shape(
        cr, [&] { RoundRect(cr, 1.8, 0.62, 0.15, 0.14, 0.04); }, Hex(0xfff3b0), kLine * 0.7);
    Shape(
        cr, [&] { RoundRect(cr, -2.02, 0.34, 4.04, 0.12, 0.05); }, Hex(0x5d6670), kLine);
    CarWheel(cr, -1.25, 0.36, wheel);
    CarWheel(cr, 1.25, 0.36, wheel);
}

void RampTruck(cairo_t* cr, double wheel, int) {
    const Rgb orange = Hex(0xf07a22), wood = Hex(0xc98b4a);
    // Flatbed with the loading ramp down at the back: riders who meet it are thrown up.
    Shape(
        cr,
        [&] {
            Poly(cr, {-3.0, 0.0, -1.5, 1.05, -1.5, 1.2, -1.7, 1.2, -3.05, 0.08});
        },
        wood, kLine, 0.02, 0.05);
    SetRgb(cr, Dark(wood, 0.6));
    cairo_set_line_width(cr, 0.025);
    // Cleats at x -2.7, -2.4, -2.1 and -1.8. The factor 0.7 is the slope of the ramp, which climbs
    // 1.05 over 1.5, so the first one starts at height 0.21, on its surface. Changing the ramp's
    // corners means changing this factor too.
    for (int k = 1; k < 5; ++k) {
        const double x = -3.0 + k * 0.3;
        cairo_move_to(cr, x, (x + 3.0) * 0.7);
        cairo_line_to(cr, x - 0.12, (x + 3.0) * 0.7 + 0.12);
    }
    cairo_stroke(cr);
    Shape(
        cr, [&] { RoundRect(cr, -1.6, 0.75, 3.0, 0.45, 0.05); }, wood, kLine, 0.03, 0.05);
    SetRgb(cr, kYellow);
    for (int k = 0; k < 6; ++k) {
        cairo_rectangle(cr, -1.55 + k * 0.5, 0.8, 0.25, 0.12);
    }
    cairo_fill(cr);
    Shape(
        cr, [&] { RoundRect(cr, -1.7, 0.45, 3.3, 0.32, 0.05); }, Hex(0x4a4550), kLine);
    Shape(
        cr,
        [&] {
            Poly(cr, {1.45, 0.45, 1.45, 2.0, 2.2, 2.0, 2.55, 1.3, 2.55, 0.45});
        },
        orange, kLine, 0.04, 0.06);
    Window(cr, 1.65, 1.35, 0.55, 0.5, true, Hex(0x6b3f24));
    Shape(
        cr, [&] { RoundRect(cr, 2.45, 0.62, 0.12, 0.14, 0.04); }, Hex(0xfff3b0), kLine * 0.7);
    CarWheel(cr, -1.1, 0.4, wheel);
    CarWheel(cr, 0.2, 0.4, wheel);
    CarWheel(cr, 2.0, 0.4, wheel);
}

}  // namespace

void DrawVehicleFrame(cairo_t* cr, const std::string& stem, int pos) {
    using Body = void (*)(cairo_t*, double, int);
    // A stem that matches none of the four names gets the RampTruck body, so a new vehicle needs
    // its own branch here.
    Body body = stem == "danfo"    ? Danfo
                : stem == "keke"   ? Keke
                : stem == "car"    ? Car
                : stem == "lastma" ? Lastma
                                   : RampTruck;
    const int moveCount = stem == "ramptruck" ? 4 : 8;
    const bool hit = pos > moveCount;
    // Turns the position into a frame index from 0 within its own range. With eight driving
    // frames, position 8 is driving frame 7, position 9 is crash frame 0 and position 11 is crash
    // frame 2.
    const int i = hit ? pos - moveCount - 1 : pos - 1;
    const int n = moveCount;
    // A seamless roll: whole sixths of a turn per loop of the driving range.
    const double step = std::round(n * 35.0 / 60.0) * (M_PI / 3) / n;
    const double wheel = i * step;
    // The driving bounce makes two whole waves per loop, so it too meets itself at the join.
    double dx = 0, dy = 0.02 * std::sin(2 * M_PI * i / n * 2), tilt = 0;
    // The shake starts at full strength and fades: halfway through n frames it is down to
    // exp(-1.25), about 0.29.
    const double damp = hit ? std::exp(-2.5 * i / n) : 0;
    // A crash replaces the driving bounce with a shake whose three rates differ, so that slide,
    // tilt and hop do not move in step. The absolute value keeps dy from going below 0, and at i =
    // 0 all three are 0.
    if (hit) {
        dx = 0.08 * std::sin(i * 2.4) * damp;
        tilt = 0.05 * std::sin(i * 1.9) * damp;
        dy = 0.04 * std::fabs(std::sin(i * 1.7)) * damp;
    }
    // Road shadow stays on the ground.
    SetRgb(cr, kInk, 0.18);
    Ellipse(cr, 0, 0.03, 2.2, 0.12);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_rotate(cr, tilt);
    // The wheels are held at angle 0 through a crash. The index is still passed on, which keeps
    // the Lastma light bar flashing.
    body(cr, hit ? 0 : wheel, i);
    cairo_restore(cr);
    if (hit) {
        // Two flashes shrink at the rear, the orange one painted over the yellow. Yellow goes from
        // 0.6 to about 0.41 over four frames, orange from 0.3 to 0.22 over three. The body's
        // transform is already undone here, so they stay put while it shakes.
        if (i < 4) Burst(cr, -2.2, 1.0, 0.35 + 0.25 * (4 - i) / 4.0, Hex(0xfff06a));
        if (i < 3) Burst(cr, -2.2, 1.0, 0.18 + 0.12 * (3 - i) / 3.0, Hex(0xff8a1f));
        // One puff a frame, rising, drifting back and growing: from radius 0.2 at height 1.92 for
        // i = 1 to radius 0.4 at height 2.52 for i = 6. The first and last crash frames have none.
        if (i >= 1 && i < n - 1) Puff(cr, 1.2 - 0.1 * i, 1.8 + 0.12 * i, 0.16 + 0.04 * i, Hex(0xc9c9cf));
    }
}

std::vector<Image> DrawVehicleSet(const SetEntry& set) {
    // The ramp truck needs the larger first figure because its ramp reaches back to x -3.05. All
    // frames of a set share one box, so the pivot stays in the same place from frame to frame.
    const WorldBox box{set.stem == "ramptruck" ? 3.3 : 2.8, 3.0, 0.1, 3.0};
    std::vector<Image> out;
    for (int pos = 1; pos <= set.frames; ++pos)
        out.push_back(WorldPicture(box, set.ppu, [&](cairo_t* cr) { DrawVehicleFrame(cr, set.stem, pos); }));
    return out;
}

}  // namespace artgen
