#include <cmath>
#include <functional>

#include "drawings.h"

namespace artgen {
namespace {

constexpr double kStreetTop = 5.4, kStreetBottom = -6.0;  // world y covered by the street layer
constexpr double kFarKerb = 4.95, kNearKerb = -3.55;      // road edges, world y
constexpr double kLaneLines[2] = {-0.2, 2.9};             // between the lanes at -2.0, 1.6, 4.2
constexpr double kLayerWidth = 2040;                      // pixels; wider than a 1920 screen with its padding

struct SkyLook {
    Rgb top, horizon, cloud;
    bool night, rain;
};
SkyLook Sky(int d) {
    switch (d) {
        case 0:
            return {Hex(0x7cc4f0), Hex(0xffd9a8), kWhite, false, false};
        case 1:
            return {Hex(0x4fa9ec), Hex(0xbfe6ff), kWhite, false, false};
        case 2:
            return {Hex(0x3d9be9), Hex(0xaee0ff), kWhite, false, false};
        case 3:
            return {Hex(0x5bbfe8), Hex(0xd4f4f0), kWhite, false, false};
        case 4:
            return {Hex(0x6d7f96), Hex(0xb8c4cf), Hex(0xdfe3e8), false, true};
        case 5:
            return {Hex(0x5a4a9a), Hex(0xffa36b), Hex(0xffd0b0), false, false};
        case 6:
            return {Hex(0x5aa0e0), Hex(0xffe2a0), Hex(0xfff3dc), false, false};
        default:
            return {Hex(0x141a40), Hex(0x3a3f7a), Hex(0x5a5f9a), true, false};
    }
}

// Draws f at x, and again one tile left and right, so a tile's edges meet without a seam.
void Wrapped(cairo_t* cr, double width, const std::function<void()>& f) {
    for (int k = -1; k <= 1; ++k) {
        cairo_save(cr);
        cairo_translate(cr, k * width, 0);
        f();
        cairo_restore(cr);
    }
}

void Cloud(cairo_t* cr, double x, double y, double s, Rgb c) {
    Shape(
        cr,
        [&] {
            Ellipse(cr, x, y, 60 * s, 26 * s);
            Ellipse(cr, x - 38 * s, y + 6 * s, 34 * s, 20 * s);
            Ellipse(cr, x + 40 * s, y + 4 * s, 38 * s, 22 * s);
            Ellipse(cr, x + 6 * s, y - 18 * s, 34 * s, 26 * s);
        },
        c, 2.2 * s, 0, -6 * s);
}

void Windows(cairo_t* cr, double x, double y, double w, double h, double px, Rgb c, bool lit, uint32_t seed) {
    Dice dice(seed);
    const double ww = 0.22 * px, wh = 0.28 * px, gx = 0.18 * px, gy = 0.22 * px;
    for (double yy = y + gy; yy + wh < y + h - gy * 0.5; yy += wh + gy)
        for (double xx = x + gx; xx + ww < x + w - gx * 0.5; xx += ww + gx) {
            const bool on = lit && dice.Next() % 3 == 0;
            SetRgb(cr, on ? Hex(0xffe58a) : c);
            cairo_rectangle(cr, xx, yy, ww, wh);
            cairo_fill(cr);
        }
}

void Block(cairo_t* cr, double x, double ground, double w, double h, Rgb c, double px, bool lit,
           uint32_t seed, Rgb win = Hex(0x9fd8f5)) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x, ground - h, w, h); }, c, 2.5, -0.1 * px, 0);
    Windows(cr, x, ground - h, w, h, px, win, lit, seed);
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.05 * px, ground - h - 0.1 * px, w + 0.1 * px, 0.1 * px); },
        Dark(c, 0.8), 2);
}

