#include "atlas.h"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "bc3_encoder.h"
#include "packing.h"

namespace artgen {
namespace {

struct Trimmed {
    int x = 0, y = 0, w = 0, h = 0;  // visible box inside the source image
};

// The game loads a page from its premultiplied texels as they are, a band of rows at a time,
// without decoding a picture: "ZPM3", width, height, one flag byte (bit 0: every texel opaque,
// bit 1: blue first), the rows a band (32-bit little-endian but the flag), one byte per row from
// the top and one per 16-texel tile (0 clear, 1 partly covered, 2 opaque), the packed size of
// each band (32-bit little-endian), then each band's texels as one LZ4 block, which unpacks at
// memory speed. The texels are blue first, the order the game's window frames take. A page of
// moving sprites' frames is held by the GPU as BC3 blocks (flag bit 2), red first as the GPU
// reads them, each band's rows of blocks one LZ4 block; its covers are still its own texels'.
constexpr char kPageMagic[4] = {'Z', 'P', 'M', '3'};
constexpr unsigned char kOpaqueFlag = 1, kBlueFirstFlag = 2, kBlocksFlag = 4;
// Rows a band: small enough that a band unpacks in the processor's cache, large enough that
// the bands' blocks pack nearly as well as one block.
constexpr int kBandRows = 64;
// Texels a side of a cover tile; a tile is clear or opaque only if the texels one step around
// it are too, since linear filtering reaches one texel across its edge.
constexpr int kCoverTile = 16;
// LZ4's high-compression packer at this level packs a page to about a tenth of the raw texels
// in well under a second; unpacking is as fast at every level.
constexpr int kPackLevel = 4;

// The game works out the same row and tile cover for a picture it reads itself; a test reads
// these files back to hold the two to one answer (the tool does not link the game's graphics).
std::vector<unsigned char> TileCover(const std::vector<unsigned char>& bgra, int w, int h) {
    const int tx = (w + kCoverTile - 1) / kCoverTile, ty = (h + kCoverTile - 1) / kCoverTile;
    std::vector<unsigned char> tiles(static_cast<size_t>(tx) * ty);
    for (int j = 0; j < ty; ++j)
        for (int i = 0; i < tx; ++i) {
            const int x0 = std::max(0, i * kCoverTile - 1), x1 = std::min(w, (i + 1) * kCoverTile + 1);
            const int y0 = std::max(0, j * kCoverTile - 1), y1 = std::min(h, (j + 1) * kCoverTile + 1);
            bool any = false, all = true;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const unsigned a = bgra[(static_cast<size_t>(y) * w + x) * 4 + 3];
                    any = any || a != 0;
                    all = all && a == 255;
                }
            tiles[static_cast<size_t>(j) * tx + i] = all ? 2 : any ? 1 : 0;
        }
    return tiles;
}

bool WritePremultipliedPage(const AtlasPage& p, const std::string& path) {
    std::vector<unsigned char> rows(static_cast<size_t>(p.height));
    std::vector<unsigned char> bgra(static_cast<size_t>(p.width) * p.height * 4);
    bool opaque = true;
    for (int y = 0; y < p.height; ++y) {
        bool any = false, all = true;
        for (int x = 0; x < p.width; ++x) {
            const size_t i = static_cast<size_t>(y) * p.width + x;
            const uint32_t argb = p.pixels[i];
            const unsigned a = argb >> 24;
            any = any || a != 0;
            all = all && a == 255;
            bgra[i * 4 + 0] = static_cast<unsigned char>(argb);
            bgra[i * 4 + 1] = static_cast<unsigned char>(argb >> 8);
            bgra[i * 4 + 2] = static_cast<unsigned char>(argb >> 16);
            bgra[i * 4 + 3] = static_cast<unsigned char>(a);
        }
        rows[y] = all ? 2 : any ? 1 : 0;
        opaque = opaque && all;
    }
    const std::vector<unsigned char> tiles = TileCover(bgra, p.width, p.height);
    // What the bands hold: the texels, or their BC3 blocks (a row of blocks per 4 texel rows,
    // one byte a texel).
    std::vector<unsigned char> texels;
    size_t rowBytes = static_cast<size_t>(p.width) * 4;
    if (p.blocks) {
        if (p.width % 4 || p.height % 4) return false;
        std::vector<unsigned char> rgba = bgra;
        for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
        texels = EncodeBc3(rgba.data(), p.width, p.height, rowBytes);
        rowBytes = static_cast<size_t>(p.width);
    } else {
        texels = std::move(bgra);
    }
    std::vector<uint32_t> sizes;
    std::vector<char> blocks;
    const int bandRows = std::min(kBandRows, p.height);
    for (int y = 0; y < p.height; y += bandRows) {
        const int bytes = static_cast<int>(std::min(bandRows, p.height - y) * rowBytes);
        std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(bytes)));
        const int size = LZ4_compress_HC(reinterpret_cast<const char*>(texels.data() + y * rowBytes),
                                         packed.data(), bytes, static_cast<int>(packed.size()), kPackLevel);
        if (size <= 0) return false;
        sizes.push_back(static_cast<uint32_t>(size));
        blocks.insert(blocks.end(), packed.begin(), packed.begin() + size);
    }
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    out.write(kPageMagic, 4);
    u32(static_cast<uint32_t>(p.width));
    u32(static_cast<uint32_t>(p.height));
    out.put(static_cast<char>((p.blocks ? kBlocksFlag : kBlueFirstFlag) | (opaque ? kOpaqueFlag : 0)));
    u32(static_cast<uint32_t>(bandRows));
    out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
    out.write(reinterpret_cast<const char*>(tiles.data()), static_cast<std::streamsize>(tiles.size()));
    for (uint32_t size : sizes) u32(size);
    out.write(blocks.data(), static_cast<std::streamsize>(blocks.size()));
    return static_cast<bool>(out);
}

