#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image.h"

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(uint32_t v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
/// The one shade of a flat colour.
Rgb Dark(Rgb c, double f = 0.74);

inline constexpr Rgb kInk = Hex(0x2a1a12);  // outlines
inline constexpr Rgb kWhite = Hex(0xfffbf0);
inline constexpr Rgb kYellow = Hex(0xffc62e);  // Lagos bus yellow
inline constexpr double kRoadLine = 0.045;     // outline width of riders, traffic and items, world units

void SetRgb(cairo_t* cr, Rgb c, double alpha = 1);

using PathFn = std::function<void()>;

/// Fills a shape flat, adds its one shade on the side away from (dx, dy), and outlines it.
/// line is the outline width in user units (0 for none).
void Shape(cairo_t* cr, const PathFn& path, Rgb base, double line, double dx = 0, double dy = 0);

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
/// A closed polygon through the given points (x0, y0, x1, y1, ...).
void Poly(cairo_t* cr, std::initializer_list<double> xy);
/// A closed star (a burst, a rating star) with its first tip at angle start (radians), the
/// inner corners at inner times the radius; starts a new path.
void StarPath(cairo_t* cr, double cx, double cy, double r, int points, double inner, double start);
/// Fills the current path and strokes an ink line of the given width over it.
void FillAndInk(cairo_t* cr, Rgb fill, double line);
/// Draws f at x, and again one tile left and right, so a tiling picture's edges meet without a seam.
void Wrapped(cairo_t* cr, double width, const std::function<void()>& f);

/// A w x h pixel picture drawn in pixel space (y down), pivot at its centre.
template <typename Draw>
Image PixelPicture(int w, int h, double ppu, Draw&& draw) {
    Canvas canvas(w, h);
    draw(canvas.cr());
    return canvas.Finish(w / 2.0, h / 2.0, ppu);
}

/// Canvas extent around a road thing's ground contact, world units.
struct WorldBox {
    double left, right, down, up;
};
/// A picture of a road thing drawn in world units, y up, the ground contact at the origin; its
/// pivot lies on the ground pivotX units from the origin.
template <typename Draw>
Image WorldPicture(const WorldBox& box, double ppu, Draw&& draw, double pivotX = 0) {
    const int w = static_cast<int>(std::ceil((box.left + box.right) * ppu));
    const int h = static_cast<int>(std::ceil((box.down + box.up) * ppu));
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    cairo_translate(cr, box.left * ppu, box.up * ppu);
    cairo_scale(cr, ppu, -ppu);
    draw(cr);
    return canvas.Finish((box.left + pivotX) * ppu, box.up * ppu, ppu);
}

enum class Align { Left, Center, Right };
/// Bold text with a dark outline, baseline at y, in the current (y-down) user space.
void Text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb fill, double outline = 0,
          Align align = Align::Center, Rgb outlineColour = kInk);
/// Width of a bold text at a size.
double TextWidth(cairo_t* cr, const std::string& s, double size);
/// The words of s wrapped into lines no wider than maxWidth at a size.
std::vector<std::string> WrapLines(cairo_t* cr, const std::string& s, double size, double maxWidth);
/// Wraps words into lines no wider than maxWidth and draws them centred from y down.
void TextBlock(cairo_t* cr, const std::string& s, double cx, double y, double size, double maxWidth, Rgb fill,
               double outline = 0, double lineGap = 1.25);

/// A deterministic generator for scattering details (never seeded from the clock).
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Uniform(double a, double b) { return a + (b - a) * (Next() % 100000) / 100000.0; }
    int Int(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint32_t>(b - a)); }

private:
    uint32_t state_;
};

}  // namespace artgen
