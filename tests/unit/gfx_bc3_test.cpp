#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bc3_encoder.h"
#include "platform/gfx/bc3_blocks.h"

namespace {

using Block = std::array<std::uint8_t, platform::kBc3BlockBytes>;
using Texel = std::array<int, 4>;

// ---- The decoder against blocks worked out by hand ----

struct HandBlock {
    const char* what;
    Block block;
    // Texels 0-7 in reading order (rows of 4); texels 8-15 repeat them.
    std::array<Texel, 8> texels;
};

// Alpha index of texel i is i % 8 (bytes 88 C6 FA, twice); colour index i % 4 (bytes E4).
const HandBlock kHandBlocks[] = {
    // Eight alpha values, truncated: 201 60 180 160 140 120 100 80. Colour endpoints blue, red
    // (first smaller), still 4-colour: blue, red, (85,0,170), (170,0,85); each clamped to alpha.
    {"eight alphas, smaller colour endpoint first",
     {201, 60, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA, 0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4},
     {{{0, 0, 201, 201},
       {60, 0, 0, 60},
       {85, 0, 170, 180},
       {160, 0, 85, 160},
       {0, 0, 140, 140},
       {120, 0, 0, 120},
       {85, 0, 100, 100},
       {80, 0, 80, 80}}}},
    // Six alpha values, truncated: 51 250 90 130 170 210, then 0 and 255. Colour red, blue:
    // red, blue, (170,0,85), (85,0,170).
    {"six alphas with exact 0 and 255, larger colour endpoint first",
     {51, 250, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA, 0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4},
     {{{51, 0, 0, 51},
       {0, 0, 250, 250},
       {90, 0, 85, 90},
       {85, 0, 130, 130},
       {170, 0, 0, 170},
       {0, 0, 210, 210},
       {0, 0, 0, 0},
       {85, 0, 170, 255}}}},
    // Equal alpha endpoints read as six values: 255 everywhere but index 6 (0). Colour endpoints
    // equal: every index gives the same colour.
    {"equal endpoints",
     {255, 255, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA, 0x08, 0x84, 0x08, 0x84, 0xE4, 0xE4, 0xE4, 0xE4},
     {{{132, 130, 66, 255},
       {132, 130, 66, 255},
       {132, 130, 66, 255},
       {132, 130, 66, 255},
       {132, 130, 66, 255},
       {132, 130, 66, 255},
       {0, 0, 0, 0},
       {132, 130, 66, 255}}}},
};

TEST(Bc3Decoder, HandMadeBlocks) {
    for (const HandBlock& c : kHandBlocks) {
        SCOPED_TRACE(c.what);
        std::uint8_t out[64];
        platform::DecodeBc3Block(c.block.data(), out);
        for (int t = 0; t < 16; ++t) {
            const Texel& want = c.texels[t % 8];
            for (int ch = 0; ch < 4; ++ch)
                EXPECT_EQ(out[4 * t + ch], want[ch]) << "texel " << t << " channel " << ch;
        }
    }
}

// Opaque, colour endpoints 565 (16,32,8) -> (132,130,66) and (1,1,1) -> (8,4,8); thirds truncated:
// (90,88,46) and (49,46,27). Texel (x,y) uses colour index (x+y) % 4: rows E4 39 4E 93.
TEST(Bc3Decoder, ColourIndicesAndWideningInEveryRow) {
    const Block block = {255, 255, 0, 0, 0, 0, 0, 0, 0x08, 0x84, 0x21, 0x08, 0xE4, 0x39, 0x4E, 0x93};
    const Texel palette[4] = {{132, 130, 66, 255}, {8, 4, 8, 255}, {90, 88, 46, 255}, {49, 46, 27, 255}};
    std::uint8_t out[64];
    platform::DecodeBc3Block(block.data(), out);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Texel& want = palette[(x + y) % 4];
            for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(out[(y * 4 + x) * 4 + ch], want[ch]) << x << "," << y;
        }
    }
}

