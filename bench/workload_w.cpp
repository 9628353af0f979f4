// Workload W: a fixed drawing load (three scrolling backdrop layers, 24 animated riders from a
// 277-frame atlas riding sideways in the lower band, 7 labels of 40 px, 40 bouncing boxes
// stepped at 50 Hz) drawn through the game's GL
// renderer, offscreen (EGL, no X server) or in a window (run it under xvfb-run). Prints one line
// per screen size:  W <w>x<h> frames=3000 p50_ms=... p99_ms=... mean_ms=... texture_bytes=...
//
//   bench_workload_w [--window] [--size WxH]... [--frames N] [--warmup N] [--bodies N]
//                    [--screenshot PREFIX]   (writes PREFIX<w>x<h>.png of the last frame)
//                    [--dump FILE]           (writes each measured frame: total, logic, draw, present,
//                                             cpu ms, quads, draw calls)
//                    [--fixed-frame-ms MS]   (the clock advances MS a frame instead of the real time,
//                                             so window and offscreen screenshots can be compared)
//   fair runs: LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 taskset -c 0,1 bench_workload_w
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/behaviour.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/motion_smoothing.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/resources/atlas_textures.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "support/fake_assets.h"

namespace {

using platform::Object;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

// Measures how long the engine takes to run one fixed scene. For each requested screen size, main
// calls RunOne, which paints the art in memory with Canvas2D and the Fill functions, packs it into
// an asset folder, starts an engine on that folder and has BuildScene fill a scene from it. Small
// behaviours then move the scene from the engine's clock while RunOne times frame after frame,
// drops the warm-up and prints percentiles. The sprite names, the pixels-per-unit scale and the
// pivots are agreed between BuildAssets and BuildScene, so a change on one side needs the same
// change on the other. The assets must exist before Engine::Init, and the renderer's figures are
// read before Shutdown.
constexpr int kRiderFrames = 277;
constexpr int kFrameW = 300;  // logical size of one animation frame, pixels
constexpr int kFrameH = 225;
constexpr int kPageSize = 2048;        // atlas page, texels
constexpr int kPagePadding = 2;        // texels between packed frames
constexpr float kPixelsPerUnit = 100;  // texels per world unit; the camera shows one texel a pixel
constexpr int kSprites = 24;
// Riders are spread evenly between these two scales, and a rider's height on the screen and its
// speed are derived from its scale too.
constexpr float kMinScale = 0.55f;
constexpr float kMaxScale = 1.0f;
constexpr float kAnimationFps = 12;               // frames per second of each rider
constexpr float kLayerSpeeds[3] = {15, 60, 240};  // screen pixels per second: sky, skyline, street
constexpr int kStaticLabels = 6;
constexpr float kLabelFontSize = 40;  // pixels, no outline, as the peer draws them
constexpr int kDefaultBodies = 40;
// Also the span over which the boxes' first kicks are staggered.
constexpr float kKickSeconds = 2;  // each box is kicked upward this often
constexpr float kKickSpeed = 6;    // metres per second
constexpr float kBoxSize = 0.4f;   // metres
constexpr int kDefaultWarmup = 300;
constexpr int kDefaultFrames = 3000;
// Seeds both the art and the scene's starting values, so repeated runs of one build get the same
// load and their timings can be compared.
constexpr std::uint32_t kSeed = 20240601;

// ---- Build-time art: a two-wheeled figure, drawn with soft (anti-aliased) shapes.

struct Rgba {
    float r, g, b, a;
};

// A small software canvas with straight (not premultiplied) alpha. Each shape is given as a
// function telling how many pixels a point lies inside the edge, and Shape turns that into soft
// coverage.
class Canvas2D {
public:
    // The vector zero-fills its elements, so the canvas starts fully transparent and Trim can find
    // the figure by its alpha.
    Canvas2D(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }
    // Does no bounds check; Shape clips its range first, and Trim stays within the canvas size.
    Rgba& at(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }

    // A segment with round ends, radius r: limbs, tubes, spokes.
    void Capsule(Vec2 a, Vec2 b, float r, Rgba c) {
        Shape(
            std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
            [&](float x, float y) {
                const Vec2 ab = b - a, ap{x - a.x, y - a.y};
                const float len2 = ab.x * ab.x + ab.y * ab.y;
                // t is the nearest point along the segment, held to 0..1 so that the ends come out
                // round. When both ends coincide, as in Disc, len2 is 0 and t stays 0, which
                // avoids a division by zero and leaves a plain circle.
                const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
                const Vec2 d{ap.x - ab.x * t, ap.y - ab.y * t};
                return r - d.Length();
            },
            c);
    }
    void Disc(Vec2 c, float r, Rgba col) { Capsule(c, c, r, col); }
    // thick is half the width of the band, measured both ways from r: a ring with r 24 and thick 5
    // covers radii 19 to 29.
    void Ring(Vec2 c, float r, float thick, Rgba col) {
        Shape(
            c.x - r - thick, c.y - r - thick, c.x + r + thick, c.y + r + thick,
            [&](float x, float y) {
                return thick - std::fabs(Vec2{x - c.x, y - c.y}.Length() - r);
            },
            col);
    }
    void Box(float x0, float y0, float x1, float y1, Rgba col) {
        Shape(
            x0, y0, x1, y1,
            [&](float x, float y) { return std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y)); },
            col);
    }