std::string PremultipliedFile(const std::string& pngFile) {
    return pngFile.substr(0, pngFile.rfind('.')) + ".pma";
}

Trimmed TrimBox(const Image& img) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if ((img.pixels[static_cast<size_t>(y) * img.width + x] >> 24) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // A wholly transparent frame keeps one clear texel so that it still has a region.
    if (x1 < 0) return {0, 0, 1, 1};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

uint64_t Hash(const Image& img, const Trimmed& t) {
    uint64_t h = 1469598103934665603ull ^ (static_cast<uint64_t>(t.w) << 32 | static_cast<uint64_t>(t.h));
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            h ^= img.pixels[static_cast<size_t>(t.y + y) * img.width + t.x + x];
            h *= 1099511628211ull;
        }
    return h;
}

bool SamePixels(const Image& a, const Trimmed& ta, const Image& b, const Trimmed& tb) {
    if (ta.w != tb.w || ta.h != tb.h) return false;
    for (int y = 0; y < ta.h; ++y)
        if (!std::equal(&a.pixels[static_cast<size_t>(ta.y + y) * a.width + ta.x],
                        &a.pixels[static_cast<size_t>(ta.y + y) * a.width + ta.x + ta.w],
                        &b.pixels[static_cast<size_t>(tb.y + y) * b.width + tb.x]))
            return false;
    return true;
}

struct Region {
    const Image* image;
    Trimmed box;
    bool fullscreen;
    std::vector<std::string> scenes;  // every scene that may show one of its names
    bool blocks = true;               // every name of it may be drawn from blocks
    int page = -1, x = 0, y = 0;
};

void CopyRegion(AtlasPage& page, const Region& r, bool extrude) {
    const Image& img = *r.image;
    const int pad = extrude ? kPadding : 0;
    for (int dy = -pad; dy < r.box.h + pad; ++dy)
        for (int dx = -pad; dx < r.box.w + pad; ++dx) {
            const int sx = std::clamp(dx, 0, r.box.w - 1) + r.box.x;
            const int sy = std::clamp(dy, 0, r.box.h - 1) + r.box.y;
            const int px = r.x + dx, py = r.y + dy;
            if (px < 0 || py < 0 || px >= page.width || py >= page.height) continue;
            page.pixels[static_cast<size_t>(py) * page.width + px] =
                img.pixels[static_cast<size_t>(sy) * img.width + sx];
        }
}

}  // namespace