void Palm(cairo_t* cr, double x, double ground, double h, double px) {
    Shape(
        cr,
        [&] {
            cairo_move_to(cr, x - 0.06 * px, ground);
            cairo_curve_to(cr, x - 0.05 * px, ground - h * 0.5, x + 0.15 * px, ground - h * 0.8, x + 0.1 * px,
                           ground - h);
            cairo_line_to(cr, x + 0.2 * px, ground - h);
            cairo_curve_to(cr, x + 0.25 * px, ground - h * 0.8, x + 0.06 * px, ground - h * 0.5,
                           x + 0.08 * px, ground);
            cairo_close_path(cr);
        },
        Hex(0x9a6a3a), 2);
    for (int k = 0; k < 6; ++k) {
        const double a = -M_PI / 2 + (k - 2.5) * 0.55;
        const double tx = x + 0.15 * px, ty = ground - h;
        Shape(
            cr,
            [&] {
                cairo_move_to(cr, tx, ty);
                cairo_curve_to(cr, tx + std::cos(a - 0.3) * 0.5 * px,
                               ty + std::sin(a - 0.3) * 0.5 * px - 0.1 * px, tx + std::cos(a) * 0.9 * px,
                               ty + std::sin(a) * 0.5 * px, tx + std::cos(a) * 1.0 * px,
                               ty + std::sin(a) * 0.45 * px + 0.35 * px);
                cairo_curve_to(cr, tx + std::cos(a) * 0.6 * px, ty + std::sin(a) * 0.4 * px + 0.05 * px,
                               tx + std::cos(a + 0.3) * 0.4 * px, ty + std::sin(a + 0.3) * 0.4 * px, tx, ty);
                cairo_close_path(cr);
            },
            Hex(0x3faa4a), 2);
    }
}

void Tree(cairo_t* cr, double x, double ground, double h, double px, Rgb leaf) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.08 * px, ground - h * 0.5, 0.16 * px, h * 0.5); }, Hex(0x8a5a32),
        2);
    Shape(
        cr,
        [&] {
            Ellipse(cr, x, ground - h * 0.7, h * 0.32, h * 0.28);
            Ellipse(cr, x - h * 0.22, ground - h * 0.55, h * 0.22, h * 0.2);
            Ellipse(cr, x + h * 0.22, ground - h * 0.55, h * 0.22, h * 0.2);
        },
        leaf, 2.2, 0.06 * px, 0.06 * px);
}

void House(cairo_t* cr, double x, double ground, double w, double h, Rgb wall, Rgb roof, double px,
           bool lit) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x, ground - h, w, h); }, wall, 2.2, -0.08 * px, 0);
    Shape(
        cr,
        [&] {
            Poly(cr, {x - 0.15 * px, ground - h, x + w / 2, ground - h - 0.55 * px, x + w + 0.15 * px,
                      ground - h});
        },
        roof, 2.2, 0, 0.08 * px);
    SetRgb(cr, lit ? Hex(0xffe58a) : Hex(0x6fb6dc));
    cairo_rectangle(cr, x + w * 0.15, ground - h * 0.7, w * 0.25, h * 0.3);
    cairo_rectangle(cr, x + w * 0.6, ground - h * 0.7, w * 0.25, h * 0.3);
    cairo_fill(cr);
    SetRgb(cr, Hex(0x6b3f24));
    cairo_rectangle(cr, x + w * 0.42, ground - h * 0.45, w * 0.16, h * 0.45);
    cairo_fill(cr);
}

void Billboard(cairo_t* cr, double x, double ground, double px, Rgb c, const char* word) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x + 0.5 * px, ground - 2.2 * px, 0.12 * px, 2.2 * px); }, Hex(0x5d6670),
        2);
    Shape(
        cr, [&] { RoundRect(cr, x, ground - 3.1 * px, 1.6 * px, 0.9 * px, 0.08 * px); }, c, 2.5, 0,
        0.08 * px);
    Text(cr, word, x + 0.8 * px, ground - 2.5 * px, 0.36 * px, kWhite, 2);
}

void Umbrella(cairo_t* cr, double x, double ground, double px, Rgb a, Rgb b) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.04 * px, ground - 1.3 * px, 0.08 * px, 1.3 * px); },
        Hex(0x5d6670), 2);
    for (int k = 0; k < 4; ++k)
        Shape(
            cr,
            [&] {
                cairo_move_to(cr, x, ground - 1.65 * px);
                cairo_line_to(cr, x - 0.8 * px + k * 0.4 * px, ground - 1.2 * px);
                cairo_line_to(cr, x - 0.4 * px + k * 0.4 * px, ground - 1.2 * px);
                cairo_close_path(cr);
            },
            k % 2 ? a : b, 2.2);
    Shape(
        cr, [&] { RoundRect(cr, x - 0.55 * px, ground - 0.6 * px, 1.1 * px, 0.6 * px, 0.05 * px); },
        Hex(0xb07a44), 2.2, 0, -0.06 * px);
    const Rgb fruit[3] = {Hex(0xff8c1a), Hex(0xe23b2e), Hex(0x6fe05a)};
    for (int k = 0; k < 5; ++k)
        Shape(
            cr, [&] { Ellipse(cr, x - 0.4 * px + k * 0.2 * px, ground - 0.68 * px, 0.1 * px, 0.09 * px); },
            fruit[k % 3], 1.5);
}

