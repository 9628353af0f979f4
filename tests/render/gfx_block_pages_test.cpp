// A page of BC3 blocks draws what the same page of texels draws, within the blocks' error: kept
// as blocks where the GL samples them, decoded to texels where it does not.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gfx_render_fixture.h"
#include "platform/core/scene.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/bc3_blocks.h"
#include "platform/gfx/camera.h"
#include "platform/resources/atlas_textures.h"
#include "platform/resources/resources.h"
#include "support/fake_assets.h"
#include "support/page_file_bytes.h"

namespace gfxtest {
namespace {

using platform::Scene;

// A rider-like picture, one texel to a pixel through the test camera: a disc with a soft edge
// and a dark outline over a colour gradient, on clear texels, above opaque rows of road (drawn
// without blending).
constexpr int kSide = 32;
constexpr int kRoadFrom = 24;
constexpr float kPpu = 18;
constexpr int kBackground = 128;  // grey: a fringe brighter or darker than it should be shows

platform::Image Picture() {
    platform::Image image;
    image.Resize(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* t = image.Pixel(x, y);
            if (y >= kRoadFrom) {
                t[0] = t[1] = t[2] = static_cast<std::uint8_t>(40 + 5 * x);
                t[3] = 255;
                continue;
            }
            const float r = std::hypot(x - 12.0f, y - 12.0f);
            if (r > 11.5f) continue;
            const bool outline = r > 9.5f;
            t[0] = outline ? 20 : static_cast<std::uint8_t>(255 - 6 * y);
            t[1] = outline ? 10 : static_cast<std::uint8_t>(8 * x);
            t[2] = outline ? 30 : 60;
            t[3] = static_cast<std::uint8_t>(r > 10.5f ? 255 * (11.5f - r) : 255);
        }
    return image;
}

// How a renderer is asked to take pages of blocks.
struct Path {
    const char* what;
    bool blockTextures;
};
constexpr Path kPaths[] = {{"kept as blocks", true}, {"decoded to texels", false}};

class BlockPagesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        const platform::Image picture = Picture();
        const int texels = assets_.Page(picture);
        assets_.PageFile(texels, testsupport::PageFileBytes(picture, platform::TexelOrder::BlueFirst, 8));
        const int blocks = assets_.Page(picture);
        assets_.PageFile(blocks, testsupport::BlockPageFileBytes(picture, 8));
        // White at a quarter alpha: colour over alpha, which no premultiplied texel has but a
        // lossy block can.
        platform::Image glass;
        glass.Resize(8, 8);
        for (std::size_t i = 0; i < glass.rgba.size(); i += 4)
            glass.rgba[i] = glass.rgba[i + 1] = glass.rgba[i + 2] = 255, glass.rgba[i + 3] = 64;
        const int bright = assets_.Page(glass);
        assets_.PageFile(bright,
                         testsupport::BlockPageFileBytes(glass, 8, [](const std::uint8_t*, int w, int h) {
                             const std::array<std::uint8_t, platform::kBc3BlockBytes> block = {
                                 64, 64, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
                             std::vector<std::uint8_t> out;
                             for (int i = 0; i < w / 4 * (h / 4); ++i)
                                 out.insert(out.end(), block.begin(), block.end());
                             return out;
                         }));
        assets_.Sprite({"Test/texels", texels, 0, 0, kSide, kSide, 0.5f, 0.5f, kPpu});
        assets_.Sprite({"Test/blocks", blocks, 0, 0, kSide, kSide, 0.5f, 0.5f, kPpu});
        assets_.Sprite({"Test/bright", bright, 0, 0, 8, 8, 0.5f, 0.5f, kPpu});
        assets_.WriteAtlas();
        platform::Resources::SetAssetDir(assets_.dir());
    }
    void TearDown() override {
        platform::Resources::SetAssetDir(TestAssetDir());
        platform::Atlas::Load(TestAssetDir());
        RenderTest::TearDown();
    }