// A block of one opaque 565 colour (each index 0).
Block SolidBlock(std::uint16_t colour565) {
    return {255,
            255,
            0,
            0,
            0,
            0,
            0,
            0,
            static_cast<std::uint8_t>(colour565),
            static_cast<std::uint8_t>(colour565 >> 8),
            0,
            0,
            0,
            0,
            0,
            0};
}

// Two rows of three blocks land left to right, top to bottom, and the padding after each row of
// texels is left alone.
TEST(Bc3Decoder, PictureOfBlocksInRowsFromTheTop) {
    const std::uint16_t colours[6] = {0xF800, 0x07E0, 0x001F,
                                      0xFFFF, 0x0000, 0xFFE0};  // red green blue white black yellow
    const Texel widened[6] = {{255, 0, 0, 255},     {0, 255, 0, 255}, {0, 0, 255, 255},
                              {255, 255, 255, 255}, {0, 0, 0, 255},   {255, 255, 0, 255}};
    std::vector<std::uint8_t> blocks;
    for (std::uint16_t c : colours) {
        const Block b = SolidBlock(c);
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    const std::size_t rowBytes = 3 * 16 + 5;
    std::vector<std::uint8_t> out(rowBytes * 8, 0xAB);
    platform::DecodeBc3(blocks.data(), 3, 2, out.data(), rowBytes);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            const Texel& want = widened[(y / 4) * 3 + x / 4];
            for (int ch = 0; ch < 4; ++ch)
                EXPECT_EQ(out[y * rowBytes + x * 4 + ch], want[ch]) << x << "," << y;
        }
        for (std::size_t pad = 48; pad < rowBytes; ++pad)
            EXPECT_EQ(out[y * rowBytes + pad], 0xAB) << "row " << y;
    }
}

// ---- The encoder, through the decoder ----

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // premultiplied, red first, rows of width

    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

Picture Blank(int width, int height) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
}

void Put(Picture& p, int x, int y, const Texel& premultiplied) {
    for (int ch = 0; ch < 4; ++ch) p.At(x, y)[ch] = static_cast<std::uint8_t>(premultiplied[ch]);
}

// A straight colour at a coverage, premultiplied.
Texel Premultiply(int r, int g, int b, float coverage) {
    const int a = static_cast<int>(std::lround(255.0f * coverage));
    return {(r * a + 127) / 255, (g * a + 127) / 255, (b * a + 127) / 255, a};
}

Picture RoundTrip(const Picture& p) {
    const std::vector<std::uint8_t> blocks =
        artgen::EncodeBc3(p.rgba.data(), p.width, p.height, p.width * 4u);
    EXPECT_EQ(blocks.size(), static_cast<std::size_t>(p.width / 4) * (p.height / 4) * 16);
    Picture out = Blank(p.width, p.height);
    platform::DecodeBc3(blocks.data(), p.width / 4, p.height / 4, out.rgba.data(), p.width * 4u);
    return out;
}

struct Difference {
    double rms = 0;  // over every channel of every texel, 8-bit units
    int largest = 0;
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        const int e = std::abs(a.rgba[i] - b.rgba[i]);
        sum += static_cast<double>(e) * e;
        d.largest = std::max(d.largest, e);
    }
    d.rms = std::sqrt(sum / static_cast<double>(a.rgba.size()));
    return d;
}

// Where a texel was fully transparent or fully opaque, it must come back exactly so, and
// nothing may show under alpha 0.
void ExpectExactCoverage(const Picture& original, const Picture& decoded) {
    for (int y = 0; y < original.height; ++y) {
        for (int x = 0; x < original.width; ++x) {
            const int a = original.At(x, y)[3];
            if (a != 0 && a != 255) continue;
            EXPECT_EQ(decoded.At(x, y)[3], a) << "alpha at " << x << "," << y;
            if (a == 0) {
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_EQ(decoded.At(x, y)[ch], 0) << "colour under alpha 0 at " << x << "," << y;
            }
        }
    }
}

struct SolidCase {
    const char* what;
    Texel colour;
    int largestError;  // per channel, 8-bit units
};