void Lamp(cairo_t* cr, double x, double ground, double px, bool lit) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.05 * px, ground - 1.9 * px, 0.1 * px, 1.9 * px); }, Hex(0x4a4550),
        2);
    Shape(
        cr, [&] { RoundRect(cr, x - 0.05 * px, ground - 1.95 * px, 0.45 * px, 0.08 * px, 0.03 * px); },
        Hex(0x4a4550), 2);
    Shape(
        cr, [&] { Ellipse(cr, x + 0.38 * px, ground - 1.86 * px, 0.12 * px, 0.07 * px); },
        lit ? Hex(0xffe58a) : Hex(0xe8e4dc), 2);
    if (lit) {
        SetRgb(cr, Hex(0xffe58a), 0.25);
        Ellipse(cr, x + 0.38 * px, ground - 1.7 * px, 0.4 * px, 0.3 * px);
        cairo_fill(cr);
    }
}

void Bin(cairo_t* cr, double x, double ground, double px, Rgb c) {
    Shape(
        cr,
        [&] {
            Poly(cr, {x - 0.22 * px, ground - 0.62 * px, x + 0.22 * px, ground - 0.62 * px, x + 0.18 * px,
                      ground, x - 0.18 * px, ground});
        },
        c, 2.2, 0.05 * px, 0);
    Shape(
        cr, [&] { RoundRect(cr, x - 0.26 * px, ground - 0.7 * px, 0.52 * px, 0.1 * px, 0.04 * px); },
        Dark(c, 0.8), 2);
}

void Sign(cairo_t* cr, double x, double ground, double px, Rgb c, const char* word) {
    Shape(
        cr, [&] { cairo_rectangle(cr, x - 0.04 * px, ground - 1.5 * px, 0.08 * px, 1.5 * px); },
        Hex(0x7d858c), 2);
    const double w = std::max(0.9 * px, TextWidth(cr, word, 0.22 * px) + 0.25 * px);
    Shape(
        cr, [&] { RoundRect(cr, x - w / 2, ground - 1.85 * px, w, 0.42 * px, 0.06 * px); }, c, 2.2);
    Text(cr, word, x, ground - 1.56 * px, 0.22 * px, kWhite, 1.5);
}

void Bush(cairo_t* cr, double x, double ground, double px, Rgb c) {
    Shape(
        cr,
        [&] {
            Ellipse(cr, x, ground - 0.3 * px, 0.5 * px, 0.32 * px);
            Ellipse(cr, x - 0.38 * px, ground - 0.2 * px, 0.3 * px, 0.22 * px);
            Ellipse(cr, x + 0.4 * px, ground - 0.22 * px, 0.32 * px, 0.24 * px);
        },
        c, 2.2, 0.06 * px, 0.06 * px);
}

void Puddle(cairo_t* cr, double x, double ground, double px) {
    Shape(
        cr, [&] { Ellipse(cr, x, ground - 0.1 * px, 0.7 * px, 0.12 * px); }, Hex(0x7fa6c6), 2);
    SetRgb(cr, kWhite, 0.6);
    Ellipse(cr, x + 0.2 * px, ground - 0.13 * px, 0.2 * px, 0.03 * px);
    cairo_fill(cr);
}

