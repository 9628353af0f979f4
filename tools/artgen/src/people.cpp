/*
 * Poses cartoon people as sets of joint positions and paints them with cairo, y pointing up. The
 * pose builders return a Figure in bike or road coordinates, and Blend and Shift derive further
 * poses from those without touching their inputs. DrawFigure turns any Figure into ink-outlined
 * strokes from the far limbs to the near arm, calling back to its caller for the hat.
 * DrawPassenger and DrawHailingPassenger supply colours and headgear on top of that.
 */
#include "people.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

constexpr double kLine = kRoadLine;

struct PassengerLook {
    Rgb top, bottom, skin, hat;
    bool gele;  // a tall head-tie; otherwise a cap
};
// Indexed directly by look, which must therefore be 0 or 1.
const PassengerLook kPassengers[2] = {
    {Hex(0xe0408a), Hex(0xe0408a), Hex(0x5c3620), Hex(0xff8c1a), true},
    {Hex(0x4fb3e8), Hex(0xc2a36b), Hex(0x8a5634), Hex(0xb8322f), false},
};

// Finds the elbow by pushing the midpoint sideways by bend, to the right of the shoulder-to-hand
// direction. From (0, 0) to (0.4, 0) with bend 0.08 it gives (0.2, -0.08), so a forward arm sags.
// The floor on the length avoids dividing by zero when hand and shoulder coincide; the result is
// then that shared point.
V Elbow(V shoulder, V hand, double bend) {
    const V mid = Lerp(shoulder, hand, 0.5);
    const V d = hand - shoulder;
    const double l = std::max(1e-6, Len(d));
    return mid + V{d.y / l, -d.x / l} * bend;
}

void Head(cairo_t* cr, V c, double r, Rgb skin, double mouth) {
    Shape(
        cr, [&] { Ellipse(cr, c.x, c.y, r, r); }, skin, kLine, 0.04, 0.04);
    // Eye and mouth on the side facing right.
    SetRgb(cr, kInk);
    Ellipse(cr, c.x + r * 0.55, c.y + r * 0.05, r * 0.09, r * 0.13);
    cairo_fill(cr);
    cairo_set_line_width(cr, kLine * 0.7);
    cairo_new_path(cr);
    // The mouth value may be blended between poses, so it is cut at 0.5 rather than drawn in
    // stages.
    if (mouth > 0.5) {
        Ellipse(cr, c.x + r * 0.6, c.y - r * 0.45, r * 0.12, r * 0.14);
        cairo_fill(cr);
    } else {
        cairo_arc_negative(cr, c.x + r * 0.5, c.y - r * 0.25, r * 0.25, -0.3, -1.6);
        cairo_stroke(cr);
    }
}

}  // namespace

V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y};
}
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y};
}
V operator*(V a, double s) {
    return {a.x * s, a.y * s};
}
// t is not clamped: values outside 0..1 run past the end points.
V Lerp(V a, V b, double t) {
    return a + (b - a) * t;
}
double Len(V a) {
    return std::hypot(a.x, a.y);
}

