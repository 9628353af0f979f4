#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "rider.h"
#include "story.h"

namespace artgen {

inline constexpr int kScreenW = 1920, kScreenH = 1080;  // full-screen pictures, pixels

/// A street of district d in a box (pixel space, y down): sky, skyline, pavement and road, with
/// the actors standing on the road; unit is pixels per world unit at an actor's scale 1.
void StreetScene(cairo_t* cr, int d, double x, double y, double w, double h, const std::vector<Actor>& actors,
                 double unit);
/// A small street of district d in a rounded box, for level cards and the share card.
void DrawMiniStreet(cairo_t* cr, int d, double x, double y, double w, double h);
/// A caption box w pixels wide at (x, y), tall enough for its wrapped text; returns its height.
double Caption(cairo_t* cr, const std::string& text, double x, double y, double w);
/// A rider standing on (x, y) in pixel space, scale pixels per world unit.
void DrawRiderAt(cairo_t* cr, double x, double y, double scale, Character who, const std::string& state,
                 int i, int n, int passenger = -1);

}  // namespace artgen