// Roadside life on the near pavement, different in every district; each tile holds four spots.
void Dressing(cairo_t* cr, int d, double width, double ground, double px) {
    for (int k = 0; k < 4; ++k) {
        const double x = (k + 0.5) * width / 4;
        switch (d) {
            case 0:
                if (k % 2 == 0)
                    Sign(cr, x - 0.6 * px, ground, px, Hex(0x2f7bd6), "BUS STOP");
                else
                    Umbrella(cr, x, ground, px, Hex(0xe23b2e), kYellow);
                Bin(cr, x + 1.2 * px, ground, px, Hex(0x2e9e4f));
                break;
            case 1:
                Umbrella(cr, x, ground, px, k % 2 ? Hex(0x2f7bd6) : Hex(0xe0408a), kWhite);
                if (k % 2) Bin(cr, x + 1.3 * px, ground, px, Hex(0xf07a22));
                break;
            case 2:
            case 3:
                Palm(cr, x, ground, 1.7 * px, px);
                Shape(
                    cr,
                    [&] { RoundRect(cr, x - 0.3 * px, ground - 0.35 * px, 0.9 * px, 0.35 * px, 0.05 * px); },
                    Hex(0xd8d4cc), 2.2);
                if (d == 3 && k % 2) Sign(cr, x + 1.5 * px, ground, px, Hex(0x3c6fb0), "BEACH");
                break;
            case 4:
                Bush(cr, x, ground, px, Hex(0x4f9e3a));
                Puddle(cr, x + 1.4 * px, ground, px);
                if (k % 2) Sign(cr, x - 1.3 * px, ground, px, Hex(0xb8322f), "KIOSK");
                break;
            case 6:
                Lamp(cr, x, ground, px, false);
                if (k % 2)
                    Sign(cr, x + 1.2 * px, ground, px, Hex(0x6a2fa0), "RECHARGE");
                else
                    Bin(cr, x + 1.0 * px, ground, px, Hex(0x2f7bd6));
                break;
            case 7:
                Bush(cr, x - 0.8 * px, ground, px, Hex(0x2f6a4a));
                Lamp(cr, x + 0.4 * px, ground, px, true);
                break;
            default:
                break;
        }
    }
}

}  // namespace

void DrawSky(cairo_t* cr, int d, double w, double h, double px) {
    const SkyLook s = Sky(d);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, s.top.r, s.top.g, s.top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, s.horizon.r, s.horizon.g, s.horizon.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Dice dice(101 + d);
    if (s.night) {
        for (int k = 0; k < 60; ++k) {
            const double x = dice.Uniform(0, w), y = dice.Uniform(0, h * 0.7),
                         r = dice.Uniform(0.6, 1.8) * px / 45;
            Wrapped(cr, w, [&] {
                SetRgb(cr, kWhite, 0.9);
                Ellipse(cr, x, y, r, r);
                cairo_fill(cr);
            });
        }
        Wrapped(cr, w, [&] {
            Shape(
                cr, [&] { Ellipse(cr, w * 0.7, h * 0.22, 0.9 * px, 0.9 * px); }, Hex(0xfff3c4), 2);
            SetRgb(cr, Hex(0xe8dca8));
            Ellipse(cr, w * 0.7 + 0.25 * px, h * 0.22 - 0.2 * px, 0.2 * px, 0.2 * px);
            cairo_fill(cr);
        });
    } else if (d != 4) {
        Wrapped(cr, w, [&] {
            Shape(
                cr, [&] { Ellipse(cr, w * 0.18, h * 0.2, 1.0 * px, 1.0 * px); },
                d == 5 ? Hex(0xffb36b) : Hex(0xffe58a), 0);
        });
    }
    const int clouds = s.rain ? 9 : 6;
    for (int k = 0; k < clouds; ++k) {
        const double x = (k + dice.Uniform(0.1, 0.9)) * w / clouds, y = dice.Uniform(0.1, 0.55) * h;
        const double sc = dice.Uniform(0.7, 1.3) * px / 45 * (s.rain ? 1.4 : 1.0);
        Wrapped(cr, w, [&] { Cloud(cr, x, y, sc, s.cloud); });
    }
    if (s.rain) {
        SetRgb(cr, kWhite, 0.35);
        cairo_set_line_width(cr, 1.2 * px / 45);
        for (int k = 0; k < 140; ++k) {
            const double x = dice.Uniform(0, w), y = dice.Uniform(0, h);
            Wrapped(cr, w, [&] {
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x - 4 * px / 45, y + 14 * px / 45);
            });
        }
        cairo_stroke(cr);
    }
}

