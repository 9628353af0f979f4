#include <algorithm>
#include <cmath>

#include "drawings.h"

namespace artgen {
namespace {

constexpr int kW = 1920, kH = 1080;  // full-screen pictures

// Someone or something in a picture: drawn y up at a ground point, in world units scaled by s.
struct Actor {
    std::string kind;   // "zarvo", "dravik", "psg0", "psg1", a vehicle or item stem
    std::string state;  // rider state, or vehicle position as text
    int index = 0, count = 1, passenger = -1;
    double x = 0.5;    // across the panel, 0..1
    double scale = 1;  // relative size
    bool mirror = false;
};

struct Panel {
    std::string caption;
    std::string speech;  // a speech bubble, or ""
    std::vector<Actor> actors;
};

std::vector<Panel> ComicOf(int level) {
    switch (level) {
        case 1:
            return {{"6 a.m. at Oshodi. Zarvo kick-starts his okada for the day's work.",
                     "",
                     {{"zarvo", "Start", 2, 12, -1, 0.5, 1.2}}},
                    {"Passengers wave from the roadside. Every drop pays N300!",
                     "Okada! Oshodi, abeg!",
                     {{"psg1", "", 0, 8, -1, 0.28, 1.1}, {"zarvo", "Move", 0, 25, -1, 0.68, 1.0}}},
                    {"Dodge the danfos, mind the potholes... and never touch LASTMA!",
                     "",
                     {{"danfo", "1", 0, 1, -1, 0.3, 0.8}, {"lastma", "1", 0, 1, -1, 0.75, 0.75}}}};
        case 2:
            return {{"Mid-morning: market day on Lagos Island.", "", {{"danfo", "2", 0, 1, -1, 0.35, 1.0}, {"psg0", "", 3, 8, -1, 0.8, 1.0}}},
                    {"A trader with a head-tie waves: Balogun market, quick quick!",
                     "Quick quick o!",
                     {{"psg0", "", 2, 8, -1, 0.3, 1.1}, {"zarvo", "End", 6, 7, -1, 0.7, 1.0}}},
                    {"Zarvo hums his favourite tune and rides on.",
                     "",
                     {{"zarvo", "PsgMove0", 3, 17, 0, 0.5, 1.2}}}};
        case 3:
            return {{"Noon on Victoria Island: glass towers and big money.",
                     "",
                     {{"car", "3", 0, 1, -1, 0.33, 1.0}, {"zarvo", "Move", 8, 25, -1, 0.76, 0.95}}},
                    {"Grab a boost token, double tap, and blast past the traffic!",
                     "TURBO!",
                     {{"boost", "", 0, 8, -1, 0.2, 1.3}, {"zarvo", "Turbo Move", 4, 32, -1, 0.62, 1.1}}}};
        case 4:
            return {{"Afternoon on the Lekki road. The sea breeze is sweet.",
                     "",
                     {{"zarvo", "Move", 5, 25, -1, 0.5, 1.1}}},
                    {"A ramp on the road? Zarvo flies over the traffic!",
                     "Wheee!",
                     {{"ramp", "", 0, 1, -1, 0.3, 1.1}, {"zarvo", "Jump", 1, 2, -1, 0.62, 1.0}}},
                    {"Tricycles everywhere. Keep your lane, keep your money.",
                     "",
                     {{"zarvo", "Move", 3, 25, -1, 0.24, 0.95}, {"keke", "3", 0, 1, -1, 0.7, 1.2}}}};
        case 5:
            return {{"Rain clouds over Ikorodu. The road turns to puddles.",
                     "",
                     {{"zarvo", "Move", 12, 25, -1, 0.3, 1.0}, {"pothole", "", 0, 1, -1, 0.74, 0.9}}},
                    {"Steady hands, Zarvo! One bump too many and your bones will shake.",
                     "Ah! My back!",
                     {{"zarvo", "Hit Pothole", 2, 20, -1, 0.58, 1.0}}}};
        case 6:
            return {
                {"Evening rush on the 3rd Mainland Bridge.", "", {{"zarvo", "Move", 6, 25, -1, 0.22, 0.9}, {"danfo", "4", 0, 1, -1, 0.68, 1.0}}},
                {"The lagoon shines gold and the danfos honk.",
                 "Pim pim!",
                 {{"zarvo", "PsgMove1", 2, 17, 1, 0.5, 1.1}}},
                {"Long bridge, long queue: turbo time!", "", {{"zarvo", "PsgTurbo1", 5, 23, 1, 0.5, 1.1}}}};
        case 7:
            return {{"Allen Avenue. A purple okada roars up beside Zarvo.",
                     "",
                     {{"dravik", "Move", 0, 25, -1, 0.5, 1.2}}},
                    {"Dravik: This road is mine. Race me to the end!",
                     "Race me, old man!",
                     {{"dravik", "End", 6, 7, -1, 0.5, 1.25}}},
                    {"Zarvo: Oya! Let's see who is fastest.",
                     "Oya, let's go!",
                     {{"zarvo", "End", 6, 7, -1, 0.5, 1.25}}},
                    {"Beat Dravik to the finish line, and still make your money.",
                     "",
                     {{"zarvo", "Turbo Move", 2, 32, -1, 0.3, 0.9},
                      {"dravik", "Turbo Move", 9, 32, -1, 0.72, 0.9}}}};
        default:
            return {
                {"Night falls. One last ride, home to Magodo.", "", {{"zarvo", "Move", 0, 25, -1, 0.5, 1.2}}},
                {"The estate roads have open sewers. Jump them or ride around!",
                 "",
                 {{"sewer", "", 0, 1, -1, 0.3, 1.3}, {"zarvo", "Jump", 1, 2, -1, 0.68, 1.0}}},
                {"No traffic moves tonight: full turbo all the way.",
                 "",
                 {{"zarvo", "Turbo Move", 7, 32, -1, 0.5, 1.15}}},
                {"Finish the ride and a N10K bonus is yours!",
                 "N10K!",
                 {{"zarvo", "End", 6, 7, -1, 0.5, 1.3}}}};
    }
}

void DrawActor(cairo_t* cr, const Actor& a, double gx, double gy, double s) {
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    cairo_scale(cr, a.mirror ? -s : s, -s);
    if (a.kind == "zarvo" || a.kind == "dravik")
        DrawRiderPose(cr, a.kind == "zarvo" ? Character::Zarvo : Character::Dravik, a.state, a.index, a.count,
                      a.passenger);
    else if (a.kind == "psg0" || a.kind == "psg1")
        DrawHailingPassenger(cr, a.kind == "psg0" ? 0 : 1, a.index * 0.8);
    else if (a.kind == "danfo" || a.kind == "keke" || a.kind == "car" || a.kind == "lastma" ||
             a.kind == "ramptruck") {
        // Traffic is drawn a little smaller than the riders so that it fits beside them in a panel.
        cairo_scale(cr, 0.62, 0.62);
        DrawVehicleFrame(cr, a.kind, std::stoi(a.state));
    } else
        DrawItemFrame(cr, a.kind, a.index, a.count);
    cairo_restore(cr);
}

// A street scene of a district in a box: sky, skyline, road, with actors on the road.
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
    SetRgb(cr, d == 7 ? Hex(0x3e4058) : Hex(0x5d5963));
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

void Bubble(cairo_t* cr, const std::string& text, double x, double y, double left, double right) {
    double size = 38;
    while (size > 20 && TextWidth(cr, text, size) + 60 > right - left - 40) size -= 2;
    const double w = TextWidth(cr, text, size) + 60, h = size * 2.1;
    x = std::clamp(x, left + w / 2 + 20, right - w / 2 - 20);
    Shape(
        cr,
        [&] {
            RoundRect(cr, x - w / 2, y, w, h, h / 2);
            Poly(cr, {x - 20, y + h - 4, x + 24, y + h - 4, x - 30, y + h + 50});
        },
        kWhite, 4);
    SetRgb(cr, kWhite);
    RoundRect(cr, x - w / 2 + 3, y + 3, w - 6, h - 6, h / 2 - 3);
    cairo_fill(cr);
    Text(cr, text, x, y + h * 0.67, size, kInk);
}

void Confetti(cairo_t* cr, uint32_t seed, int count) {
    Dice dice(seed);
    const Rgb colours[5] = {kYellow, Hex(0xe23b2e), Hex(0x2e9e4f), Hex(0x2f7bd6), Hex(0xe0408a)};
    for (int k = 0; k < count; ++k) {
        cairo_save(cr);
        cairo_translate(cr, dice.Uniform(0, kW), dice.Uniform(0, kH * 0.7));
        cairo_rotate(cr, dice.Uniform(0, 3.1));
        SetRgb(cr, colours[k % 5]);
        cairo_rectangle(cr, -9, -5, 18, 10);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void Banner(cairo_t* cr, const std::string& text, Rgb c) {
    Shape(
        cr,
        [&] {
            Poly(cr, {460, 40, 1460, 40, 1400, 120, 1460, 200, 460, 200, 520, 120});
        },
        c, 6, 0, -10);
    Text(cr, text, 960, 150, 90, kYellow, 7);
}

}  // namespace

Image DrawStoryPicture(const PictureEntry& pic, const Catalogue& cat) {
    Canvas canvas(kW, kH);
    cairo_t* cr = canvas.cr();
    if (pic.name.rfind("Comic/", 0) == 0) {
        const int level = std::stoi(pic.name.substr(6, pic.name.find('/', 6) - 6));
        const int panel = std::stoi(pic.name.substr(pic.name.rfind('/') + 1));
        const std::vector<Panel> panels = ComicOf(level);
        const int n = static_cast<int>(panels.size());
        // Panel boxes: columns for 2 or 3 panels, a 2 x 2 grid for 4.
        double x, y, w, h;
        const double m = 36;
        if (n == 4) {
            w = (kW - 3 * m) / 2;
            h = (kH - 3 * m) / 2;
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
        const Panel& p = panels[panel - 1];
        const double unit = std::min(w, h) / (n == 4 ? 5.2 : 4.4);
        StreetScene(cr, level - 1, x, y, w, h, p.actors, unit);
        SetRgb(cr, kInk);
        cairo_set_line_width(cr, 8);
        cairo_rectangle(cr, x, y, w, h);
        cairo_stroke(cr);
        Caption(cr, p.caption, x + 20, y + 20, w - 40);
        if (!p.speech.empty()) {
            // The bubble sits beside the speaker rather than over his head.
            const double side = p.actors.empty() || p.actors.front().x < 0.45 ? 0.73 : 0.27;
            Bubble(cr, p.speech, x + w * side, y + h * 0.3, x, x + w);
        }
        if (panel == 1) {
            const std::string title = "LEVEL " + std::to_string(level) + ": " + cat.districts[level - 1];
            Shape(
                cr, [&] { RoundRect(cr, x + 20, y + 170, TextWidth(cr, title, 36) + 50, 66, 20); },
                Hex(0xe23b2e), 5);
            Text(cr, title, x + 45, y + 216, 36, kYellow, 3, Align::Left);
        }
        return canvas.Finish(kW / 2.0, kH / 2.0, pic.ppu);
    }
    // Level end pictures and the closing strips.
    const std::vector<std::string> parts = [&] {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t k = 0; k <= pic.name.size(); ++k)
            if (k == pic.name.size() || pic.name[k] == '/') {
                out.push_back(pic.name.substr(start, k - start));
                start = k + 1;
            }
        return out;
    }();
    const int level = std::stoi(parts[1]);
    const double unit = 190;
    if (parts[2] == "Success") {
        StreetScene(cr, level - 1, 0, 0, kW, kH, {{"zarvo", "End", 6, 7, -1, 0.24, 1.4}}, unit);
        Confetti(cr, 900 + level, 140);
        Banner(cr, "WELL DONE!", Hex(0x2e9e4f));
        Text(cr, "Level " + std::to_string(level) + " - " + cat.districts[level - 1], 960, 270, 56, kWhite,
             5);
    } else if (parts[2] == "Fail") {
        StreetScene(cr, level - 1, 0, 0, kW, kH, {{"zarvo", "Hit", 10, 20, -1, 0.18, 1.4}}, unit);
        SetRgb(cr, Hex(0x2a3050), 0.45);
        cairo_paint(cr);
        SetRgb(cr, kWhite, 0.45);
        cairo_set_line_width(cr, 3);
        Dice dice(300 + level);
        for (int k = 0; k < 220; ++k) {
            const double x = dice.Uniform(0, kW), y = dice.Uniform(0, kH);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 10, y + 34);
        }
        cairo_stroke(cr);
        Banner(cr, "TRY AGAIN!", Hex(0xe23b2e));
        Text(cr, "Level " + std::to_string(level) + " - " + cat.districts[level - 1], 960, 270, 56, kWhite,
             5);
    } else {
        // The closing strips of the last level.
        const int strip = std::stoi(parts[3]);
        struct Strip {
            std::string caption;
            std::vector<Actor> actors;
            int district;
        };
        const Strip strips[4] = {
            {"Night over Magodo. The last passenger of the day is home safe.",
             {{"zarvo", "PsgMove0", 2, 17, 0, 0.5, 1.3}},
             7},
            {"Dravik rides up... and shakes Zarvo's hand. Respect!",
             {{"zarvo", "End", 6, 7, -1, 0.3, 1.3}, {"dravik", "End", 6, 7, -1, 0.72, 1.3, true}},
             6},
            {"All of Lagos cheers: Mr Zarvo, king of the okada!",
             {{"psg0", "", 1, 8, -1, 0.16, 1.1},
              {"zarvo", "End", 6, 7, -1, 0.5, 1.4},
              {"psg1", "", 3, 8, -1, 0.84, 1.1}},
             0},
            {"THE END. Thank you for riding with Mr Zarvo HD!",
             {{"zarvo", "Turbo Move", 0, 32, -1, 0.5, 1.3}},
             5},
        };
        const Strip& s = strips[(strip - 1) % 4];
        StreetScene(cr, s.district, 0, 0, kW, kH, s.actors, unit);
        if (strip == 3) Confetti(cr, 77, 160);
        Caption(cr, s.caption, 260, 40, 1400);
    }
    return canvas.Finish(kW / 2.0, kH / 2.0, pic.ppu);
}

}  // namespace artgen