// Needs at least one point, since the first is read unconditionally. The round cap and join stay
// set on cr afterwards.
void InkedLine(cairo_t* cr, std::initializer_list<V> pts, double width, Rgb c) {
    auto path = [&] {
        cairo_new_path(cr);
        auto it = pts.begin();
        cairo_move_to(cr, it->x, it->y);
        for (++it; it != pts.end(); ++it) cairo_line_to(cr, it->x, it->y);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path();
    cairo_set_line_width(cr, width + 2 * kLine);
    SetRgb(cr, kInk);
    cairo_stroke(cr);
    // cairo_stroke clears the path, so it is built again for the colour, which leaves kLine of ink
    // showing on each side.
    path();
    cairo_set_line_width(cr, width);
    SetRgb(cr, c);
    cairo_stroke(cr);
}

// Values follow the field order of Figure; rot, onBike and mouth keep their defaults. The hands
// lie at the handlebar end that Bike draws near (0.4, 1.34), so the two must move together.
Figure Seated() {
    return {{-0.2, 1.02}, {0.22, 0.98}, {0.05, 0.56}, {0.18, 0.98},
            {0.0, 0.56},  {0.02, 1.58}, {0.47, 1.30}, {0.42, 1.31}};
}
// Hands and feet stay as in Seated, so blending between the two keeps the grip and footing still.
Figure Crouched() {
    Figure f = Seated();
    f.hip = {-0.16, 1.04};
    f.shoulder = {0.27, 1.44};
    return f;
}
Figure LeanBack() {
    Figure f = Seated();
    f.shoulder = {-0.1, 1.6};
    return f;
}
// The feet swing in opposition and each hand swings against the foot on its side. At walk = pi/2,
// s is 0.22: the near foot is 0.22 ahead of x and the near hand 0.17 behind it. A walk of 0 puts
// the feet together.
Figure Standing(double x, double walk) {
    const double s = std::sin(walk) * 0.22;
    Figure f{{x, 0.92},           {x + 0.06 + s * 0.5, 0.48},
             {x + s, 0.04},       {x + 0.06 - s * 0.5, 0.48},
             {x - s, 0.04},       {x + 0.04, 1.5},
             {x + 0.05 - s, 1.0}, {x + 0.05 + s, 1.0}};
    f.onBike = false;
    return f;
}
Figure SittingOnGround(double x) {
    Figure f{{x, 0.18},        {x + 0.36, 0.4},  {x + 0.62, 0.06}, {x + 0.3, 0.38},
             {x + 0.55, 0.06}, {x - 0.04, 0.74}, {x - 0.28, 0.2},  {x + 0.3, 0.5}};
    f.onBike = false;
    return f;
}
Figure Tucked(V hip, double rot) {
    Figure f{hip,
             hip + V{0.3, 0.22},
             hip + V{0.08, -0.06},
             hip + V{0.26, 0.18},
             hip + V{0.04, -0.06},
             hip + V{0.04, 0.52},
             hip + V{0.32, 0.3},
             hip + V{0.28, 0.34}};
    f.rot = rot;
    f.onBike = false;
    f.mouth = 1;
    return f;
}
// The hands end on the seated rider's torso, at about x = -0.16.
Figure PassengerSeated() {
    return {{-0.62, 1.04}, {-0.22, 0.98}, {-0.38, 0.56}, {-0.26, 0.98},
            {-0.42, 0.56}, {-0.58, 1.58}, {-0.16, 1.2},  {-0.2, 1.22}};
}
// A field added to Figure must be added here too, or the result keeps a's value. onBike cannot be
// blended, so it switches at the halfway point, which also changes the space the figure is drawn
// in.
Figure Blend(const Figure& a, const Figure& b, double t) {
    Figure f = a;
    f.hip = Lerp(a.hip, b.hip, t);
    f.knee = Lerp(a.knee, b.knee, t);
    f.foot = Lerp(a.foot, b.foot, t);
    f.knee2 = Lerp(a.knee2, b.knee2, t);
    f.foot2 = Lerp(a.foot2, b.foot2, t);
    f.shoulder = Lerp(a.shoulder, b.shoulder, t);
    f.hand = Lerp(a.hand, b.hand, t);
    f.hand2 = Lerp(a.hand2, b.hand2, t);
    f.rot = a.rot + (b.rot - a.rot) * t;
    f.onBike = t < 0.5 ? a.onBike : b.onBike;
    f.mouth = a.mouth + (b.mouth - a.mouth) * t;
    return f;
}
Figure Shift(Figure f, V d) {
    for (V* p : {&f.hip, &f.knee, &f.foot, &f.knee2, &f.foot2, &f.shoulder, &f.hand, &f.hand2}) *p = *p + d;
    return f;
}

void DrawFigure(cairo_t* cr, const Figure& f, Rgb top, Rgb bottom, Rgb skin, Rgb shoes, double mouth,
                const std::function<void(V, double)>& hat, double waveArm, const Rgb* band) {
    cairo_save(cr);
    // Moving the hip to the origin and back makes rot turn the body about the hip.
    cairo_translate(cr, f.hip.x, f.hip.y);
    cairo_rotate(cr, f.rot);
    cairo_translate(cr, -f.hip.x, -f.hip.y);
    // Far limbs first, in the one shade.
    InkedLine(cr, {f.shoulder, Elbow(f.shoulder, f.hand2, 0.08), f.hand2}, 0.12, Dark(top));
    InkedLine(cr, {f.hip, f.knee2, f.foot2}, 0.18, Dark(bottom));
    Shape(
        cr, [&] { Ellipse(cr, f.foot2.x + 0.06, f.foot2.y + 0.03, 0.11, 0.06); }, Dark(shoes), kLine);
    // Torso as a thick rounded stroke.
    const V up = f.shoulder - f.hip;
    InkedLine(cr, {f.hip + up * 0.05, f.shoulder - up * 0.08}, 0.36, top);
    if (band) {
        // The rider's vest band, with the reflective stripe Lagos riders wear.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_width(cr, 0.36);
        SetRgb(cr, *band);
        const V a = f.hip + up * 0.3, b = f.hip + up * 0.55;
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.05);
        SetRgb(cr, kWhite, 0.9);
        const V m = f.hip + up * 0.43;
        // Half the torso's width, at right angles to the spine, so the stripe spans the vest at
        // any lean.
        const V side{up.y / std::max(1e-6, Len(up)) * 0.18, -up.x / std::max(1e-6, Len(up)) * 0.18};
        cairo_move_to(cr, m.x - side.x, m.y - side.y);
        cairo_line_to(cr, m.x + side.x, m.y + side.y);
        cairo_stroke(cr);
    }
    InkedLine(cr, {f.hip, f.knee, f.foot}, 0.19, bottom);
    Shape(
        cr, [&] { Ellipse(cr, f.foot.x + 0.07, f.foot.y + 0.03, 0.12, 0.065); }, shoes, kLine);
    const double l = std::max(1e-6, Len(up));
    // The head follows the torso's lean, 0.27 beyond the shoulder and slightly forward. For Seated
    // it lands near (0.17, 1.83).
    const V headC = f.shoulder + up * (0.27 / l) + V{0.05, 0};
    // Either the caller or the pose can open the mouth.
    Head(cr, headC, 0.21, skin, std::max(mouth, f.mouth));
    hat(headC, 0.21);
    // The near arm last so that it reads in front of the body.
    V hand = f.hand;
    if (waveArm > 0) hand = Lerp(f.hand, f.shoulder + V{0.3, 0.66}, waveArm);
    InkedLine(cr, {f.shoulder, Elbow(f.shoulder, hand, 0.09), hand}, 0.13, top);
    Shape(
        cr, [&] { Ellipse(cr, hand.x, hand.y, 0.07, 0.07); }, skin, kLine);
    cairo_restore(cr);
}

