#include "preview.h"

#include <utility>

#include "paint.h"

namespace artgen {

Image DrawPreview(const Catalogue& cat, const std::vector<std::vector<Image>>& sets,
                  const std::vector<Image>& pictures, int district) {
    constexpr double kViewHalfHeight = 8;                        // the level camera's orthographic size
    constexpr double kPxPerUnit = 1080 / (2 * kViewHalfHeight);  // 67.5 screen pixels a unit
    constexpr double kViewHalfWidth = 960 / kPxPerUnit;
    constexpr double kSkylineY = 5.35;  // the back of the far pavement
    constexpr double kHudInset = 60 / kPxPerUnit;
    Canvas canvas(1920, 1080);
    cairo_t* cr = canvas.cr();
    // World (x, y) to screen pixels for a camera at the origin.
    auto place = [&](const Image& img, double wx, double wy, double scale) {
        const double s = kPxPerUnit / img.ppu * scale;
        const double sx = 960 + wx * kPxPerUnit - img.pivotX * s, sy = 540 - wy * kPxPerUnit - img.pivotY * s;
        Blit(cr, img, sx, sy, s);
    };
    auto picture = [&](const std::string& name) -> const Image* {
        for (size_t i = 0; i < cat.pictures.size(); ++i)
            if (cat.pictures[i].name == name) return &pictures[i];
        return nullptr;
    };
    auto frame = [&](const std::string& stem, int pos) -> const Image* {
        for (size_t i = 0; i < cat.sets.size(); ++i)
            if (cat.sets[i].stem == stem && pos <= static_cast<int>(sets[i].size())) return &sets[i][pos - 1];
        return nullptr;
    };
    const std::string d = "Backdrops/" + cat.districts[district] + "/";
    // Two copies of each layer one width apart (a choke of 0), so their join lies mid-screen.
    for (int side : {-1, 1}) {
        const std::pair<const char*, double> layers[] = {{"sky", 0}, {"skyline", kSkylineY}, {"street", 0}};
        for (const auto& [layer, y] : layers)
            if (auto* p = picture(d + layer)) place(*p, side * p->width / p->ppu / 2, y, 1);
    }
    if (auto* p = picture("Road/finishline")) place(*p, 9.3, 1.6, 1);
    const double lanes[3] = {-2.0, 1.6, 4.2}, scales[3] = {0.75, 0.65, 0.55};
    struct Thing {
        const char* stem;
        int pos, lane;
        double x;
    };
    const Thing things[] = {{"keke", 1, 2, 4.5},    {"psg", 1, 2, -3.0},   {"danfo", 3, 1, 3.0},
                            {"boost", 1, 1, -2.0},  {"zarvo", 3, 1, -6.5}, {"lastma", 1, 0, 7.0},
                            {"pothole", 1, 0, 1.0}, {"ramp", 1, 0, -1.5},  {"zarvo", 150, 0, -8.0},
                            {"car", 1, 0, 11.5}};
    for (const Thing& t : things)
        if (auto* img = frame(t.stem, t.pos)) place(*img, t.x, lanes[t.lane], scales[t.lane]);
    // A rider at the top of a ramp jump from the near lane, about 7.6 units over its ground line.
    if (auto* img = frame("zarvo", 272)) place(*img, -11.5, lanes[0] + 7.6, scales[0]);
    if (auto* img = frame("lives", 2))
        place(*img, kViewHalfWidth - kHudInset - 1.5, kViewHalfHeight - kHudInset, 1);
    if (auto* img = frame("circuit", 12))
        place(*img, -kViewHalfWidth + kHudInset + 1.9, kViewHalfHeight - kHudInset, 1);
    return canvas.Finish(0, 0, 1);
}

}  // namespace artgen