void DrawSkyline(cairo_t* cr, int d, double width, double ground, double px) {
    Dice dice(7 + d * 31);
    auto spread = [&](int count, const std::function<void(double, int)>& draw) {
        for (int k = 0; k < count; ++k) {
            const double x = (k + dice.Uniform(0.0, 0.5)) * width / count;
            Wrapped(cr, width, [&] { draw(x, k); });
        }
    };
    // A hazy row of far buildings closes the gaps between the near ones.
    if (d != 5) {
        const Rgb haze = d == 7 ? Hex(0x2c3360) : d == 4 ? Hex(0x9aa6b4) : Hex(0xb7c9dc);
        double x = 0;
        Dice far(900 + d);
        while (x < width) {
            const double w = far.Uniform(0.8, 1.6) * px,
                         h = far.Uniform(1.2, 2.6) * px * (d == 4 || d == 7 ? 0.6 : 1);
            const double x0 = x;
            Wrapped(cr, width, [&] {
                SetRgb(cr, haze);
                cairo_rectangle(cr, x0, ground - h, std::min(w, width - x0) + 1, h);
                cairo_fill(cr);
                SetRgb(cr, Mix(haze, kWhite, 0.35));
                for (double wy = ground - h + 0.25 * px; wy < ground - 0.3 * px; wy += 0.45 * px)
                    for (double wx = x0 + 0.2 * px; wx < x0 + w - 0.25 * px && wx < width; wx += 0.4 * px)
                        cairo_rectangle(cr, wx, wy, 0.18 * px, 0.22 * px);
                cairo_fill(cr);
            });
            x += w;
        }
    }
    switch (d) {
        case 0:  // Oshodi: busy blocks, billboards and the footbridge over the expressway
            spread(9, [&](double x, int k) {
                Block(cr, x, ground, (1.4 + (k % 3) * 0.4) * px, (1.6 + (k * 7 % 5) * 0.35) * px,
                      k % 2 ? Hex(0xe8b06a) : Hex(0xd98a6a), px, false, k);
            });
            spread(3, [&](double x, int k) {
                Billboard(cr, x + 0.6 * px, ground, px, k % 2 ? Hex(0xe23b2e) : Hex(0x2f7bd6),
                          k % 2 ? "OKADA" : "EKO");
            });
            Wrapped(cr, width, [&] {
                Shape(
                    cr, [&] { cairo_rectangle(cr, width * 0.55, ground - 1.9 * px, 4.5 * px, 0.3 * px); },
                    Hex(0x9aa3ab), 2.5, 0, 0.1 * px);
                for (int k = 0; k < 2; ++k)
                    Shape(
                        cr,
                        [&] {
                            cairo_rectangle(cr, width * 0.55 + (0.3 + k * 3.7) * px, ground - 1.6 * px,
                                            0.2 * px, 1.6 * px);
                        },
                        Hex(0x7d858c), 2);
            });
            break;
        case 1:  // Lagos Island: old balconied houses, a green dome and towers behind
            spread(5, [&](double x, int k) {
                Block(cr, x + 0.4 * px, ground - 0.6 * px, 1.3 * px, (2.2 + (k % 3) * 0.45) * px,
                      Hex(0xa9c4d8), px, false, k + 40);
            });
            Wrapped(cr, width, [&] {
                const double x = width * 0.3;
                Shape(
                    cr, [&] { cairo_rectangle(cr, x, ground - 1.6 * px, 2.0 * px, 1.6 * px); }, Hex(0xf1e6c8),
                    2.5);
                Shape(
                    cr, [&] { cairo_arc(cr, x + 1.0 * px, ground - 1.6 * px, 0.8 * px, M_PI, 2 * M_PI); },
                    Hex(0x2e9e4f), 2.5, 0, 0.1 * px);
                Shape(
                    cr, [&] { cairo_rectangle(cr, x + 2.2 * px, ground - 3.0 * px, 0.35 * px, 3.0 * px); },
                    Hex(0xf1e6c8), 2.5);
                Shape(
                    cr,
                    [&] {
                        Poly(cr, {x + 2.15 * px, ground - 3.0 * px, x + 2.375 * px, ground - 3.5 * px,
                                  x + 2.6 * px, ground - 3.0 * px});
                    },
                    Hex(0x2e9e4f), 2);
            });
            spread(8, [&](double x, int k) {
                const Rgb walls[3] = {Hex(0xf2a65a), Hex(0xe8d36a), Hex(0xd97b7b)};
                House(cr, x, ground, 1.2 * px, (1.1 + (k % 2) * 0.3) * px, walls[k % 3], Hex(0x8a4a32), px,
                      false);
            });
            break;
        case 2:  // Victoria Island: glass towers and palms
            spread(7, [&](double x, int k) {
                Block(cr, x, ground, (1.2 + (k % 2) * 0.5) * px, (2.6 + (k * 5 % 4) * 0.4) * px,
                      k % 2 ? Hex(0x5fb8d8) : Hex(0x7fc8c0), px, false, k + 80, Hex(0xd8f4ff));
            });
            spread(6, [&](double x, int) { Palm(cr, x, ground, 1.6 * px, px); });
            break;
        case 3:  // Lekki: new estates behind palms, the sea glinting
            Wrapped(cr, width, [&] {
                SetRgb(cr, Hex(0x58c0d8));
                cairo_rectangle(cr, 0, ground - 0.6 * px, width, 0.6 * px);
                cairo_fill(cr);
            });
            spread(7, [&](double x, int k) {
                House(cr, x, ground, 1.6 * px, 1.2 * px, k % 2 ? Hex(0xfff1dc) : Hex(0xe8e0f0), Hex(0x3c6fb0),
                      px, false);
            });
            spread(8, [&](double x, int) { Palm(cr, x + 0.8 * px, ground, 1.9 * px, px); });
            break;
        case 4:  // Ikorodu: hills, trees and zinc roofs
            Wrapped(cr, width, [&] {
                Shape(
                    cr,
                    [&] {
                        // One hill past each end, so the outline's ends lie outside the tile.
                        cairo_move_to(cr, -width / 8, ground + 10);
                        for (int k = -1; k <= 9; ++k)
                            cairo_line_to(cr, k * width / 8, ground - (1.6 + 0.5 * std::sin(k * 2 * M_PI * 3 / 8)) * px);
                        cairo_line_to(cr, width * 9 / 8, ground + 10);
                        cairo_close_path(cr);
                    },
                    Hex(0x6f9a6a), 2.5);
            });
            spread(6, [&](double x, int) { Tree(cr, x + 0.5 * px, ground, 1.8 * px, px, Hex(0x3f8a4a)); });
            spread(9, [&](double x, int k) {
                House(cr, x, ground, 1.1 * px, 0.9 * px, k % 2 ? Hex(0xd9c2a0) : Hex(0xc8a080), Hex(0x9aa3ab),
                      px, false);
            });
            break;
        case 5:  // 3rd Mainland: the lagoon, a far city and stilt houses
            Wrapped(cr, width, [&] {
                SetRgb(cr, Hex(0x4a6aa0));
                cairo_rectangle(cr, 0, ground - 1.2 * px, width, 1.2 * px);
                cairo_fill(cr);
            });
            spread(12, [&](double x, int k) {
                SetRgb(cr, Hex(0x3a3a6a));
                cairo_rectangle(cr, x, ground - 1.2 * px - (0.6 + (k * 5 % 4) * 0.35) * px, 0.9 * px,
                                (0.6 + (k * 5 % 4) * 0.35) * px);
                cairo_fill(cr);
                Windows(cr, x, ground - 1.2 * px - (0.6 + (k * 5 % 4) * 0.35) * px, 0.9 * px,
                        (0.6 + (k * 5 % 4) * 0.35) * px, px * 0.6, Hex(0x3a3a6a), true, k);
            });
            spread(5, [&](double x, int) {
                Shape(
                    cr,
                    [&] {
                        Poly(cr, {x, ground - 0.5 * px, x + 0.5 * px, ground - 0.9 * px, x + 1.0 * px,
                                  ground - 0.5 * px});
                    },
                    Hex(0x8a5a32), 2);
                SetRgb(cr, kInk);
                cairo_set_line_width(cr, 2);
                cairo_move_to(cr, x + 0.15 * px, ground - 0.5 * px);
                cairo_line_to(cr, x + 0.15 * px, ground);
                cairo_move_to(cr, x + 0.85 * px, ground - 0.5 * px);
                cairo_line_to(cr, x + 0.85 * px, ground);
                cairo_stroke(cr);
            });
            break;
        case 6:  // Allen Avenue: shop fronts and banks with bright signs
            spread(8, [&](double x, int k) {
                const Rgb c[4] = {Hex(0xf2a65a), Hex(0x8ac26a), Hex(0xe06a8a), Hex(0x6a9ae0)};
                Block(cr, x, ground, 1.6 * px, (1.8 + (k % 3) * 0.5) * px, c[k % 4], px, false, k + 120);
                Shape(
                    cr,
                    [&] { RoundRect(cr, x + 0.15 * px, ground - 1.1 * px, 1.3 * px, 0.35 * px, 0.05 * px); },
                    k % 2 ? kYellow : kWhite, 2);
            });
            spread(2, [&](double x, int k) {
                Billboard(cr, x + 1.0 * px, ground, px, k ? Hex(0x6a2fa0) : Hex(0xe23b2e),
                          k ? "RACE!" : "SHOP");
            });
            break;
        default:  // Magodo at night: villas, gates and trees
            Wrapped(cr, width, [&] {
                Shape(
                    cr,
                    [&] {
                        cairo_move_to(cr, -width / 6, ground + 10);
                        for (int k = -1; k <= 7; ++k)
                            cairo_line_to(cr, k * width / 6, ground - (1.4 + 0.4 * std::cos(k * 2 * M_PI * 2 / 6)) * px);
                        cairo_line_to(cr, width * 7 / 6, ground + 10);
                        cairo_close_path(cr);
                    },
                    Hex(0x2a3a5a), 2.5);
            });
            spread(6, [&](double x, int k) {
                House(cr, x, ground, 1.8 * px, 1.3 * px, k % 2 ? Hex(0xc8c0e0) : Hex(0xb0b8d8), Hex(0x8a3a3a),
                      px, true);
            });
            spread(7, [&](double x, int) { Tree(cr, x + 1.0 * px, ground, 1.6 * px, px, Hex(0x2f6a4a)); });
            break;
    }
}

