/*
 * Lays out frame sets and single pictures on one tall sheet. DrawContactSheet runs the same layout
 * twice, first on a 1 x 1 canvas to find the height and then on the real one, so steps of x, y and
 * rowH must happen in both passes and only the painting may depend on pass. Sets come first,
 * cropped by VisibleUnion and drawn through Cell, then the pictures under their group headings.
 * The image lists run parallel to the catalogue's, index for index; an empty set or a picture of
 * width 0 is left out.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "paint.h"

namespace artgen {
namespace {

constexpr int kSheetWidth = 3600;  // pixels
constexpr int kLabelWidth = 190;   // state names on the left
constexpr int kMargin = 12;

struct Box {
    int x0, y0, x1, y1;
};

// Finds the smallest box, both corners inclusive, that holds the pixels of all frames whose top
// byte, the alpha, is not 0. Sharing one crop keeps the frames of a set in register, so movement
// between them still shows. The corners start reversed, so the first visible pixel sets all four.
Box VisibleUnion(const std::vector<Image>& frames) {
    Box b{1 << 30, 1 << 30, -1, -1};
    for (const Image& img : frames)
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.pixels[static_cast<size_t>(y) * img.width + x] >> 24) {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                }
    // With nothing visible x1 is still -1; a box of one pixel then keeps the scale and cell size
    // usable.
    if (b.x1 < 0) return {0, 0, 1, 1};
    return b;
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    SetRgb(cr, Hex(0xdfe6ea));
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    SetRgb(cr, Hex(0xc9d3d9));
    const double s = 10;
    // Odd rows start one square in, and squares at the right and bottom are cut to fit, so the
    // pattern stays inside w by h.
    for (double yy = 0; yy < h; yy += s)
        for (double xx = ((static_cast<int>(yy / s)) % 2) * s; xx < w; xx += 2 * s)
            cairo_rectangle(cr, x + xx, y + yy, std::min(s, w - xx), std::min(s, h - yy));
    cairo_fill(cr);
}

// Draws a frame cropped to the set's visible union, scaled into a cell, with its position.
void Cell(cairo_t* cr, const Image& img, const Box& crop, double x, double y, double s, int number) {
    const double w = (crop.x1 - crop.x0 + 1) * s, h = (crop.y1 - crop.y0 + 1) * s;
    Checker(cr, x, y, w, h);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Moving the image back by the crop's scaled corner puts that corner at the cell's own, and
    // the clip hides what lies outside.
    Blit(cr, img, x - crop.x0 * s, y - crop.y0 * s, s);
    cairo_restore(cr);
    Text(cr, std::to_string(number), x + 4, y + 14, 12, kInk, 0, Align::Left);
}

}  // namespace

Image DrawContactSheet(const Catalogue& cat, const std::vector<std::vector<Image>>& sets,
                       const std::vector<Image>& pictures, const std::string& prefix, double zoom) {
    const bool full = !prefix.empty();
    // "stem:State" narrows a set to one of its rows.
    const std::string namePrefix = prefix.substr(0, prefix.find(':'));
    const std::string onlyRow =
        prefix.find(':') == std::string::npos ? "" : prefix.substr(prefix.find(':') + 1);
    // rfind from index 0 can only match at the start, so this is a plain prefix test. Pictures go
    // through it too, but the row after the colon has no effect on them.
    auto wanted = [&](const std::string& n) { return namePrefix.empty() || n.rfind(namePrefix, 0) == 0; };
    // Two passes: measure, then draw on a canvas of the measured height.
    int height = 0;
    for (int pass = 0; pass < 2; ++pass) {
        Canvas canvas(pass == 0 ? 1 : kSheetWidth, pass == 0 ? 1 : std::max(1, height));
        cairo_t* cr = canvas.cr();
        if (pass == 1) {
            SetRgb(cr, Hex(0xf4efe4));
            cairo_paint(cr);
        }
        double y = kMargin;
        auto title = [&](const std::string& s) {
            y += 34;
            if (pass == 1) Text(cr, s, kMargin, y, 26, Hex(0x3a2050), 0, Align::Left);
            y += 10;
        };
        for (size_t i = 0; i < cat.sets.size(); ++i) {
            const SetEntry& set = cat.sets[i];
            if (!wanted(set.stem) || sets[i].empty()) continue;
            title("Sprites/" + set.stem + "_1.." + std::to_string(set.frames) + "   ppu " +
                  std::to_string(static_cast<int>(set.ppu)) + "   pivot " + set.pivot);
            const Box crop = VisibleUnion(sets[i]);
            const double cw = crop.x1 - crop.x0 + 1, ch = crop.y1 - crop.y0 + 1;
            // A crop 400 wide and 220 high gives min(1, 0.5, 0.45) = 0.45. Without a prefix frames
            // are shrunk but not enlarged.
            const double s = full ? zoom : std::min({1.0, 110.0 / ch, 180.0 / cw});
            std::vector<StateRange> rows = set.states;
            if (rows.empty()) rows.push_back({"frames", 1, set.frames});
            for (const StateRange& row : rows) {
                if (!onlyRow.empty() && row.name != onlyRow) continue;
                double x = kMargin + kLabelWidth;
                if (pass == 1) Text(cr, row.name, kMargin, y + 22, 18, kInk, 0, Align::Left);
                for (int pos = row.first; pos <= row.last; ++pos) {
                    if (x + cw * s > kSheetWidth - kMargin) {
                        x = kMargin + kLabelWidth;
                        y += ch * s + 6;
                    }
                    if (pass == 1) Cell(cr, sets[i][pos - 1], crop, x, y, s, pos);
                    x += cw * s + 6;
                }
                y += ch * s + 10;
            }
        }
        std::string group;
        double x = kMargin;
        double rowH = 0;
        for (size_t i = 0; i < cat.pictures.size(); ++i) {
            const PictureEntry& p = cat.pictures[i];
            if (!wanted(p.name) || pictures[i].width == 0) continue;
            const Image& img = pictures[i];
            // A heading is written whenever the group differs from that of the picture drawn
            // before, so entries of one group share a heading only if they stand together in the
            // catalogue.
            if (p.group != group) {
                group = p.group;
                y += rowH;
                rowH = 0;
                x = kMargin;
                title("pictures: " + group);
            }
            const double maxW = full ? kSheetWidth - 2 * kMargin : (p.fullscreen ? 420.0 : 260.0);
            const double maxH = full ? 2400.0 : (p.fullscreen ? 240.0 : 200.0);
            const double s = full ? std::min(zoom, maxW / img.width)
                                  : std::min({1.0, maxW / img.width, maxH / img.height});
            const double w = img.width * s, h = img.height * s;
            if (x + w > kSheetWidth - kMargin) {
                x = kMargin;
                y += rowH;
                rowH = 0;
            }
            if (pass == 1) {
                Checker(cr, x, y, w, h);
                Blit(cr, img, x, y, s);
                Text(cr, p.name, x, y + h + 16, 13, kInk, 0, Align::Left);
            }
            x += w + 14;
            rowH = std::max(rowH, h + 28);
        }
        // y moves on only when a row ends, so the last, still open row is added here before the
        // height is taken.
        y += rowH + kMargin;
        if (pass == 0)
            height = static_cast<int>(std::ceil(y));
        else
            return canvas.Finish(0, 0, 1);
    }
    return {};
}

}  // namespace artgen