// Colours 565 holds exactly come back exactly; others land within one step, using the colours
// a third of the way between two endpoints.
const SolidCase kSolids[] = {
    {"black", {0, 0, 0, 255}, 0},
    {"white", {255, 255, 255, 255}, 0},
    {"transparent", {0, 0, 0, 0}, 0},
    {"pure 565 colour", {132, 130, 66, 255}, 0},
    {"pure 565 red", {255, 0, 0, 255}, 0},
    {"off-565 colour", {100, 150, 201, 255}, 1},
    {"off-565 dark", {3, 1, 6, 255}, 1},
    {"translucent, premultiplied", {60, 30, 11, 128}, 1},
    {"faint", {2, 1, 0, 3}, 1},
};

TEST(Bc3Encoder, SolidColours) {
    for (const SolidCase& c : kSolids) {
        SCOPED_TRACE(c.what);
        Picture p = Blank(4, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) Put(p, x, y, c.colour);
        }
        const Picture out = RoundTrip(p);
        EXPECT_LE(Compare(p, out).largest, c.largestError);
        EXPECT_EQ(out.At(2, 2)[3], c.colour[3]) << "a flat alpha is always exact";
    }
}

// Every 8-bit level in each channel as a flat opaque block: within one step of it.
TEST(Bc3Encoder, EveryFlatLevelWithinOneStep) {
    for (int v = 0; v < 256; ++v) {
        Picture p = Blank(4, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) Put(p, x, y, {v, 255 - v, (v * 7) % 256, 255});
        }
        EXPECT_LE(Compare(p, RoundTrip(p)).largest, 1) << "level " << v;
    }
}

// A sprite's edge across the middle of blocks: transparent texels stay transparent (no colour
// under them), opaque ones opaque, and the opaque colour stays close.
TEST(Bc3Encoder, HardEdgeKeepsTransparentAndOpaqueExact) {
    Picture p = Blank(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (x + y / 2 >= 3) Put(p, x, y, {200, 40, 90, 255});
        }
    }
    const Picture out = RoundTrip(p);
    ExpectExactCoverage(p, out);
    EXPECT_LE(Compare(p, out).largest, 4);
}

// A filled disc with an antialiased rim (coverage of each texel by area) on a transparent page:
// the rim's alphas are in between, mixed in blocks with exact 0 and 255.
Picture AntialiasedDisc(int size, int r, int g, int b) {
    Picture p = Blank(size, size);
    const float centre = size / 2.0f, radius = size * 0.37f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const float dx = x + (sx + 0.5f) / 4 - centre, dy = y + (sy + 0.5f) / 4 - centre;
                    inside += dx * dx + dy * dy <= radius * radius;
                }
            }
            // A shaded body: the colour darkens towards the bottom, as the rider's do.
            const float shade = 1.0f - 0.5f * y / size;
            Put(p, x, y,
                Premultiply(static_cast<int>(r * shade), static_cast<int>(g * shade),
                            static_cast<int>(b * shade), inside / 16.0f));
        }
    }
    return p;
}

struct PictureCase {
    const char* what;
    Picture picture;
    double rms;  // bounds in 8-bit units
    int largest;
};

TEST(Bc3Encoder, GradientsAndOutlinesStayClose) {
    Picture colourRamp = Blank(16, 16);
    Picture alphaRamp = Blank(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Dusk sky: from deep blue at the top left to orange at the bottom right.
            const float t = (x + y) / 30.0f;
            Put(colourRamp, x, y,
                {static_cast<int>(std::lround(20 + 230 * t)), static_cast<int>(std::lround(30 + 110 * t)),
                 static_cast<int>(std::lround(120 - 100 * t)), 255});
            Put(alphaRamp, x, y, Premultiply(240, 160, 40, (x * 16 + y) / 255.0f));
        }
    }
    const PictureCase cases[] = {
        {"opaque colour ramp", colourRamp, 3.2, 13},
        {"fading alpha ramp", alphaRamp, 2.3, 8},
        {"antialiased orange disc", AntialiasedDisc(32, 250, 140, 20), 2.6, 28},
        {"antialiased dark outline", AntialiasedDisc(16, 30, 20, 60), 1.8, 12},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture out = RoundTrip(c.picture);
        const Difference d = Compare(c.picture, out);
        EXPECT_LE(d.rms, c.rms);
        EXPECT_LE(d.largest, c.largest);
        ExpectExactCoverage(c.picture, out);
    }
}