private:
    // Paints c over the pixels where dist (pixels inside the edge) is positive, softening one pixel.
    template <class F>
    void Shape(float x0, float y0, float x1, float y1, F dist, Rgba c) {
        // The box is widened by a pixel so the soft rim is not cut off, then clipped to the
        // canvas, which is what keeps at() in range for shapes that reach outside.
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        const int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)) + 1);
        const int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)) + 1);
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                // Sampled at the pixel's centre. A centre exactly on the edge gets half coverage,
                // one half a pixel inside gets full coverage, and one half a pixel outside gets
                // none.
                const float cover = std::clamp(dist(x + 0.5f, y + 0.5f) + 0.5f, 0.0f, 1.0f) * c.a;
                // Besides saving work, this keeps a above zero for the divisions below.
                if (cover <= 0) continue;
                Rgba& p = at(x, y);
                // Source-over blending for straight alpha: colours are weighted by their alpha and
                // divided by the resulting one. An opaque colour at coverage 0.5 over an empty
                // pixel gives alpha 0.5 with the colour unchanged, so edges do not darken.
                const float a = cover + p.a * (1 - cover);
                p.r = (c.r * cover + p.r * p.a * (1 - cover)) / a;
                p.g = (c.g * cover + p.g * p.a * (1 - cover)) / a;
                p.b = (c.b * cover + p.b * p.a * (1 - cover)) / a;
                p.a = a;
            }
    }
    int w_, h_;
    std::vector<Rgba> px_;
};

// One pose of the rider on his motorcycle; y runs down the canvas.
void DrawRider(Canvas2D& c, int frame) {
    // One full turn over the 277 frames. The multipliers 9, 2 and 23 below are whole numbers, so
    // the pose after the last frame would equal frame 0 and the animation loops without a jump; a
    // fractional multiplier would break that.
    const float phase = static_cast<float>(frame) / kRiderFrames * 2 * 3.14159265f;
    const float bob = 3 * std::sin(phase * 9);
    const float lean = 6 * std::sin(phase * 2);
    const float wheelTurn = phase * 23;
    const Rgba tyre{0.12f, 0.12f, 0.14f, 1}, rim{0.75f, 0.75f, 0.8f, 1}, body{0.95f, 0.78f, 0.1f, 1};
    const Rgba shirt{0.1f, 0.45f, 0.85f, 1}, skin{0.45f, 0.28f, 0.16f, 1}, helmet{0.85f, 0.15f, 0.12f, 1};
    const Vec2 back{95, 185}, front{205, 185};
    for (Vec2 w : {back, front}) {
        c.Ring(w, 24, 5, tyre);
        // Each capsule runs right across the hub, so three of them a third of a turn apart look
        // like six spokes 60 degrees apart.
        for (int s = 0; s < 3; ++s) {
            const float a = wheelTurn + static_cast<float>(s) * 2.0944f;
            c.Capsule({w.x - 20 * std::cos(a), w.y - 20 * std::sin(a)},
                      {w.x + 20 * std::cos(a), w.y + 20 * std::sin(a)}, 1.5f, rim);
        }
        c.Disc(w, 4, rim);
    }
    // The wheels stay fixed while the bike's body moves by half the bob and the rider by the whole
    // of it. Later shapes cover earlier ones, so the order of these calls is the depth order of
    // the figure.
    c.Capsule(back, {150, 150 + bob / 2}, 5, body);
    c.Capsule({150, 150 + bob / 2}, front, 5, body);
    c.Capsule({120, 148 + bob / 2}, {185, 140 + bob / 2}, 11, body);
    c.Capsule({185, 140}, {200, 118}, 3, rim);
    const Vec2 hip{135 + lean / 2, 132 + bob}, shoulder{150 + lean, 97 + bob};
    c.Capsule(hip, {165, 160 + bob / 2}, 6, shirt);
    c.Capsule(hip, shoulder, 10, shirt);
    c.Capsule(shoulder, {198, 118}, 4.5f, skin);
    c.Disc({156 + lean, 80 + bob}, 14, helmet);
    c.Box(160 + lean, 76 + bob, 171 + lean, 84 + bob, {0.1f, 0.1f, 0.1f, 0.9f});
}

struct Trimmed {
    int x0, y0, w, h;  // visible box in the 300x225 frame
    std::vector<std::uint8_t> rgba;
};

// Cuts the canvas down to its visible pixels and converts them to 8-bit RGBA, keeping the box's
// offset so that BuildAssets can correct the pivot. The box starts inside out and grows with each
// pixel whose alpha is above 0.004, about one step in 255. At least one such pixel must exist,
// which the wheels guarantee in each pose.
Trimmed Trim(Canvas2D& c) {
    int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y).a > 0.004f)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    Trimmed t{x0, y0, x1 - x0 + 1, y1 - y0 + 1, {}};
    t.rgba.resize(static_cast<std::size_t>(t.w) * t.h * 4);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            const Rgba& p = c.at(x0 + x, y0 + y);
            // Rows are packed tightly, t.w * 4 bytes each; the copy into the atlas page relies on
            // that stride.
            std::uint8_t* o = &t.rgba[(static_cast<std::size_t>(y) * t.w + x) * 4];
            o[0] = static_cast<std::uint8_t>(p.r * 255 + 0.5f),
            o[1] = static_cast<std::uint8_t>(p.g * 255 + 0.5f);
            o[2] = static_cast<std::uint8_t>(p.b * 255 + 0.5f),
            o[3] = static_cast<std::uint8_t>(p.a * 255 + 0.5f);
        }
    return t;
}

