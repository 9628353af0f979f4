/*
 * Paints one comic panel on a canvas the size of the whole screen. DrawComicPicture takes level
 * and panel from the picture's name, looks the panel up in the story and works out its box. It
 * then paints the street scene, frame, caption and speech bubble, and on panel 1 the title. The
 * height returned by Caption places both bubble and title, so the caption has to be drawn before
 * them.
 */
#include <algorithm>
#include <stdexcept>
#include <string>

#include "paint.h"
#include "screens.h"
#include "street_scene.h"

namespace artgen {
namespace {

constexpr int kW = kScreenW, kH = kScreenH;

// A speech bubble kept inside the panel from left to right, its tail pointing down towards the
// speaker at speakerX.
void Bubble(cairo_t* cr, const std::string& text, double x, double y, double left, double right,
            double speakerX) {
    // The text shrinks from 38 in steps of 2, no further than 20, until it fits with 30 pixels of
    // padding at either end and 20 between the bubble and the panel's edge.
    double size = 38;
    while (size > 20 && TextWidth(cr, text, size) + 60 > right - left - 40) size -= 2;
    const double w = TextWidth(cr, text, size) + 60, h = size * 2.1;
    x = std::clamp(x, left + w / 2 + 20, right - w / 2 - 20);
    Shape(
        cr,
        [&] {
            RoundRect(cr, x - w / 2, y, w, h, h / 2);
            // The tail leans half the way to the speaker, but at most 45% of the bubble's width:
            // with w = 300 and a speaker 400 pixels to the left, -200 becomes -135.
            const double tipX = x + std::clamp((speakerX - x) * 0.5, -w * 0.45, w * 0.45);
            Poly(cr, {x - 20, y + h - 4, x + 24, y + h - 4, tipX, y + h + 50});
        },
        kWhite, 4);
    // This second fill ends at y + h - 3, one pixel below the tail's top edge, and so covers the
    // line where tail and bubble meet.
    SetRgb(cr, kWhite);
    RoundRect(cr, x - w / 2 + 3, y + 3, w - 6, h - 6, h / 2 - 3);
    cairo_fill(cr);
    Text(cr, text, x, y + h * 0.67, size, kInk);
}

}  // namespace

Image DrawComicPicture(const PictureEntry& pic, const Catalogue& cat) {
    Canvas canvas(kW, kH);
    cairo_t* cr = canvas.cr();
    {
        // In "Comic/2/1" the text from index 6 to the next slash gives level 2, and the text after
        // the last slash gives panel 1.
        const int level = std::stoi(pic.name.substr(6, pic.name.find('/', 6) - 6));
        const int panel = std::stoi(pic.name.substr(pic.name.rfind('/') + 1));
        const auto found = cat.story.comics.find(level);
        if (found == cat.story.comics.end() || panel < 1 || panel > static_cast<int>(found->second.size()))
            throw std::runtime_error("the story has no panel for " + pic.name);
        const std::vector<ComicPanel>& panels = found->second;
        const int n = static_cast<int>(panels.size());
        // Panel boxes: columns for 2 or 3 panels, a 2 x 2 grid for 4.
        double x, y, w, h;
        const double m = 36;
        if (n == 4) {
            w = (kW - 3 * m) / 2;
            h = (kH - 3 * m) / 2;
            // Panel 3 of 4 has remainder 0 and quotient 1, which puts it at the left of the lower
            // row.
            x = m + ((panel - 1) % 2) * (w + m);
            y = m + ((panel - 1) / 2) * (h + m);
        } else {
            w = (kW - (n + 1) * m) / n;
            h = kH - 2 * m;
            x = m + (panel - 1) * (w + m);
            y = m;
        }
        if (panel == 1) {
            // The page itself comes with the first panel; later panels are drawn over it.
            SetRgb(cr, Hex(0xf4efe4));
            cairo_paint(cr);
            SetRgb(cr, Hex(0xe4dccb));
            for (int yy = 0; yy < kH; yy += 24)
                for (int xx = (yy / 24) % 2 * 12; xx < kW; xx += 24) {
                    Ellipse(cr, xx, yy, 3, 3);
                    cairo_fill(cr);
                }
        }
        const ComicPanel& p = panels[panel - 1];
        const double unit = std::min(w, h) / (n == 4 ? 5.2 : 4.4);
        StreetScene(cr, level - 1, x, y, w, h, p.actors, unit);
        SetRgb(cr, kInk);
        cairo_set_line_width(cr, 8);
        cairo_rectangle(cr, x, y, w, h);
        cairo_stroke(cr);
        const double captionH = Caption(cr, p.caption, x + 20, y + 20, w - 40);
        if (!p.speech.empty()) {
            // The bubble sits beside the speaker rather than over his head.
            const bool cast = p.speaker >= 0 && p.speaker < static_cast<int>(p.actors.size());
            // A speaker index outside the cast, such as -1, aims the tail at the middle of the
            // panel.
            const double speakerX = cast ? p.actors[p.speaker].x : 0.5;
            const double side = speakerX < 0.45 ? 0.73 : 0.27;
            // Under the caption (and the first panel's title), above the heads.
            const double top = std::max(y + h * 0.3, y + captionH + (panel == 1 ? 130 : 50));
            Bubble(cr, p.speech, x + w * side, top, x, x + w, x + w * speakerX);
        }
        if (panel == 1) {
            const std::string title = "LEVEL " + std::to_string(level) + ": " + cat.districts[level - 1];
            Shape(
                cr, [&] { RoundRect(cr, x + 20, y + captionH + 34, TextWidth(cr, title, 36) + 50, 66, 20); },
                Hex(0xe23b2e), 5);
            Text(cr, title, x + 45, y + captionH + 80, 36, kYellow, 3, Align::Left);
        }
        return canvas.Finish(kW / 2.0, kH / 2.0, pic.ppu);
    }
}

}  // namespace artgen