// Alpha noise of every kind in each block (0, 255 and anything between, in any mix): whichever
// alpha mode a block takes, 0 and 255 come back exactly.
TEST(Bc3Encoder, MixedAlphaKeepsExtremesExactInEveryBlock) {
    std::mt19937 random(14);
    Picture p = Blank(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int kind = static_cast<int>(random() % 3);
            const int a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<int>(random() % 256);
            Put(p, x, y,
                {static_cast<int>(random() % (a + 1)), static_cast<int>(random() % (a + 1)),
                 static_cast<int>(random() % (a + 1)), a});
        }
    }
    ExpectExactCoverage(p, RoundTrip(p));
}

// A picture of several blocks, each its own flat colour, read from a wider buffer: every block
// lands where it was.
TEST(Bc3Encoder, PictureOfSeveralBlocksKeepsTheirOrder) {
    const int width = 12, height = 8;
    const std::size_t rowBytes = width * 4 + 12;
    std::vector<std::uint8_t> rgba(rowBytes * height, 0x55);
    const Texel colours[6] = {{255, 0, 0, 255},   {0, 255, 0, 255}, {0, 0, 255, 255},
                              {128, 128, 0, 128}, {0, 0, 0, 0},     {255, 255, 255, 255}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int ch = 0; ch < 4; ++ch)
                rgba[y * rowBytes + x * 4 + ch] = static_cast<std::uint8_t>(colours[(y / 4) * 3 + x / 4][ch]);
        }
    }
    const std::vector<std::uint8_t> blocks = artgen::EncodeBc3(rgba.data(), width, height, rowBytes);
    ASSERT_EQ(blocks.size(), 6u * 16);
    for (int b = 0; b < 6; ++b) {
        std::uint8_t out[64];
        platform::DecodeBc3Block(blocks.data() + b * 16, out);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(out[ch], colours[b][ch], 1) << "block " << b << " channel " << ch;
    }
}

// Some GPUs read a block whose first colour endpoint is not the larger in 3-colour mode (the
// thirds become a half, the last colour black). Every block must read the same either way.
TEST(Bc3Encoder, BlocksReadTheSameInThreeColourMode) {
    const Picture pictures[] = {AntialiasedDisc(32, 250, 140, 20), AntialiasedDisc(16, 30, 20, 60)};
    for (const Picture& p : pictures) {
        const std::vector<std::uint8_t> blocks =
            artgen::EncodeBc3(p.rgba.data(), p.width, p.height, p.width * 4u);
        for (std::size_t at = 0; at < blocks.size(); at += 16) {
            const unsigned c0 = blocks[at + 8] | blocks[at + 9] << 8,
                           c1 = blocks[at + 10] | blocks[at + 11] << 8;
            if (c0 > c1) continue;
            EXPECT_EQ(c0, c1) << "block " << at / 16;
            for (int i = 12; i < 16; ++i) {
                for (int t = 0; t < 4; ++t)
                    EXPECT_NE((blocks[at + i] >> (2 * t)) & 3, 3) << "block " << at / 16;
            }
        }
    }
}

TEST(Bc3Encoder, RefusesSizesThatAreNotWholeBlocks) {
    const std::vector<std::uint8_t> rgba(8 * 8 * 4, 0);
    for (auto [w, h] : {std::pair{6, 8}, std::pair{8, 5}, std::pair{-4, 4}}) {
        EXPECT_THROW(artgen::EncodeBc3(rgba.data(), w, h, 32), std::invalid_argument) << w << "x" << h;
    }
    EXPECT_TRUE(artgen::EncodeBc3(rgba.data(), 0, 0, 32).empty());
}

}  // namespace