// Paints a straight-alpha colour over a rectangle of an image (rows from the top), clipped.
void FillRect(platform::Image& img, int x0, int y0, int w, int h, Rgba c) {
    // The loop limits do the clipping, so callers may pass rectangles that reach past the image or
    // lie wholly outside it.
    for (int y = std::max(0, y0); y < std::min(img.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x0 + w); ++x) {
            std::uint8_t* p = img.Pixel(x, y);
            // The old alpha is taken before the pixel is written, since the three colour channels
            // below still need it.
            const float da = p[3] / 255.0f, a = c.a + da * (1 - c.a);
            // Source-over on straight alpha, as in Canvas2D, but on 8-bit channels. Where the
            // resulting alpha is 0 the divisor becomes 1, so the result is 0 instead of 0/0.
            auto mix = [&](float src, std::uint8_t dst) {
                return static_cast<std::uint8_t>(
                    std::clamp((src * c.a + dst / 255.0f * da * (1 - c.a)) / (a > 0 ? a : 1), 0.0f, 1.0f) *
                        255 +
                    0.5f);
            };
            p[0] = mix(c.r, p[0]), p[1] = mix(c.g, p[1]), p[2] = mix(c.b, p[2]);
            p[3] = static_cast<std::uint8_t>(a * 255 + 0.5f);
        }
}

// Fills pixel by pixel through FillRect, which brings the blending and the clipping, so clouds may
// hang over the image's edges. A pixel is either in or out by its centre, so the rim is hard.
void FillEllipse(platform::Image& img, float cx, float cy, float rx, float ry, Rgba c) {
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
        for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1) FillRect(img, x, y, 1, 1, c);
        }
}

// A backdrop layer twice the screen wide, with the cover the peer's layers have: an opaque sky
// with clouds and a sun; a skyline whose roofs, tanks and masts leave the rows from 0.3 of the
// height down partly clear; a street whose lamp posts and fences leave the rows from 0.45 of the
// height down to the pavement partly clear.
platform::Image Layer(int index, int w, int h, std::mt19937& rng) {
    platform::Image img;
    img.Resize(w, h);
    std::uniform_real_distribution<float> unit(0, 1);
    if (index == 0) {
        for (int y = 0; y < h; ++y) {
            const float f = static_cast<float>(y) / h;
            FillRect(img, 0, y, w, 1, {0.10f + 0.88f * f, 0.12f + 0.50f * f, 0.35f - 0.05f * f, 1});
        }
        FillEllipse(img, w * 0.3f, h * 0.42f, h * 0.07f, h * 0.07f, {1, 0.85f, 0.45f, 1});
        for (int k = 0; k < 18; ++k) {
            const float cx = unit(rng) * w, cy = h * (0.08f + 0.35f * unit(rng));
            const float a = 0.18f + 0.15f * unit(rng);
            // Four puffs at -57, -19, 19 and 57 pixels from the cloud's centre, every second one 8
            // pixels lower. They are translucent and overlap, so the cloud grows denser where they
            // meet.
            for (int j = 0; j < 4; ++j)
                FillEllipse(img, cx + j * 38 - 57, cy + (j % 2) * 8, 55, 22, {1, 1, 1, a});
        }
    } else if (index == 1) {
        // Buildings stand side by side from the left. The width is cut to what remains, so the
        // last one ends exactly at the right edge, and it is at least 1, so the loop ends.
        for (int x = 0; x < w;) {
            const int bw = std::min(w - x, static_cast<int>(50 + unit(rng) * 110));
            const int top = static_cast<int>(h * (0.30f + 0.40f * unit(rng)));
            const float tone = 0.16f + 0.10f * unit(rng);
            FillRect(img, x, top, bw, h - top, {tone, tone * 0.8f, std::min(1.0f, tone * 1.4f), 1});
            // Windows sit on a grid of 18 by 22 pixels and about 45 in 100 are lit. The limits
            // keep them off the building's right side and its foot.
            for (int wy = top + 12; wy <= h - 20; wy += 22)
                for (int wx = x + 8; wx <= x + bw - 14; wx += 18)
                    if (unit(rng) < 0.45f) FillRect(img, wx, wy, 8, 11, {1, 0.85f, 0.45f, 0.9f});
            // The random draw comes before the width test, so it is used up for narrow buildings
            // as well; swapping the two would change the skyline to the right of one.
            if (unit(rng) < 0.4f && bw > 30) {
                FillRect(img, x + static_cast<int>(bw * 0.3f), top - 18, 16, 18,
                         {tone * 0.8f, tone * 0.7f, tone, 1});
                FillRect(img, x + static_cast<int>(bw * 0.6f), top - 40, 2, 40,
                         {tone * 0.8f, tone * 0.7f, tone, 1});
            }
            x += bw;
        }
    } else {
        // Bands as shares of the height: pavement from 0.74, road from 0.80, lamp posts from 0.45.
        // On 720 rows they start at 532, 576 and 324.
        const int walkTop = static_cast<int>(h * 0.74f), roadTop = static_cast<int>(h * 0.80f);
        const int postTop = static_cast<int>(h * 0.45f);
        for (int lx = 60; lx < w; lx += 320) {
            FillRect(img, lx, postTop, 8, walkTop - postTop, {0.20f, 0.20f, 0.22f, 1});
            FillRect(img, lx, postTop, 40, 6, {0.20f, 0.20f, 0.22f, 1});
            FillEllipse(img, lx + 38.0f, postTop + 10.0f, 7, 7, {1, 0.95f, 0.7f, 1});
        }
        for (int fx = 0; fx < w; fx += 24) FillRect(img, fx, walkTop - 28, 5, 28, {0.35f, 0.30f, 0.25f, 1});
        FillRect(img, 0, walkTop - 24, w, 4, {0.35f, 0.30f, 0.25f, 1});
        FillRect(img, 0, walkTop, w, roadTop - walkTop, {0.55f, 0.52f, 0.48f, 1});
        FillRect(img, 0, roadTop - 6, w, 6, {0.75f, 0.72f, 0.66f, 1});
        FillRect(img, 0, roadTop, w, h - roadTop, {0.20f, 0.20f, 0.22f, 1});
        const int laneY = (roadTop + h) / 2;
        // Dashes of 60 pixels with gaps of 60.
        for (int dx = 0; dx < w; dx += 120) FillRect(img, dx, laneY - 4, 60, 8, {0.95f, 0.85f, 0.25f, 1});
        // One dark patch for each 200 pixels of width, 12 on a layer 2560 wide, painted last so
        // that it can cover the lane marks.
        for (int k = 0; k < w / 200; ++k)
            FillEllipse(img, unit(rng) * w, roadTop + 15 + unit(rng) * (h - roadTop - 30), 24, 7,
                        {0.14f, 0.14f, 0.15f, 1});
    }
    return img;
}