Image DrawBackdrop(const PictureEntry& pic, const Catalogue& cat) {
    int d = 0;
    for (size_t k = 0; k < cat.districts.size(); ++k)
        if (pic.name.find("/" + cat.districts[k] + "/") != std::string::npos) d = static_cast<int>(k);
    const std::string layer = pic.name.substr(pic.name.rfind('/') + 1);
    if (layer == "sky") {
        // Sky: 13.2 world units high at a coarse density, magnified on screen (it is soft).
        const double px = pic.ppu;
        const int w = static_cast<int>(kLayerWidth * px / 90), h = static_cast<int>(std::ceil(13.2 * px));
        Canvas canvas(w, h);
        DrawSky(canvas.cr(), d, w, h, px);
        return canvas.Finish(w / 2.0, h / 2.0, pic.ppu);
    }
    if (layer == "skyline") {
        const double px = pic.ppu;
        const int w = static_cast<int>(kLayerWidth), h = static_cast<int>(4.2 * px);
        Canvas canvas(w, h);
        DrawSkyline(canvas.cr(), d, w, h - 2, px);
        return canvas.Finish(w / 2.0, h, pic.ppu);  // pivot on the ground line
    }
    // Street: the three-lane road, its kerbs and pavements; placed at world (0, 0).
    const double px = pic.ppu;
    const int w = static_cast<int>(kLayerWidth),
              h = static_cast<int>(std::ceil((kStreetTop - kStreetBottom) * px));
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    auto Y = [&](double worldY) { return (kStreetTop - worldY) * px; };
    const Rgb asphalt[8] = {Hex(0x5d5963), Hex(0x625e68), Hex(0x5a5766), Hex(0x66626a),
                            Hex(0x5f5a5c), Hex(0x57596a), Hex(0x5e5a66), Hex(0x3e4058)};
    const Rgb pavement[8] = {Hex(0xc9b89a), Hex(0xd6c2a0), Hex(0xd8d4cc), Hex(0xe0d4b8),
                             Hex(0xb89a78), Hex(0x9aa3ab), Hex(0xcdb8a8), Hex(0x7a7f9a)};
    // Far pavement, then the road, then the near pavement.
    SetRgb(cr, pavement[d]);
    cairo_rectangle(cr, 0, 0, w, Y(kFarKerb));
    cairo_fill(cr);
    SetRgb(cr, asphalt[d]);
    cairo_rectangle(cr, 0, Y(kFarKerb), w, Y(kNearKerb) - Y(kFarKerb));
    cairo_fill(cr);
    // One shade band across the far half of the road reads as distance.
    SetRgb(cr, Dark(asphalt[d], 0.9));
    cairo_rectangle(cr, 0, Y(kFarKerb), w, Y(kLaneLines[1]) - Y(kFarKerb));
    cairo_fill(cr);
    SetRgb(cr, pavement[d]);
    cairo_rectangle(cr, 0, Y(kNearKerb), w, h - Y(kNearKerb));
    cairo_fill(cr);
    // Patches and cracks in the asphalt, scattered and wrapped.
    Dice dice(500 + d);
    for (int k = 0; k < 26; ++k) {
        const double x = dice.Uniform(0, w), y = dice.Uniform(Y(kFarKerb) + 30, Y(kNearKerb) - 30);
        const double rx = dice.Uniform(30, 90), ry = rx * dice.Uniform(0.15, 0.3);
        Wrapped(cr, w, [&] {
            SetRgb(cr, Dark(asphalt[d], 0.85));
            Ellipse(cr, x, y, rx, ry);
            cairo_fill(cr);
        });
    }
    // Lane dashes: eight to a tile so the pattern meets itself.
    const double dash = w / 16.0;
    for (double lane : kLaneLines) {
        const double hgt = lane > 2 ? 9 : 12;
        for (int k = 0; k < 8; ++k) {
            SetRgb(cr, kWhite, 0.9);
            cairo_rectangle(cr, k * 2 * dash + dash * 0.25, Y(lane) - hgt / 2, dash, hgt);
            cairo_fill(cr);
        }
    }
    // Edge lines and striped kerbs (black and yellow, as painted in Lagos).
    SetRgb(cr, kYellow);
    cairo_rectangle(cr, 0, Y(kFarKerb - 0.12), w, 6);
    cairo_rectangle(cr, 0, Y(kNearKerb + 0.12) - 8, w, 8);
    cairo_fill(cr);
    // Patterns start half a step in, so the tile's edge falls inside a stripe, not on a boundary.
    const double stripe = w / 32.0;
    for (int k = 0; k <= 32; ++k) {
        SetRgb(cr, k % 2 ? kInk : kYellow);
        cairo_rectangle(cr, (k - 0.5) * stripe, Y(kFarKerb) - 10, stripe, 10);
        cairo_rectangle(cr, (k - 0.5) * stripe, Y(kNearKerb), stripe, 20);
        cairo_fill(cr);
    }
    SetRgb(cr, kInk);
    cairo_rectangle(cr, 0, Y(kNearKerb) + 20, w, 3);
    cairo_rectangle(cr, 0, Y(kFarKerb) - 12, w, 2);
    cairo_fill(cr);
    // Near pavement: slabs and drain slots; or the bridge rail over the lagoon.
    if (d == 5) {
        SetRgb(cr, Hex(0x4a6aa0));
        cairo_rectangle(cr, 0, Y(kNearKerb) + 90, w, h);
        cairo_fill(cr);
        for (int k = 0; k < 32; ++k) {
            Shape(
                cr, [&] { cairo_rectangle(cr, k * stripe + 10, Y(kNearKerb) + 30, 14, 90); }, Hex(0xd8d4cc),
                2.5);
        }
        Shape(
            cr, [&] { cairo_rectangle(cr, -5, Y(kNearKerb) + 26, w + 10, 16); }, Hex(0xe8e4dc), 2.5);
        SetRgb(cr, kWhite, 0.5);
        for (int k = 0; k < 16; ++k) {
            cairo_rectangle(cr, k * w / 16 + 20, Y(kNearKerb) + 160 + (k % 3) * 40, 60, 4);
        }
        cairo_fill(cr);
    } else {
        const double slab = w / 16.0;
        SetRgb(cr, Dark(pavement[d], 0.82));
        cairo_set_line_width(cr, 3);
        for (int k = 0; k <= 16; ++k) {
            cairo_move_to(cr, (k + 0.5) * slab, Y(kNearKerb) + 24);
            cairo_line_to(cr, (k + 0.5) * slab - 40, h);
        }
        for (double yy = Y(kNearKerb) + 90; yy < h; yy += 80) {
            cairo_move_to(cr, 0, yy);
            cairo_line_to(cr, w, yy);
        }
        cairo_stroke(cr);
        for (int k = 0; k < 4; ++k) {
            Shape(
                cr, [&] { RoundRect(cr, k * w / 4 + 100, Y(kNearKerb) + 34, 150, 34, 6); }, Hex(0x4a4550),
                2.5);
            SetRgb(cr, Hex(0x2a2228));
            for (int s = 0; s < 6; ++s)
                cairo_rectangle(cr, k * w / 4 + 112 + s * 22, Y(kNearKerb) + 40, 10, 22);
            cairo_fill(cr);
        }
    }
    Dressing(cr, d, w, h - 18, px * 0.8);
    // The far pavement: slab lines.
    SetRgb(cr, Dark(pavement[d], 0.82));
    cairo_set_line_width(cr, 2);
    for (int k = -1; k <= 32; ++k) {
        cairo_move_to(cr, (k + 0.5) * stripe, 0);
        cairo_line_to(cr, (k + 0.5) * stripe + 10, Y(kFarKerb) - 12);
    }
    cairo_stroke(cr);
    return canvas.Finish(w / 2.0, Y(0), pic.ppu);
}

}  // namespace artgen