Atlas BuildAtlas(const std::vector<AtlasInput>& inputs) {
    std::vector<Region> regions;
    std::vector<int> regionOf(inputs.size());
    std::unordered_multimap<uint64_t, int> seen;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const AtlasInput& in = inputs[i];
        const Trimmed box =
            in.fullscreen ? Trimmed{0, 0, in.image->width, in.image->height} : TrimBox(*in.image);
        const uint64_t h = Hash(*in.image, box) ^ (in.fullscreen ? 7 : 0);
        int found = -1;
        auto [lo, hi] = seen.equal_range(h);
        for (auto it = lo; it != hi; ++it) {
            const Region& r = regions[it->second];
            if (r.fullscreen == in.fullscreen && SamePixels(*r.image, r.box, *in.image, box)) {
                found = it->second;
                break;
            }
        }
        if (found < 0) {
            found = static_cast<int>(regions.size());
            regions.push_back({in.image, box, in.fullscreen, {}});
            seen.emplace(h, found);
        }
        regions[found].blocks = regions[found].blocks && in.blocks && !in.fullscreen;
        std::vector<std::string>& scenes = regions[found].scenes;
        scenes.insert(scenes.end(), in.scenes.begin(), in.scenes.end());
        std::sort(scenes.begin(), scenes.end());
        scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
        regionOf[i] = found;
    }

    Atlas atlas;
    atlas.uniqueRegions = static_cast<int>(regions.size());
    // Regions by the scenes that show them and whether they may be blocks, in order of first
    // appearance, so the page order follows the catalogue.
    using PageKind = std::pair<std::vector<std::string>, bool>;
    std::vector<PageKind> sceneSets;
    for (const Region& r : regions)
        if (!r.fullscreen &&
            std::find(sceneSets.begin(), sceneSets.end(), PageKind{r.scenes, r.blocks}) == sceneSets.end())
            sceneSets.push_back({r.scenes, r.blocks});
    for (const auto& [scenes, blocks] : sceneSets) {
        std::vector<int> members;
        std::vector<PackBox> boxes;
        for (int i = 0; i < static_cast<int>(regions.size()); ++i)
            if (!regions[i].fullscreen && regions[i].scenes == scenes && regions[i].blocks == blocks) {
                members.push_back(i);
                boxes.push_back({regions[i].box.w + 2 * kPadding, regions[i].box.h + 2 * kPadding});
            }
        const Packing packing = PackBoxes(boxes, kMaxPageSize);
        const int firstPage = static_cast<int>(atlas.pages.size());
        for (const PackPage& pp : packing.pages) {
            AtlasPage p;
            p.width = pp.width;
            p.height = pp.height;
            p.file = "page" + std::to_string(atlas.pages.size()) + ".png";
            p.blocks = blocks;
            atlas.pages.push_back(std::move(p));
        }
        for (size_t m = 0; m < members.size(); ++m) {
            Region& r = regions[members[m]];
            r.page = firstPage + packing.places[m].page;
            r.x = packing.places[m].x + kPadding;
            r.y = packing.places[m].y + kPadding;
        }
    }
    for (Region& r : regions) {
        if (!r.fullscreen) continue;
        r.page = static_cast<int>(atlas.pages.size());
        r.x = r.y = 0;
        AtlasPage p;
        p.width = r.box.w;
        p.height = r.box.h;
        p.file = "page" + std::to_string(r.page) + ".png";
        atlas.pages.push_back(std::move(p));
    }
    for (AtlasPage& p : atlas.pages) p.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);
    for (const Region& r : regions) CopyRegion(atlas.pages[r.page], r, !r.fullscreen);

    for (size_t i = 0; i < inputs.size(); ++i) {
        const Region& r = regions[regionOf[i]];
        const Image& img = *inputs[i].image;
        AtlasSprite s;
        s.name = inputs[i].name;
        s.page = r.page;
        s.x = r.x;
        s.y = r.y;
        s.w = r.box.w;
        s.h = r.box.h;
        // The pivot stays where it was on the untrimmed canvas of this input.
        const Trimmed own = inputs[i].fullscreen ? Trimmed{0, 0, img.width, img.height} : TrimBox(img);
        s.pivotX = (img.pivotX - own.x) / own.w;
        s.pivotY = ((own.y + own.h) - img.pivotY) / own.h;
        s.ppu = img.ppu;
        atlas.sprites.push_back(s);
    }
    return atlas;
}

void WriteAtlas(const Atlas& atlas, const std::string& dir, int threads) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t i = next++; i < atlas.pages.size(); i = next++) {
            const AtlasPage& p = atlas.pages[i];
            Image img;
            img.width = p.width;
            img.height = p.height;
            img.pixels = p.pixels;
            if (!WritePng(img, dir + "/" + p.file)) failed = true;
            if (!WritePremultipliedPage(p, dir + "/" + PremultipliedFile(p.file))) failed = true;
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    if (failed) throw std::runtime_error("cannot write atlas pages into " + dir);

    auto round4 = [](double v) { return std::round(v * 10000.0) / 10000.0; };
    nlohmann::ordered_json j;
    j["pages"] = nlohmann::ordered_json::array();
    for (const AtlasPage& p : atlas.pages)
        j["pages"].push_back({{"file", p.file},
                              {"pixels", PremultipliedFile(p.file)},
                              {"width", p.width},
                              {"height", p.height}});
    j["sprites"] = nlohmann::ordered_json::array();
    for (const AtlasSprite& s : atlas.sprites)
        j["sprites"].push_back({{"name", s.name},
                                {"page", s.page},
                                {"x", s.x},
                                {"y", s.y},
                                {"w", s.w},
                                {"h", s.h},
                                {"pivotX", round4(s.pivotX)},
                                {"pivotY", round4(s.pivotY)},
                                {"ppu", s.ppu}});
    std::ofstream out(dir + "/manifest.json");
    out << j.dump(0) << "\n";
    if (!out) throw std::runtime_error("cannot write manifest into " + dir);
}

}  // namespace artgen