// Writes the atlas pages, the three layers and the manifest into the asset folder.
void BuildAssets(testsupport::FakeAssets& assets, int screenW, int screenH) {
    std::mt19937 rng(kSeed);
    struct Placed {
        int page, x, y;
        Trimmed t;
    };
    // Frames are kept until the packing is known, because the page count and each frame's place
    // are settled only as the loop runs.
    std::vector<Placed> placed;
    // Shelf packing: frames go left to right on a shelf as tall as its tallest frame, then a new
    // shelf opens below, then a new page.
    int page = 0, penX = 0, penY = 0, shelf = 0;
    for (int f = 0; f < kRiderFrames; ++f) {
        Canvas2D canvas(kFrameW, kFrameH);
        DrawRider(canvas, f);
        Trimmed t = Trim(canvas);
        // The width is tested first, since opening a shelf moves penY, which the page test on the
        // next line must see. The poses trim to 168 pixels wide, so the pen advances by 170 and
        // the twelfth frame ends at 1870 + 168 = 2038; a thirteenth would not fit in 2048.
        if (penX + t.w > kPageSize) penX = 0, penY += shelf + kPagePadding, shelf = 0;
        if (penY + t.h > kPageSize) ++page, penX = 0, penY = 0, shelf = 0;
        placed.push_back({page, penX, penY, std::move(t)});
        // Read from the stored copy, because t has been moved from.
        penX += placed.back().t.w + kPagePadding;
        shelf = std::max(shelf, placed.back().t.h);
    }
    const int atlasPages = page + 1;
    // These pages are added before the layers' own, since the rider sprites use pl.page directly
    // as their page number, whereas each layer takes the number that Page returns.
    for (int p = 0; p < atlasPages; ++p) {
        platform::Image img;
        img.Resize(kPageSize, kPageSize);
        for (const Placed& pl : placed)
            if (pl.page == p)
                for (int y = 0; y < pl.t.h; ++y)
                    std::memcpy(img.Pixel(pl.x, pl.y + y),
                                &pl.t.rgba[static_cast<std::size_t>(y) * pl.t.w * 4],
                                static_cast<std::size_t>(pl.t.w) * 4);
        assets.Page(img);
    }
    for (int f = 0; f < kRiderFrames; ++f) {
        const Placed& pl = placed[f];
        // The untrimmed pivot (the middle of the ground line) stays put in every frame.
        const float pivotX = (0.5f * kFrameW - static_cast<float>(pl.t.x0)) / static_cast<float>(pl.t.w);
        // Measured up from the foot of the trimmed box, as a share of its height, with the ground
        // line at 0.9 of the frame, 202.5 pixels down. Frame 0 trims to x0 66, y0 66, 168 by 148,
        // giving a pivot of (150 - 66) / 168 = 0.5 and (214 - 202.5) / 148, about 0.078. Without
        // this the figure would jitter as the trimmed height changes with the bob.
        const float pivotY =
            (static_cast<float>(pl.t.y0 + pl.t.h) - 0.9f * kFrameH) / static_cast<float>(pl.t.h);
        assets.Sprite({.name = "Sprites/rider_" + std::to_string(f + 1),
                       .page = pl.page,
                       .x = pl.x,
                       .y = pl.y,
                       .w = pl.t.w,
                       .h = pl.t.h,
                       .pivotX = pivotX,
                       .pivotY = pivotY,
                       .ppu = kPixelsPerUnit});
    }
    for (int l = 0; l < 3; ++l)
        assets.Sprite({.name = "Backdrops/layer" + std::to_string(l),
                       .page = assets.Page(Layer(l, 2 * screenW, screenH, rng)),
                       .w = 2 * screenW,
                       .h = screenH,
                       .pivotX = 0,
                       .pivotY = 0,
                       .ppu = kPixelsPerUnit});
    // The labels' font, as the game's asset folder carries it.
    assets.WriteAtlas().Font();
}

