#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/motion_smoothing.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/atlas_textures.h"
#include "platform/resources/resources.h"
#include "support/engine_fixture.h"
#include "support/fake_assets.h"

namespace gfxtest {

/// A small logical screen: with the camera's size 5 a world unit is 18 pixels.
inline constexpr int kScreenW = 320;
inline constexpr int kScreenH = 180;
inline constexpr int kBlock = 16;  // texels of one solid block on the test page; also its ppu

struct Rgb {
    int r, g, b;
};

/// The test page's solid blocks, left to right: name and colour. "Test/halves" is red on its
/// left half and blue on its right, to see flips; "Test/glass" is white at half alpha.
struct Block {
    const char* name;
    std::uint8_t r, g, b, a;
};
inline constexpr Block kBlocks[] = {
    {"Test/white", 255, 255, 255, 255}, {"Test/red", 255, 0, 0, 255},       {"Test/green", 0, 255, 0, 255},
    {"Test/blue", 0, 0, 255, 255},      {"Test/glass", 255, 255, 255, 128},
};
inline constexpr int kBlockCount = sizeof(kBlocks) / sizeof(kBlocks[0]);

/// "Test/backdrop": 64x96 texels, 16 to the world unit (4 x 6 units), rows from the top.
inline constexpr int kBackdropW = 64;
inline constexpr int kBackdropH = 96;
inline constexpr int kBackdropPpu = 16;
inline constexpr int kWallW = 72;
inline constexpr int kWallH = 36;
inline constexpr int kWallPpu = 18;              // a texel a pixel through the test camera
inline constexpr int kBackdropStripesFrom = 32;  // rows above are clear
inline constexpr int kBackdropOpaqueFrom = 64;   // rows from here down are opaque green
/// "Test/cover": 64x112 texels at ppu 16 (4 x 7 units), narrower than its page: clear rows on top,
/// then blue stripes over clear, then opaque yellow rows with a clear hole at their right; its page
/// repeats its edge texels around it, as the atlas does, and holds a magenta block further right.
inline constexpr int kCoverW = 64;
inline constexpr int kCoverH = 112;
inline constexpr int kCoverX = 16;  // where it sits on its page
inline constexpr int kCoverY = 20;
inline constexpr int kCoverStripesFrom = 16;
inline constexpr int kCoverOpaqueFrom = 32;
inline constexpr int kCoverHoleFrom = 80;  // rows 80-95, columns 48-63
inline constexpr int kCoverHoleRows = 16;
inline constexpr int kCoverHoleColumn = 48;

/// Writes the tiny atlas (pivots at the centre, ppu 16) and the font into a fake asset folder once.
inline const std::string& TestAssetDir() {
    static testsupport::FakeAssets assets("gfx-assets");
    static const std::string dir = [] {
        const int pageW = kBlock * (kBlockCount + 1), pageH = kBlock;
        platform::Image page;
        page.Resize(pageW, pageH);
        for (int i = 0; i < kBlockCount; ++i)
            for (int y = 0; y < kBlock; ++y)
                for (int x = 0; x < kBlock; ++x) {
                    std::uint8_t* p = page.Pixel(i * kBlock + x, y);
                    p[0] = kBlocks[i].r, p[1] = kBlocks[i].g, p[2] = kBlocks[i].b, p[3] = kBlocks[i].a;
                }
        for (int y = 0; y < kBlock; ++y)
            for (int x = 0; x < kBlock; ++x) {
                std::uint8_t* p = page.Pixel(kBlockCount * kBlock + x, y);
                const bool left = x < kBlock / 2;
                p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255, p[3] = 255;
            }
        const int blocks = assets.Page(page);
        // A backdrop page of its own, one sprite over all of it: clear rows on top, then rows
        // of blue stripes over clear, then opaque green rows.
        platform::Image backdrop;
        backdrop.Resize(kBackdropW, kBackdropH);
        for (int y = 0; y < kBackdropH; ++y)
            for (int x = 0; x < kBackdropW; ++x) {
                std::uint8_t* p = backdrop.Pixel(x, y);
                if (y >= kBackdropOpaqueFrom)
                    p[1] = 255, p[3] = 255;
                else if (y >= kBackdropStripesFrom && (x / 4) % 2 == 0)
                    p[2] = 255, p[3] = 255;
            }
        assets.Sprite({.name = "Test/backdrop",
                       .page = assets.Page(backdrop),
                       .w = kBackdropW,
                       .h = kBackdropH,
                       .ppu = kBackdropPpu});
        // An opaque picture on a page of its own, red on its left half and blue on its right,
        // one texel to a pixel through the test camera (180 pixels show 10 units).
        platform::Image wall;
        wall.Resize(kWallW, kWallH);
        for (int y = 0; y < kWallH; ++y)
            for (int x = 0; x < kWallW; ++x) {
                std::uint8_t* p = wall.Pixel(x, y);
                const bool left = x < kWallW / 2;
                p[0] = left ? 255 : 0, p[2] = left ? 0 : 255, p[3] = 255;
            }
        assets.Sprite(
            {.name = "Test/wall", .page = assets.Page(wall), .w = kWallW, .h = kWallH, .ppu = kWallPpu});
        const int coverPageW = kCoverX + kCoverW + 32, coverPageH = kCoverY + kCoverH + 4;
        platform::Image cover;
        cover.Resize(coverPageW, coverPageH);
        for (int y = 0; y < coverPageH; ++y)
            for (int x = 0; x < coverPageW; ++x) {
                std::uint8_t* p = cover.Pixel(x, y);
                if (x >= kCoverX + kCoverW + 16) {
                    p[0] = 255, p[2] = 255, p[3] = 255;
                    continue;
                }
                const int cx = std::clamp(x - kCoverX, 0, kCoverW - 1);
                const int cy = std::clamp(y - kCoverY, 0, kCoverH - 1);
                const bool hole =
                    cy >= kCoverHoleFrom && cy < kCoverHoleFrom + kCoverHoleRows && cx >= kCoverHoleColumn;
                if (cy >= kCoverOpaqueFrom && !hole)
                    p[0] = 255, p[1] = 255, p[3] = 255;
                else if (cy >= kCoverStripesFrom && cy < kCoverOpaqueFrom && (cx / 4) % 2 == 0)
                    p[2] = 255, p[3] = 255;
            }
        assets.Sprite({.name = "Test/cover",
                       .page = assets.Page(cover),
                       .x = kCoverX,
                       .y = kCoverY,
                       .w = kCoverW,
                       .h = kCoverH,
                       .ppu = kBackdropPpu});
        // Regions are inset by one texel so linear filtering never reads the neighbour block.
        auto block = [&](const char* name, int index) {
            assets.Sprite({.name = name,
                           .page = blocks,
                           .x = index * kBlock + 1,
                           .y = 1,
                           .w = kBlock - 2,
                           .h = kBlock - 2,
                           .ppu = kBlock - 2});
        };
        for (int i = 0; i < kBlockCount; ++i) block(kBlocks[i].name, i);
        block("Test/halves", kBlockCount);
        assets.WriteAtlas().Font();
        return assets.dir();
    }();
    return dir;
}

/// Where the tests draw: offscreen (SDL's offscreen driver, no X server), or in a desktop
/// window when ZARVO_GFX_TEST_DISPLAY=window (run under xvfb-run): the same checks then show the
/// window draws the same picture.
inline platform::DisplayKind TestDisplay() {
    const char* display = std::getenv("ZARVO_GFX_TEST_DISPLAY");
    const std::string kind = display ? display : "";
    return kind == "window" || kind == "letterbox" ? platform::DisplayKind::Window
                                                   : platform::DisplayKind::Offscreen;
}

/// "letterbox": the shared renderer's window is twice the screen's size, so its frames are drawn
/// into the separate buffer with depth (front to back) and scaled into the window, where a
/// window of the screen's size and offscreen surfaces are drawn into straight (back to front).
inline bool TestLetterboxed() {
    const char* display = std::getenv("ZARVO_GFX_TEST_DISPLAY");
    return display && std::string(display) == "letterbox";
}

/// One GL renderer for a whole test program.
inline platform::Renderer* SharedRenderer() {
    static std::unique_ptr<platform::Renderer> renderer = [] {
        platform::Screen::Configure(kScreenW, kScreenH, 1);
        platform::WindowOptions options;
        options.screenWidth = kScreenW;
        options.screenHeight = kScreenH;
        options.windowWidth = TestLetterboxed() ? 2 * kScreenW : kScreenW;
        options.windowHeight = TestLetterboxed() ? 2 * kScreenH : kScreenH;
        options.vsync = false;
        auto r = platform::CreateRenderer(TestDisplay(), options);
        if (r) platform::AtlasTextures::Attach(*r);
        return r;
    }();
    return renderer.get();
}

/// A sprite of the test page on a new object at a world position, uniformly scaled.
inline platform::SpriteRenderer& AddSprite(platform::Scene& scene, const char* name, const char* sprite,
                                           platform::Vec3 position, float scale, int order,
                                           platform::Object* parent = nullptr) {
    platform::Object& o = scene.CreateObject(name, parent);
    o.transform().SetPosition(position);
    o.transform().SetLocalScale({scale, scale, 1});
    auto& r = o.AddComponent<platform::SpriteRenderer>();
    r.sprite = platform::Resources::LoadSprite(sprite);
    EXPECT_NE(r.sprite, nullptr) << sprite;
    r.sortingOrder = order;
    return r;
}

/// The shared renderer over a reset engine, on the small screen and the tiny atlas.
class RenderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Screen::Configure(kScreenW, kScreenH, 1);
        platform::Resources::SetAssetDir(TestAssetDir());
        renderer = SharedRenderer();
        ASSERT_NE(renderer, nullptr) << "the offscreen GL renderer did not start";
    }

    /// Builds and loads a scene with a main camera at (0, 0, -10) of size 5 over black.
    platform::Scene& Load(const std::function<void(platform::Scene&)>& build) {
        static int count = 0;
        const std::string name = "GfxTest" + std::to_string(++count);
        platform::SceneManager::Register(name, [build](platform::Scene& scene) {
            platform::Object& cam = scene.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetPosition({0, 0, -10});
            cam.AddComponent<platform::Camera>().backgroundColor = {0, 0, 0, 1};
            build(scene);
        });
        platform::SceneManager::LoadScene(name);
        platform::SceneManager::ApplyPendingLoad();
        return platform::SceneManager::ActiveScene();
    }

    /// Draws the active scene, shows it and reads the whole frame.
    platform::Image Draw() {
        renderer->Render(platform::SceneManager::ActiveScene());
        renderer->Present();
        platform::Image frame;
        EXPECT_TRUE(renderer->Capture(0, 0, kScreenW, kScreenH, frame));
        return frame;
    }

    /// The colour drawn at a world point (through the main camera).
    static Rgb At(const platform::Image& frame, platform::Vec2 world) {
        const platform::Vec3 s = platform::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return AtPixel(frame, static_cast<int>(s.x), static_cast<int>(s.y));
    }
    /// The colour at a screen pixel counted from the bottom-left.
    static Rgb AtPixel(const platform::Image& frame, int x, int y) {
        const std::uint8_t* p = frame.Pixel(x, frame.height - 1 - y);
        return {p[0], p[1], p[2]};
    }

    platform::Renderer* renderer = nullptr;
};

/// Within a couple of steps of 8-bit rounding.
inline ::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 2) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace gfxtest