    // A renderer of its own that takes blocks as the path says, with the scene drawn on it.
    std::unique_ptr<platform::Renderer> DrawOn(const Path& path, platform::Image& frame) {
        platform::WindowOptions options;
        options.screenWidth = kScreenW;
        options.screenHeight = kScreenH;
        options.vsync = false;
        options.blockTextures = path.blockTextures;
        auto own = platform::CreateRenderer(TestDisplay(), options);
        if (!own) return own;
        platform::AtlasTextures::Attach(*own);
        Scene& scene = Load([](Scene& s) {
            // Left and right of the centre by whole pixels, so each texel lands on one pixel.
            AddSprite(s, "texels", "Test/texels", {-2, 0, 0}, 1, 0);
            AddSprite(s, "blocks", "Test/blocks", {2, 0, 0}, 1, 0);
            AddSprite(s, "bright", "Test/bright", {0, 3, 0}, 1, 0);
        });
        const float grey = kBackground / 255.0f;
        platform::Camera::main()->backgroundColor = {grey, grey, grey, 1};
        own->Render(scene);
        EXPECT_TRUE(own->Capture(0, 0, kScreenW, kScreenH, frame));
        return own;
    }

    testsupport::FakeAssets assets_{"block-pages"};
};

// The top-left pixel of a sprite of kSide texels centred at world x (y 0), rows from the top.
struct Corner {
    int x, y;
};
Corner TopLeft(float worldX) {
    return {kScreenW / 2 + static_cast<int>(worldX * kPpu) - kSide / 2, kScreenH / 2 - kSide / 2};
}

TEST_F(BlockPagesTest, ASpriteFromBlocksDrawsAsTheSameSpriteFromTexels) {
    const platform::Image picture = Picture();
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.what);
        platform::Image frame;
        auto own = DrawOn(path, frame);
        ASSERT_NE(own, nullptr);
        if (path.blockTextures && !own->takesBlocks()) {
            std::printf("this GL samples no BC3 blocks: %s is not seen here\n", path.what);
            continue;
        }
        EXPECT_EQ(own->takesBlocks(), path.blockTextures);
        // The two pictures and the bright block: texels four bytes each, blocks one where kept.
        const std::size_t side = static_cast<std::size_t>(kSide) * kSide;
        EXPECT_EQ(own->textureBytes(), side * 4 + (side + 64) * (path.blockTextures ? 1 : 4));

        const Corner a = TopLeft(-2), b = TopLeft(2);
        long long squares = 0, drawn = 0;
        int clearOff = 0, roadOff = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const std::uint8_t* want = frame.Pixel(a.x + x, a.y + y);
                const std::uint8_t* got = frame.Pixel(b.x + x, b.y + y);
                const int alpha = picture.Pixel(x, y)[3];
                int largest = 0;
                for (int c = 0; c < 3; ++c) {
                    const int d = std::abs(got[c] - want[c]);
                    squares += static_cast<long long>(d) * d;
                    largest = std::max(largest, d);
                }
                drawn += alpha != 0;
                // Clear texels leave the background exactly as it was.
                if (alpha == 0 && (got[0] != kBackground || got[1] != kBackground || got[2] != kBackground))
                    ++clearOff;
                // The road's greys lie on a block's line of colours: within a step of its red and
                // blue (5 bits, steps of 8).
                if (y >= kRoadFrom && largest > 4) ++roadOff;
            }
        EXPECT_EQ(clearOff, 0) << "clear texels that changed the background";
        EXPECT_EQ(roadOff, 0) << "opaque road texels off by more than a colour step";
        // Over every pixel of the picture, as the generated pages' own bound.
        EXPECT_LE(std::sqrt(static_cast<double>(squares) / (3.0 * kSide * kSide)), 8.0);
        EXPECT_GT(drawn, kSide * kSide / 2);
    }
}

// A block whose colour is brighter than its alpha is drawn with its colour held to its alpha,
// on either path: white at a quarter over grey, not a saturated fringe.
TEST_F(BlockPagesTest, ABlockBrighterThanItsAlphaDrawsNoBrighter) {
    const int expected = static_cast<int>(64 + kBackground * (1 - 64 / 255.0f) + 0.5f);
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.what);
        platform::Image frame;
        auto own = DrawOn(path, frame);
        ASSERT_NE(own, nullptr);
        if (path.blockTextures && !own->takesBlocks()) continue;
        const std::uint8_t* p = frame.Pixel(kScreenW / 2, kScreenH / 2 - static_cast<int>(3 * kPpu));
        EXPECT_TRUE(Near({p[0], p[1], p[2]}, {expected, expected, expected}));
    }
}

}  // namespace
}  // namespace gfxtest