// ---- The scene's behaviours.

class LayerScroll : public platform::Cloneable<LayerScroll, platform::Behaviour> {
public:
    // The position is worked out afresh from the clock instead of being added up, so no rounding
    // error builds up between a layer's two copies.
    float pixelsPerSecond = 0;
    float widthUnits = 0;
    float leftEdge = 0;
    int copy = 0;
    void Update() override {
        // On whole pixels, as the peer draws its layers.
        const float shift =
            std::floor(std::fmod(platform::Time::time() * pixelsPerSecond, widthUnits * kPixelsPerUnit)) /
            kPixelsPerUnit;
        // The y and z set by BuildScene are kept; only x changes.
        Vec3 p = transform().position();
        // Copy 1 follows one layer width behind copy 0, and the shift wraps at that width, so the
        // pair covers the screen at any time. On a 1280 screen a layer is 25.6 units wide; after 5
        // s the street has shifted 1200 pixels, putting copy 0 at -6.4 - 12 = -18.4 and copy 1 at
        // 7.2, where copy 0 ends.
        p.x = leftEdge - shift + widthUnits * static_cast<float>(copy);
        transform().SetPosition(p);
    }
    ZARVO_TYPE_NAME(LayerScroll)
};

// Picks the rider's sprite from the clock, so a slow frame skips poses instead of slowing the
// animation. It needs a SpriteRenderer on the same object, whose sprite BuildScene leaves for this
// class to set.
class FrameCycle : public platform::Cloneable<FrameCycle, platform::Behaviour> {
public:
    // Must not be empty, as Update takes a remainder by its size. It holds plain pointers to the
    // loaded sprites and does not own them.
    std::vector<const platform::Sprite*> frames;
    // Each rider starts at its own pose, so the riders do not move in step.
    int first = 0;
    void Update() override {
        const int n = static_cast<int>(frames.size());
        const int step = static_cast<int>(platform::Time::time() * kAnimationFps);
        // The remainder wraps the cycle: with first 270 and step 10 the index is 280 % 277 = 3. A
        // full round takes 277 / 12, about 23 seconds.
        object().GetComponent<platform::SpriteRenderer>()->sprite = frames[(first + step) % n];
    }
    ZARVO_TYPE_NAME(FrameCycle)
};

// Rides sideways across the lower band of the screen at its own speed, coming back in at the
// left once it has left at the right, as the peer's figures do.
class Slide : public platform::Cloneable<Slide, platform::Behaviour> {
public:
    float pixelsPerSecond = 0;
    float leftPixels = 0;   // the frame's left edge, screen pixels
    float widthPixels = 0;  // the frame's drawn width
    float screenWidth = 0;
    float pivotOffset = 0;  // from the frame's left edge to the pivot, pixels
    void Update() override {
        // Unlike LayerScroll this adds up frame by frame, so the path depends on the time step
        // that RunOne passes to Frame.
        leftPixels += pixelsPerSecond * platform::Time::deltaTime();
        // Subtracting the whole travel keeps the overshoot: on a 1280 screen a 300-pixel rider
        // that reaches 1283 goes to -297, just out of sight on the left.
        if (leftPixels > screenWidth) leftPixels -= screenWidth + widthPixels;
        Vec3 p = transform().position();
        // From screen pixels to world units, with the camera at the middle. At leftPixels 490 and
        // pivotOffset 150 on a 1280 screen, x is (490 + 150 - 640) / 100 = 0.
        p.x = (leftPixels + pivotOffset - screenWidth / 2) / kPixelsPerUnit;
        transform().SetPosition(p);
    }
    ZARVO_TYPE_NAME(Slide)
};

// Keeps the boxes from coming to rest, so the physics work goes on through the whole run.
class Kicker : public platform::Cloneable<Kicker, platform::Behaviour> {
public:
    float clock = 0;
    void FixedUpdate() override {
        clock += platform::Time::fixedDeltaTime;
        if (clock < kKickSeconds) return;
        // Subtracting instead of clearing keeps the remainder, so the kicks hold their average
        // interval when it is not a whole number of steps.
        clock -= kKickSeconds;
        auto* body = object().GetComponent<platform::Rigidbody2D>();
        // Replaces the vertical speed and leaves the sideways one as the collisions made it.
        body->SetVelocity({body->velocity().x, kKickSpeed});
    }
    ZARVO_TYPE_NAME(Kicker)
};

