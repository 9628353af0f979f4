/*
 * Turns BC3 texture data into premultiplied RGBA bytes on the CPU. In each 16-byte block, two
 * endpoint pairs are expanded into palettes of 8 alphas and 4 colours, and each texel picks from
 * both by bit-packed indices. DecodeBc3 walks the blocks in storage order, unpacks each into a
 * scratch square and copies its four rows into the image.
 */
#include "platform/gfx/bc3_blocks.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kBlockSide = 4;
constexpr int kTexelBytes = 4;

// The GPU reads the same bytes, so this follows the block format exactly: alpha endpoints with
// 8 interpolated values when the first is larger, else 6 plus exact 0 and 255; colour always in
// 4-colour mode, 565 endpoints widened by repeating their top bits.
void AlphaPalette(int a0, int a1, int out[8]) {
    out[0] = a0;
    out[1] = a1;
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) out[1 + i] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        // Equal endpoints land here too. With 50 and 100 the blends are 60, 70, 80 and 90.
        for (int i = 1; i <= 4; ++i) out[1 + i] = ((5 - i) * a0 + i * a1) / 5;
        out[6] = 0;
        out[7] = 255;
    }
}

void ColourPalette(unsigned c0, unsigned c1, int out[4][3]) {
    const auto widen = [](unsigned c, int rgb[3]) {
        const unsigned r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
        // Widening reaches the full byte range: 31 gives 248 | 7 = 255, and 16 gives 128 | 4 =
        // 132.
        rgb[0] = static_cast<int>((r << 3) | (r >> 2));
        rgb[1] = static_cast<int>((g << 2) | (g >> 4));
        rgb[2] = static_cast<int>((b << 3) | (b >> 2));
    };
    widen(c0, out[0]);
    widen(c1, out[1]);
    for (int ch = 0; ch < 3; ++ch) {
        out[2][ch] = (2 * out[0][ch] + out[1][ch]) / 3;
        out[3][ch] = (out[0][ch] + 2 * out[1][ch]) / 3;
    }
}

}  // namespace

void DecodeBc3Block(const std::uint8_t* block, std::uint8_t* rgba) {
    int alphas[8];
    AlphaPalette(block[0], block[1], alphas);
    std::uint64_t alphaBits = 0;
    // Six bytes, lowest first, hold sixteen 3-bit indices. The cast comes before the shift because
    // shifts reach 40 bits, past a 32-bit int.
    for (int i = 0; i < 6; ++i) alphaBits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);

    int colours[4][3];
    ColourPalette(block[8] | (block[9] << 8), block[10] | (block[11] << 8), colours);
    std::uint32_t colourBits = 0;
    for (int i = 0; i < 4; ++i) colourBits |= static_cast<std::uint32_t>(block[12 + i]) << (8 * i);

    for (int i = 0; i < kBlockSide * kBlockSide; ++i) {
        const int alpha = alphas[(alphaBits >> (3 * i)) & 7];
        const int* colour = colours[(colourBits >> (2 * i)) & 3];
        std::uint8_t* texel = rgba + i * kTexelBytes;
        for (int ch = 0; ch < 3; ++ch) texel[ch] = static_cast<std::uint8_t>(std::min(colour[ch], alpha));
        texel[3] = static_cast<std::uint8_t>(alpha);
    }
}

void DecodeBc3(const std::uint8_t* blocks, int blocksWide, int blocksHigh, std::uint8_t* rgba,
               std::size_t rowBytes) {
    std::uint8_t texels[kBlockSide * kBlockSide * kTexelBytes];
    for (int by = 0; by < blocksHigh; ++by) {
        for (int bx = 0; bx < blocksWide; ++bx) {
            DecodeBc3Block(blocks, texels);
            blocks += kBc3BlockBytes;
            for (int y = 0; y < kBlockSide; ++y) {
                // Block row 1 with y 2 lands on image row 6, and block column 3 starts at byte 48.
                // Whole blocks are written, so rgba needs blocksHigh * 4 rows even if the picture
                // is smaller.
                std::uint8_t* row = rgba + (static_cast<std::size_t>(by) * kBlockSide + y) * rowBytes +
                                    static_cast<std::size_t>(bx) * kBlockSide * kTexelBytes;
                std::copy_n(texels + y * kBlockSide * kTexelBytes, kBlockSide * kTexelBytes, row);
            }
        }
    }
}

}  // namespace platform
