// How the block encoder does on the game's own atlas pages: each page's premultiplied texels are
// packed into BC3 blocks and unpacked again, then compared texel by texel (premultiplied RGBA,
// all four channels). A page the asset generator already wrote as blocks is taken from its
// picture (pageN.png, premultiplied again) and also compared as shipped. Prints, a page a line,
// the PSNR, the largest error of any channel and of alpha, the texels of alpha 0 or 255 that did
// not come back exactly, and how long the packing took on one thread. With --crop, also writes
// the crop of one page as it was beside it packed and unpacked, over a grey ground, at 1:1
// (PREFIX-crop.png) and four times enlarged (PREFIX-crop-4x.png).
//
//   bench_bc3_pages [--assets DIR] [--crop PAGE X Y W H] [--out PREFIX] [PAGE...]
//   (default: every page the generator wrote as blocks)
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

struct Difference {
    double psnr = 0;  // dB
    int largest = 0;
    int largestAlpha = 0;
    long extremesLost = 0;  // texels of alpha 0 or 255 that came back otherwise
};

Difference Compare(const std::vector<std::uint8_t>& original, const std::vector<std::uint8_t>& decoded) {
    Difference d;
    double squares = 0;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const int e = std::abs(decoded[i] - original[i]);
        squares += static_cast<double>(e) * e;
        d.largest = std::max(d.largest, e);
        if (i % 4 == 3) {
            d.largestAlpha = std::max(d.largestAlpha, e);
            if ((original[i] == 0 || original[i] == 255) && e != 0) ++d.extremesLost;
        }
    }
    const double mse = squares / static_cast<double>(decoded.size());
    d.psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : INFINITY;
    return d;
}

void RedFirst(platform::PremultipliedImage& image) {
    if (image.order == platform::TexelOrder::BlueFirst) {
        platform::SwapRedBlue(image.rgba.data(), image.rgba.size() / 4);
        image.order = platform::TexelOrder::RedFirst;
    }
}

// The page's texels, rounded up to whole blocks (the extra texels transparent); shipped gets the
// page file's own texels when it holds blocks.
bool ReadPage(const std::string& atlas, int number, Page& out, std::vector<std::uint8_t>& shipped) {
    const std::string path = atlas + "/page" + std::to_string(number);
    platform::PageFile file;
    std::string problem;
    platform::PremultipliedImage image;
    if (!file.Read(path + ".pma", problem) || !file.UnpackAll(image)) {
        std::fprintf(stderr, "bench_bc3_pages: cannot read %s.pma: %s\n", path.c_str(), problem.c_str());
        return false;
    }
    RedFirst(image);
    shipped.clear();
    if (file.shape().blocks) {
        shipped = std::move(image.rgba);
        platform::Image picture;
        if (!platform::LoadImageFile(path + ".png", picture)) {
            std::fprintf(stderr, "bench_bc3_pages: cannot read %s.png\n", path.c_str());
            return false;
        }
        image = platform::PremultiplyPicture(picture.rgba, picture.width, picture.height);
        RedFirst(image);
    }
    out.width = (image.width + 3) / 4 * 4;
    out.height = (image.height + 3) / 4 * 4;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(&image.rgba[static_cast<std::size_t>(y) * image.width * 4], image.width * 4,
                    &out.rgba[static_cast<std::size_t>(y) * out.width * 4]);
    }
    if (!shipped.empty() && (out.width != image.width || out.height != image.height)) shipped.clear();
    return true;
}

bool HoldsBlocks(const std::string& path) {
    platform::PageFile file;
    std::string problem;
    return file.Read(path, problem) && file.shape().blocks;
}

// One texel over the grey ground, opaque.
void Compose(const std::uint8_t* premultiplied, std::uint8_t* out) {
    for (int ch = 0; ch < 3; ++ch)
        out[ch] = static_cast<std::uint8_t>(premultiplied[ch] + kGround * (255 - premultiplied[3]) / 255);
    out[3] = 255;
}

// Whether the crop's rectangle lies on the page, so it reads only the page's texels.
bool CropInside(const Crop& crop, const Page& page) {
    return crop.x >= 0 && crop.y >= 0 && crop.width > 0 && crop.height > 0 &&
           crop.x <= page.width - crop.width && crop.y <= page.height - crop.height;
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
        } else if (!std::strcmp(argv[i], "--crop")) {
            if (i + 5 >= argc) {
                std::fprintf(stderr, "bench_bc3_pages: --crop wants PAGE X Y W H\n");
                return 2;
            }
            crop = {std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
                    std::atoi(argv[i + 4]), std::atoi(argv[i + 5])};
            i += 5;
        } else {
            pages.push_back(std::atoi(argv[i]));
        }
    }
    const std::string atlas = assets + "/atlas";
    if (pages.empty()) {
        for (int n = 0;
             std::FILE* f = std::fopen((atlas + "/page" + std::to_string(n) + ".pma").c_str(), "rb"); ++n) {
            std::fclose(f);
            if (HoldsBlocks(atlas + "/page" + std::to_string(n) + ".pma")) pages.push_back(n);
        }
    }
    if (crop.page >= 0 && std::find(pages.begin(), pages.end(), crop.page) == pages.end())
        pages.push_back(crop.page);

    for (int number : pages) {
        Page page;
        std::vector<std::uint8_t> shipped;
        if (!ReadPage(atlas, number, page, shipped)) return 1;
        // Refused before the encoding, so a mistyped crop costs nothing.
        if (number == crop.page && !CropInside(crop, page)) {
            std::fprintf(stderr,
                         "bench_bc3_pages: --crop %d %d %d %d %d is not inside page%d (%dx%d): it wants "
                         "X, Y >= 0, W, H > 0, X + W <= %d, Y + H <= %d\n",
                         crop.page, crop.x, crop.y, crop.width, crop.height, number, page.width, page.height,
                         page.width, page.height);
            return 2;
        }
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::uint8_t> blocks =
            artgen::EncodeBc3(page.rgba.data(), page.width, page.height, page.width * 4u);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<std::uint8_t> decoded(page.rgba.size());
        platform::DecodeBc3(blocks.data(), page.width / 4, page.height / 4, decoded.data(), page.width * 4u);

        const Difference d = Compare(page.rgba, decoded);
        std::printf(
            "page%d %dx%d psnr=%.2f dB largest=%d largest_alpha=%d extremes_lost=%ld encode=%.2f s (%.1f "
            "Mtexel/s)",
            number, page.width, page.height, d.psnr, d.largest, d.largestAlpha, d.extremesLost, seconds,
            page.width * static_cast<double>(page.height) / seconds / 1e6);
        if (!shipped.empty()) {
            const Difference s = Compare(page.rgba, shipped);
            std::printf("  as shipped: psnr=%.2f dB largest=%d extremes_lost=%ld", s.psnr, s.largest,
                        s.extremesLost);
        }
        std::printf("\n");
        if (number == crop.page) WriteCrop(page, decoded, crop, prefix);
    }
    return 0;
}