// The one label whose text is rewritten in Update; it needs a Label on the same object.
class Counter : public platform::Cloneable<Counter, platform::Behaviour> {
public:
    void Update() override {
        // The peer's score goes up by 7 a frame, in eight digits.
        char text[32];
        // At frame count 1000 this gives SCORE 00007000. The width of eight is a minimum, so a
        // larger number would simply grow longer.
        std::snprintf(text, sizeof text, "SCORE %08ld", 7 * platform::Time::frameCount());
        object().GetComponent<platform::Label>()->text = text;
    }
    ZARVO_TYPE_NAME(Counter)
};

// Fills the scene that RunOne registers. It reads sprites by the names BuildAssets wrote, and
// works in world units of 100 pixels with the origin at the middle of the screen.
void BuildScene(Scene& scene, int screenW, int screenH, int bodies) {
    const float halfW = static_cast<float>(screenW) / 2 / kPixelsPerUnit;
    const float halfH = static_cast<float>(screenH) / 2 / kPixelsPerUnit;
    Object& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    // Half the view's height in world units, 3.6 for 720 rows, which is what makes one texel cover
    // one pixel.
    cam.AddComponent<platform::Camera>().orthographicSize = halfH;

    for (int l = 0; l < 3; ++l)
        for (int copy = 0; copy < 2; ++copy) {
            Object& o = scene.CreateObject("layer" + std::to_string(l) + "_" + std::to_string(copy));
            o.transform().SetPosition({-halfW, -halfH, 0});
            auto& r = o.AddComponent<platform::SpriteRenderer>();
            r.sprite = platform::Resources::LoadSprite("Backdrops/layer" + std::to_string(l));
            // Gives -30, -20 and -10, so the layers stay behind the riders, whose orders start at
            // 0.
            r.sortingOrder = -30 + 10 * l;
            auto& s = o.AddComponent<LayerScroll>();
            s.pixelsPerSecond = kLayerSpeeds[l];
            // Two screen widths, matching the 2 * screenW pixels that BuildAssets gives a layer.
            s.widthUnits = 4 * halfW;
            s.leftEdge = -halfW;
            s.copy = copy;
        }

    std::vector<const platform::Sprite*> frames;
    // The names count from 1, as BuildAssets writes them.
    for (int f = 1; f <= kRiderFrames; ++f)
        frames.push_back(platform::Resources::LoadSprite("Sprites/rider_" + std::to_string(f)));
    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < kSprites; ++i) {
        // Runs from 0.55 for the first rider to 1.0 for the last; dividing by kSprites - 1 needs
        // at least two riders.
        const float scale = kMinScale + (kMaxScale - kMinScale) * static_cast<float>(i) / (kSprites - 1);
        // The far (small) ones ride higher up the lower band and slower.
        const float depth = (scale - kMinScale) / (kMaxScale - kMinScale);
        // On 720 rows this runs from 273.6 pixels for the smallest rider down to 28.8 for the
        // largest.
        const float bottom = static_cast<float>(screenH) * (0.38f - 0.34f * depth);  // from the screen's foot
        const float groundAbove = (1 - 0.9f) * kFrameH * scale;  // the pivot sits on the ground line
        Object& o = scene.CreateObject("rider" + std::to_string(i));
        o.transform().SetPosition({0, -halfH + (bottom + groundAbove) / kPixelsPerUnit, 0});
        o.transform().SetLocalScale({scale, scale, 1});
        auto& r = o.AddComponent<platform::SpriteRenderer>();
        r.sortingOrder = i;  // the small ones first
        auto& a = o.AddComponent<FrameCycle>();
        a.frames = frames;
        a.first = static_cast<int>(unit(rng) * kRiderFrames);
        auto& slide = o.AddComponent<Slide>();
        // From 90.5 pixels a second for the smallest to 140 for the largest.
        slide.pixelsPerSecond = 30 + 110 * scale;
        slide.leftPixels = unit(rng) * static_cast<float>(screenW);
        slide.widthPixels = kFrameW * scale;
        slide.screenWidth = static_cast<float>(screenW);
        slide.pivotOffset = 0.5f * kFrameW * scale;
    }

    Object& ground = scene.CreateObject("ground");
    // The collider is 1 unit high and centred half a unit below the view, so its top lies exactly
    // on the screen's lower edge.
    ground.transform().SetPosition({0, -halfH - 0.5f, 0});
    ground.AddComponent<platform::BoxCollider2D>().size = {4 * halfW, 1};
    auto bouncy = std::make_shared<platform::PhysicsMaterial2D>();
    bouncy->bounciness = 0.6f;
    // The boxes get a body, a collider and a Kicker but no renderer, so they add to the physics
    // work and not to the drawing.
    for (int i = 0; i < bodies; ++i) {
        Object& box = scene.CreateObject("box" + std::to_string(i));
        // Each box starts in the middle of its own equal slot. With 40 boxes on a 1280 screen the
        // slots are 0.32 wide, less than a box's 0.4, so neighbours are also set 0.6 or more apart
        // in height to start without overlapping.
        box.transform().SetPosition(
            {-halfW + 2 * halfW * (static_cast<float>(i) + 0.5f) / static_cast<float>(bodies),
             static_cast<float>(i % 5) * 0.6f, 0});
        box.AddComponent<platform::Rigidbody2D>();
        auto& col = box.AddComponent<platform::BoxCollider2D>();
        col.size = {kBoxSize, kBoxSize};
        col.sharedMaterial = bouncy;
        // Spreads the kicks evenly over the two seconds, 0.05 s apart with 40 boxes, so their cost
        // does not fall on one frame.
        box.AddComponent<Kicker>().clock = kKickSeconds * static_cast<float>(i) / static_cast<float>(bodies);
    }

    Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    // The peer's labels: two rows at the top, the counter at the bottom left.
    const char* names[kStaticLabels] = {"FARE 350", "TIME 02:45",   "LEVEL 3",
                                        "RIDES 12", "BEST 0098765", "FUEL 87%"};
    const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
    const float lefts[kStaticLabels] = {24, w * 0.5f - 110, w - 210, 24, w * 0.5f - 140, w - 210};
    const float tops[kStaticLabels] = {16, 16, 16, 70, 70, 70};
    // Runs one past the static labels; the extra turn makes the counter, and the conditionals
    // below keep it from reading beyond the arrays.
    for (int i = 0; i <= kStaticLabels; ++i) {
        Object& o = scene.CreateObject(i < kStaticLabels ? names[i] : "counter", &canvas);
        auto& rect = o.AddComponent<platform::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 1};
        rect.sizeDelta = {w / 3, kLabelFontSize * 1.25f};
        const float left = i < kStaticLabels ? lefts[i] : 24, top = i < kStaticLabels ? tops[i] : h - 64;
        // The anchor is the lower left corner and the pivot the label's upper left one, so a
        // distance from the top is turned into a height: 16 on 720 rows becomes 704.
        rect.anchoredPosition = {left, h - top};
        auto& label = o.AddComponent<platform::Label>();
        label.text = i < kStaticLabels ? names[i] : "SCORE 00000000";
        label.fontSize = kLabelFontSize;
        label.alignment = platform::TextAlignment::Left;
        if (i == kStaticLabels) o.AddComponent<Counter>();
    }
}

