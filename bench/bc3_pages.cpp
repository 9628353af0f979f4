// How the block encoder does on the game's own atlas pages: each page is packed into BC3 blocks
// and unpacked again, then compared texel by texel with the page (premultiplied RGBA, all four
// channels). Prints, a page a line, the PSNR, the largest error of any channel, the texels of
// alpha 0 or 255 that did not come back exactly, and how long the packing took on one thread.
// With --crop, also writes the crop of one page as it was beside it packed and unpacked, over a
// grey ground, at 1:1 (PREFIX-crop.png) and four times enlarged (PREFIX-crop-4x.png).
//
//   bench_bc3_pages [--assets DIR] [--crop PAGE X Y W H] [--out PREFIX] [PAGE...]   (default pages 1 2 3)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bc3_encoder.h"
#include "platform/gfx/bc3_blocks.h"
#include "platform/gfx/page_file.h"
#include "platform/gfx/texture.h"

namespace {

constexpr int kZoom = 4;
constexpr int kGround = 128;  // the grey the crops are drawn over

struct Crop {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;
};

struct Page {
    int width = 0;  // rounded up to whole blocks, the extra texels transparent
    int height = 0;
    std::vector<std::uint8_t> rgba;  // premultiplied, red first
};

bool ReadPage(const std::string& path, Page& out) {
    platform::PageFile file;
    std::string problem;
    platform::PremultipliedImage image;
    if (!file.Read(path, problem) || !file.UnpackAll(image)) {
        std::fprintf(stderr, "bench_bc3_pages: cannot read %s: %s\n", path.c_str(), problem.c_str());
        return false;
    }
    if (image.order == platform::TexelOrder::BlueFirst) {
        platform::SwapRedBlue(image.rgba.data(), image.rgba.size() / 4);
    }
    out.width = (image.width + 3) / 4 * 4;
    out.height = (image.height + 3) / 4 * 4;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(&image.rgba[static_cast<std::size_t>(y) * image.width * 4], image.width * 4,
                    &out.rgba[static_cast<std::size_t>(y) * out.width * 4]);
    }
    return true;
}

// One texel over the grey ground, opaque.
void Compose(const std::uint8_t* premultiplied, std::uint8_t* out) {
    for (int ch = 0; ch < 3; ++ch)
        out[ch] = static_cast<std::uint8_t>(premultiplied[ch] + kGround * (255 - premultiplied[3]) / 255);
    out[3] = 255;
}

void WriteCrop(const Page& before, const std::vector<std::uint8_t>& after, const Crop& crop,
               const std::string& prefix) {
    for (int zoom : {1, kZoom}) {
        platform::Image image;
        const int gap = 4 * zoom;
        image.Resize((2 * crop.width) * zoom + gap, crop.height * zoom);
        for (int side = 0; side < 2; ++side) {
            const std::uint8_t* texels = side == 0 ? before.rgba.data() : after.data();
            for (int y = 0; y < crop.height * zoom; ++y) {
                for (int x = 0; x < crop.width * zoom; ++x) {
                    const std::size_t at =
                        (static_cast<std::size_t>(crop.y + y / zoom) * before.width + crop.x + x / zoom) * 4;
                    Compose(texels + at, image.Pixel(side * (crop.width * zoom + gap) + x, y));
                }
            }
        }
        const std::string path = prefix + (zoom == 1 ? "-crop.png" : "-crop-4x.png");
        if (platform::SavePng(image, path)) std::printf("wrote %s\n", path.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = ZARVO_ASSET_DIR;
    std::string prefix = "/tmp/bc3";
    Crop crop;
    std::vector<int> pages;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) {
            assets = argv[++i];
        } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            prefix = argv[++i];
        } else if (!std::strcmp(argv[i], "--crop") && i + 5 < argc) {
            crop = {std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
                    std::atoi(argv[i + 4]), std::atoi(argv[i + 5])};
            i += 5;
        } else {
            pages.push_back(std::atoi(argv[i]));
        }
    }
    if (pages.empty()) pages = {1, 2, 3};
    if (crop.page >= 0 && std::find(pages.begin(), pages.end(), crop.page) == pages.end())
        pages.push_back(crop.page);

    for (int number : pages) {
        Page page;
        if (!ReadPage(assets + "/atlas/page" + std::to_string(number) + ".pma", page)) return 1;
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::uint8_t> blocks =
            artgen::EncodeBc3(page.rgba.data(), page.width, page.height, page.width * 4u);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<std::uint8_t> decoded(page.rgba.size());
        platform::DecodeBc3(blocks.data(), page.width / 4, page.height / 4, decoded.data(), page.width * 4u);

        double squares = 0;
        int largest = 0, largestAlpha = 0;
        long extremesLost = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const int e = std::abs(decoded[i] - page.rgba[i]);
            squares += static_cast<double>(e) * e;
            largest = std::max(largest, e);
            if (i % 4 == 3) {
                largestAlpha = std::max(largestAlpha, e);
                if ((page.rgba[i] == 0 || page.rgba[i] == 255) && e != 0) ++extremesLost;
            }
        }
        const double mse = squares / static_cast<double>(decoded.size());
        const double psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : INFINITY;
        std::printf(
            "page%d %dx%d psnr=%.2f dB rms=%.3f largest=%d largest_alpha=%d extremes_lost=%ld encode=%.2f s "
            "(%.1f Mtexel/s)\n",
            number, page.width, page.height, psnr, std::sqrt(mse), largest, largestAlpha, extremesLost,
            seconds, page.width * static_cast<double>(page.height) / seconds / 1e6);
        if (number == crop.page) WriteCrop(page, decoded, crop, prefix);
    }
    return 0;
}
