/*
 * Gives the drawing code its cairo building blocks: colour mixing, path builders, painters and
 * text. RoundRect, Ellipse and Poly add to the current path without painting, StarPath clears it
 * first, and Shape or FillAndInk then paint the result. Text layout goes from measuring to
 * wrapping to drawing, and measuring also selects the font that drawing uses.
 */
#include "paint.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace artgen {

// t = 0 gives a and t = 1 gives b; values outside that range are not clamped and extrapolate.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// f is the share of the original colour kept, so a smaller f is darker. At 0.74 a red channel of
// 255 becomes about 204, since the tint's is 58.
Rgb Dark(Rgb c, double f) {
    // Shade towards a warm purple rather than grey, so shadows stay lively.
    const Rgb tint = Hex(0x3a2050);
    return Mix(tint, c, f);
}

void SetRgb(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// path may run three times, so it must build the same path on every call and leave no other change
// behind.
void Shape(cairo_t* cr, const PathFn& path, Rgb base, double line, double dx, double dy) {
    // The outline is stroked first at double width and the fill laid over it, so a shape built
    // of several overlapping parts (a cloud, a bush) keeps only its outer outline.
    cairo_save(cr);
    if (line > 0) {
        cairo_new_path(cr);
        path();
        cairo_set_line_width(cr, 2 * line);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetRgb(cr, kInk);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    path();
    if (dx != 0 || dy != 0) {
        SetRgb(cr, Dark(base));
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        // cairo fixes points when they are added, so the path has to be rebuilt after this shift.
        // With dy = -8 and y down, the base colour lands 8 pixels lower and the dark fill shows
        // along the top; the clip trims the overhang below.
        cairo_translate(cr, -dx, -dy);
        cairo_new_path(cr);
        path();
        SetRgb(cr, base);
        cairo_fill(cr);
    } else {
        SetRgb(cr, base);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side, so opposite corners cannot overlap.
    r = std::min(r, std::min(std::fabs(w), std::fabs(h)) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring before the caller strokes keeps the line width even; under the scale it would
    // stretch with the radii.
    cairo_restore(cr);
}

// Needs at least one pair; an unpaired last number is ignored.
void Poly(cairo_t* cr, std::initializer_list<double> xy) {
    auto it = xy.begin();
    cairo_move_to(cr, it[0], it[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, it[i], it[i + 1]);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double r, int points, double inner, double start) {
    cairo_new_path(cr);
    for (int k = 0; k < 2 * points; ++k) {
        // Corners alternate between tip and notch, pi / points apart: 36 degrees for five points.
        const double a = start + k * M_PI / points;
        const double rr = k % 2 ? r * inner : r;
        if (k == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// The line straddles the edge, half of it over the fill, whereas Shape's outline lies wholly
// outside.
void FillAndInk(cairo_t* cr, Rgb fill, double line) {
    SetRgb(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    SetRgb(cr, kInk);
    cairo_stroke(cr);
}

// f runs three times and must paint the same each time; a Dice advancing between runs would spoil
// the match at the edges.
void Wrapped(cairo_t* cr, double width, const std::function<void()>& f) {
    for (int k = -1; k <= 1; ++k) {
        cairo_save(cr);
        cairo_translate(cr, k * width, 0);
        f();
        cairo_restore(cr);
    }
}

static void Font(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& s, double size) {
    Font(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

void Text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb fill, double outline,
          Align align, Rgb outlineColour) {
    cairo_save(cr);
    // Besides measuring, this sets the font that cairo_text_path needs.
    const double w = TextWidth(cr, s, size);
    const double x0 = align == Align::Left ? x : align == Align::Center ? x - w / 2 : x - w;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y);
    cairo_text_path(cr, s.c_str());
    if (outline > 0) {
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetRgb(cr, outlineColour);
        cairo_stroke_preserve(cr);
    }
    SetRgb(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::vector<std::string> WrapLines(cairo_t* cr, const std::string& s, double size, double maxWidth) {
    std::istringstream in(s);
    std::vector<std::string> lines;
    std::string word, line;
    while (in >> word) {
        const std::string tryLine = line.empty() ? word : line + " " + word;
        // A word wider than maxWidth still gets a line of its own, unbroken. Runs of spaces and
        // line breaks count as one gap, and empty text gives no lines.
        if (!line.empty() && TextWidth(cr, tryLine, size) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = tryLine;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// y is the first baseline; at size 40 and gap 1.25 the next ones follow 50 apart.
void TextBlock(cairo_t* cr, const std::string& s, double cx, double y, double size, double maxWidth, Rgb fill,
               double outline, double lineGap) {
    const std::vector<std::string> lines = WrapLines(cr, s, size, maxWidth);
    for (size_t i = 0; i < lines.size(); ++i)
        Text(cr, lines[i], cx, y + i * size * lineGap, size, fill, outline);
}

}  // namespace artgen