struct Options {
    bool window = false;
    std::vector<std::pair<int, int>> sizes;
    int frames = kDefaultFrames;
    int warmup = kDefaultWarmup;
    int bodies = kDefaultBodies;
    std::string screenshot;
    std::string dump;
    // Above 0, the step in milliseconds handed to each frame; otherwise the measured time is used.
    float fixedFrameMs = 0;
};

Options ParseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read the value as
        // an option.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--window") {
            o.window = true;
        } else if (a == "--size") {
            int w = 0, h = 0;
            // A size that does not parse or is not positive is left out; if none remains, the two
            // defaults below apply.
            if (std::sscanf(next().c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
                o.sizes.push_back({w, h});
        } else if (a == "--frames") {
            // At least one frame, because the percentiles and the mean need a sample. Text that is
            // not a number reads as 0 and so becomes 1.
            o.frames = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--warmup") {
            o.warmup = std::max(0, std::atoi(next().c_str()));
        } else if (a == "--fixed-frame-ms") {
            o.fixedFrameMs = static_cast<float>(std::atof(next().c_str()));
        } else if (a == "--dump") {
            o.dump = next();
        } else if (a == "--screenshot") {
            o.screenshot = next();
        } else if (a == "--bodies") {
            o.bodies = std::max(0, std::atoi(next().c_str()));
        } else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            std::exit(2);
        }
    }
    if (o.sizes.empty()) o.sizes = {{1280, 720}, {1920, 1080}};
    return o;
}