void DrawPassenger(cairo_t* cr, const Figure& f, int look) {
    const PassengerLook& pl = kPassengers[look];
    DrawFigure(
        cr, f, pl.top, pl.bottom, pl.skin, Hex(0x6b3b1e), 0,
        [&](V c, double r) {
            if (pl.gele) {
                Shape(
                    cr,
                    [&] {
                        cairo_move_to(cr, c.x - r * 1.1, c.y + r * 0.2);
                        cairo_curve_to(cr, c.x - r * 1.4, c.y + r * 1.6, c.x + r * 0.4, c.y + r * 2.2,
                                       c.x + r * 1.1, c.y + r * 0.9);
                        cairo_curve_to(cr, c.x + r * 0.6, c.y + r * 0.6, c.x, c.y + r * 0.5, c.x - r * 1.1,
                                       c.y + r * 0.2);
                        cairo_close_path(cr);
                    },
                    pl.hat, kLine, 0.03, -0.03);
            } else {
                Shape(
                    cr, [&] { RoundRect(cr, c.x - r * 1.0, c.y + r * 0.35, r * 1.9, r * 0.85, r * 0.3); },
                    pl.hat, kLine, 0.02, -0.02);
            }
        },
        0);
}

void DrawHailingPassenger(cairo_t* cr, int look, double wavePhase) {
    Figure f = Standing(0, 0);
    // The hand traces a small ellipse above the shoulder, so a wavePhase advancing by 2 pi closes
    // the loop.
    f.hand = f.shoulder + V{0.25 + 0.08 * std::sin(wavePhase), 0.45 + 0.05 * std::cos(wavePhase)};
    f.hand2 = f.hip + V{0.12, 0.12};
    DrawPassenger(cr, f, look);
}

}  // namespace artgen
