#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>

#include "paint.h"

namespace artgen {

/// A point or offset in world units, y up.
struct V {
    double x = 0, y = 0;
};
V operator+(V a, V b);
V operator-(V a, V b);
V operator*(V a, double s);
V Lerp(V a, V b, double t);
double Len(V a);

/// A thick stroke through the points with an ink outline, round at the ends and joints:
/// limbs, pipes, forks.
void InkedLine(cairo_t* cr, std::initializer_list<V> pts, double width, Rgb c);

/// Joint positions of one figure (world units, y up).
struct Figure {
    V hip, knee, foot, knee2, foot2, shoulder, hand, hand2;
    double rot = 0;      // tumble about the hip
    bool onBike = true;  // follows the bike's pitch and offset
    double mouth = 0;    // 0 smile, 1 open "oh"
};

// The figures the poses are built from.
Figure Seated();
Figure Crouched();
Figure LeanBack();
Figure Standing(double x, double walk);
Figure SittingOnGround(double x);
Figure Tucked(V hip, double rot);
Figure PassengerSeated();
/// Every joint moved from a towards b by t.
Figure Blend(const Figure& a, const Figure& b, double t);
Figure Shift(Figure f, V d);

/// Draws a figure: far limbs in shade, torso, near leg, head with its hat (drawn by hat at the
/// head's centre and radius), then the near arm; waveArm 0..1 raises the near hand; band is a
/// rider's vest colour.
void DrawFigure(cairo_t* cr, const Figure& f, Rgb top, Rgb bottom, Rgb skin, Rgb shoes, double mouth,
                const std::function<void(V, double)>& hat, double waveArm, const Rgb* band = nullptr);

/// One of the two passenger looks (0: head-tie and pink dress, 1: cap and blue shirt) in a figure.
void DrawPassenger(cairo_t* cr, const Figure& f, int look);
/// A waiting passenger standing at the roadside and hailing a ride (ground contact at the origin).
void DrawHailingPassenger(cairo_t* cr, int look, double wavePhase);

}  // namespace artgen