// Runs the whole benchmark for one size, with its own assets and engine, and returns false only
// when the engine fails to start. The assets object is declared before the engine, so it is
// destroyed after it.
bool RunOne(const Options& opt, int screenW, int screenH) {
    testsupport::FakeAssets assets("workload-w-" + std::to_string(screenW));
    BuildAssets(assets, screenW, screenH);

    platform::EngineOptions options;
    options.renderer = opt.window ? platform::RendererKind::GlWindow : platform::RendererKind::GlHeadless;
    options.screenWidth = screenW;
    options.screenHeight = screenH;
    // A window of the screen's size, as the peer opens it (even one as large as the display).
    options.windowWidth = screenW;
    options.windowHeight = screenH;
    options.assetsDir = assets.dir();
    options.vsync = false;
    options.title = "Workload W";
    platform::Engine engine;
    if (!engine.Init(options)) return false;
    platform::Time::SetTargetFrameRate(-1);  // no sleep between frames
    platform::Renderer* renderer = &engine.renderer();

    const std::string sceneName = "WorkloadW" + std::to_string(screenW);
    // The lambda holds references to this call's locals, so it must not be run once RunOne has
    // returned.
    platform::SceneManager::Register(sceneName,
                                     [&](Scene& s) { BuildScene(s, screenW, screenH, opt.bodies); });
    platform::SceneManager::LoadScene(sceneName);
    // Applies the load now, ahead of the clock's start, so that building the scene is not counted
    // in a frame.
    platform::SceneManager::ApplyPendingLoad();

    using Clock = std::chrono::steady_clock;
    // Parallel lists with one entry per measured frame; the dump joins them by index, so they must
    // be filled together.
    std::vector<double> times, logic, draw, present, cpu;
    std::vector<platform::Renderer::Stats> drawn;
    // The process's CPU time (this thread and the rasteriser's) per frame: what the frame costs
    // however the two cores are shared.
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    double lastCpu = cpuMs();
    times.reserve(static_cast<std::size_t>(opt.frames));
    // The first frame has no predecessor to measure, so it gets a sixtieth of a second.
    float lastSeconds = opt.fixedFrameMs > 0 ? opt.fixedFrameMs / 1000 : 1.0f / 60;
    auto last = Clock::now();
    for (int f = 0; f < opt.warmup + opt.frames; ++f) {
        // Each frame advances the scene by the length of the one before it, unless a fixed step
        // was asked for.
        engine.Frame(lastSeconds);
        const auto now = Clock::now();
        // Measured from the end of the previous frame, so the loop's own bookkeeping is included
        // and no time falls between two samples.
        const double ms = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        const double cpuNow = cpuMs();
        // Can exceed the frame's elapsed time when several threads are busy at once.
        const double cpuFrame = cpuNow - lastCpu;
        lastCpu = cpuNow;
        lastSeconds = opt.fixedFrameMs > 0 ? opt.fixedFrameMs / 1000 : static_cast<float>(ms / 1000);
        // Warm-up frames do the same work and update the same clocks, so the first measured frame
        // has a proper starting point.
        if (f >= opt.warmup) {
            times.push_back(ms);
            const auto& t = engine.lastFrameTimes();
            logic.push_back(t.logicMs);
            draw.push_back(t.drawMs);
            present.push_back(t.presentMs + t.finishMs);
            cpu.push_back(cpuFrame);
            drawn.push_back(renderer->lastFrame());
        }
    }
    if (!opt.dump.empty()) {
        std::ofstream out(opt.dump);
        out << "total_ms logic_ms draw_ms present_ms cpu_ms quads draw_calls\n";
        for (std::size_t i = 0; i < times.size(); ++i)
            out << times[i] << ' ' << logic[i] << ' ' << draw[i] << ' ' << present[i] << ' ' << cpu[i] << ' '
                << drawn[i].quads << ' ' << drawn[i].drawCalls << '\n';
    }
    if (!opt.screenshot.empty())
        engine.Screenshot(opt.screenshot + std::to_string(screenW) + "x" + std::to_string(screenH) + ".png");
    // The texture size, the frame statistics and the body count are collected here because the
    // engine is shut down before they are printed.
    const std::size_t texBytes = renderer->textureBytes();
    const auto stats = renderer->lastFrame();
    const int bodyCount = platform::PhysicsWorld::BodyCount();

    engine.Shutdown();
    platform::SceneManager::Reset();

    // Takes the list by value, so sorting leaves the caller's in frame order.
    auto percentile = [](std::vector<double> v, double p) {
        std::sort(v.begin(), v.end());
        // Picks one actual sample without interpolating: of 3000 frames, p50 is index 1500 and p99
        // index 2970. The cap keeps the index inside the list for p near 1.
        return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
    };
    auto pct = [&](double p) { return percentile(times, p); };
    double mean = 0;
    for (double t : times) mean += t;
    mean /= static_cast<double>(times.size());
    std::printf("W %dx%d frames=%zu p50_ms=%.2f p99_ms=%.2f mean_ms=%.2f texture_bytes=%zu\n", screenW,
                screenH, times.size(), pct(0.50), pct(0.99), mean, texBytes);
    // Where a frame's time goes: logic (behaviours, physics, tweens), drawing (collecting and
    // submitting), and showing (present: the rasteriser finishing, the copy to the window).
    std::printf(
        "W %dx%d breakdown p50/p99 ms: logic %.2f/%.2f draw %.2f/%.2f present %.2f/%.2f cpu %.2f/%.2f\n",
        screenW, screenH, percentile(logic, 0.5), percentile(logic, 0.99), percentile(draw, 0.5),
        percentile(draw, 0.99), percentile(present, 0.5), percentile(present, 0.99), percentile(cpu, 0.5),
        percentile(cpu, 0.99));
    std::fprintf(stderr, "  (%s; last frame %d quads, %d draw calls; %d physics bodies)\n",
                 opt.window ? "window" : "offscreen", stats.quads, stats.drawCalls, bodyCount);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = ParseArgs(argc, argv);
    platform::Log::SetEcho(true);
    // Sizes run one after another in the order given; the first whose renderer fails to start ends
    // the program with status 1, after the results of earlier sizes have been printed.
    for (auto [w, h] : opt.sizes)
        if (!RunOne(opt, w, h)) {
            std::fprintf(stderr, "workload_w: the renderer did not start for %dx%d\n", w, h);
            return 1;
        }
    return 0;
}
