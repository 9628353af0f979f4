#include <gtest/gtest.h>
#include <lz4.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bc3_encoder.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/bc3_blocks.h"
#include "platform/gfx/page_file.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/texture_rows.h"
#include "support/page_file_bytes.h"
#include "support/temp_folder.h"

namespace {

using platform::PageFile;
using platform::PremultipliedImage;
using platform::RowCover;
using platform::TexelOrder;

// A 2x3 picture: a clear row, a half-covered row, an opaque row.
platform::Image SmallPicture() {
    platform::Image image;
    image.Resize(2, 3);
    const std::uint8_t texels[] = {0,   0,  0,  0,   0,  0,  0,  0,  //
                                   255, 0,  0,  128, 0,  0,  0,  0,  //
                                   10,  20, 30, 255, 40, 50, 60, 255};
    image.rgba.assign(std::begin(texels), std::end(texels));
    return image;
}

// Two bands: rows 0 and 1, then row 2.
std::vector<char> GoodPage(TexelOrder order = TexelOrder::BlueFirst) {
    return testsupport::PageFileBytes(SmallPicture(), order, 2);
}

// An 8x8 picture, two blocks across and down: a clear top-left block, a half-covered red
// top-right one, opaque colours below (a gradient on the left, green on the right).
platform::Image BlockPicture() {
    platform::Image image;
    image.Resize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* t = image.Pixel(x, y);
            if (y < 4 && x >= 4) t[0] = 255, t[3] = 128;
            if (y >= 4 && x < 4)
                t[0] = static_cast<std::uint8_t>(60 * x), t[2] = static_cast<std::uint8_t>(50 * y),
                t[3] = 255;
            if (y >= 4 && x >= 4) t[1] = 255, t[3] = 255;
        }
    return image;
}

// Two bands of four rows: one row of blocks each.
std::vector<char> GoodBlockPage() {
    return testsupport::BlockPageFileBytes(BlockPicture(), 4);
}

TEST(PageFileTest, ReadsAPageBandByBandInTheOrderItWasWritten) {
    struct Case {
        TexelOrder order;
        std::uint8_t firstOfOpaqueTexel;  // the opaque row's first byte: blue or red
    };
    for (const Case c : {Case{TexelOrder::BlueFirst, 30}, Case{TexelOrder::RedFirst, 10}}) {
        PageFile file;
        std::string problem;
        ASSERT_TRUE(file.Parse(GoodPage(c.order), problem)) << problem;
        EXPECT_EQ(file.order(), c.order);
        EXPECT_EQ(file.shape().width, 2);
        EXPECT_EQ(file.shape().height, 3);
        EXPECT_FALSE(file.shape().opaque);
        EXPECT_EQ(file.shape().rows,
                  (std::vector<RowCover>{RowCover::Clear, RowCover::Partial, RowCover::Opaque}));
        EXPECT_EQ(file.shape().tiles, (std::vector<RowCover>{RowCover::Partial}));
        ASSERT_EQ(file.bandCount(), 2);
        EXPECT_EQ(file.bandRowCount(0), 2);
        EXPECT_EQ(file.bandFirstRow(1), 2);
        EXPECT_EQ(file.bandRowCount(1), 1);
        std::vector<std::uint8_t> last(8);
        ASSERT_TRUE(file.Unpack(1, last.data()));
        EXPECT_EQ(last[0], c.firstOfOpaqueTexel);
        EXPECT_EQ(last[3], 255);
        PremultipliedImage whole;
        ASSERT_TRUE(file.UnpackAll(whole));
        EXPECT_EQ(whole.rgba[3 * 0 + 8 + 3], 128);  // the half-covered texel's alpha
        EXPECT_EQ(whole.rgba[8 + (c.order == TexelOrder::BlueFirst ? 2 : 0)], 128);  // its red, premultiplied
    }
}

// A page of blocks unpacks as its blocks (for a GPU that samples them) or decoded to texels,
// red first; its covers are those of the picture's own texels.
TEST(PageFileTest, ReadsAPageOfBlocksAsBlocksOrAsTexels) {
    PageFile file;
    std::string problem;
    ASSERT_TRUE(file.Parse(GoodBlockPage(), problem)) << problem;
    EXPECT_TRUE(file.shape().blocks);
    EXPECT_EQ(file.order(), TexelOrder::RedFirst);
    EXPECT_EQ(
        file.shape().rows,
        (std::vector<RowCover>{RowCover::Partial, RowCover::Partial, RowCover::Partial, RowCover::Partial,
                               RowCover::Opaque, RowCover::Opaque, RowCover::Opaque, RowCover::Opaque}));
    ASSERT_EQ(file.bandCount(), 2);
    EXPECT_EQ(file.bandBytes(1), 2u * platform::kBc3BlockBytes) << "a row of two blocks";

    PremultipliedImage picture = platform::PremultiplyPicture(BlockPicture().rgba, 8, 8);
    const std::vector<std::uint8_t> blocks = artgen::EncodeBc3(picture.rgba.data(), 8, 8, 8 * 4);
    std::vector<std::uint8_t> band(file.bandBytes(1));
    ASSERT_TRUE(file.Unpack(1, band.data()));
    EXPECT_EQ(band, std::vector<std::uint8_t>(blocks.begin() + 32, blocks.end()))
        << "the second row of blocks";

    std::vector<std::uint8_t> decoded(8 * 8 * 4);
    platform::DecodeBc3(blocks.data(), 2, 2, decoded.data(), 8 * 4);
    std::vector<std::uint8_t> texels(8 * 4 * 4), scratch;
    ASSERT_TRUE(file.UnpackTexels(1, texels.data(), scratch));
    EXPECT_EQ(texels, std::vector<std::uint8_t>(decoded.begin() + 8 * 4 * 4, decoded.end()));
    PremultipliedImage whole;
    ASSERT_TRUE(file.UnpackAll(whole));
    EXPECT_FALSE(whole.blocks);
    EXPECT_EQ(whole.rgba, decoded);
    EXPECT_EQ(whole.rgba[0 * 4 + 3], 0) << "the clear block stays clear";
    EXPECT_EQ(whole.rgba[(7 * 8 + 7) * 4 + 1], 255) << "and the opaque green exact";
}

// A damaged or foreign file is refused whole, with what is wrong, so the page falls back to its
// picture.
TEST(PageFileTest, RefusesWhatIsNotAWholePage) {
    struct Case {
        const char* what;
        std::vector<char> bytes;
    };
    std::vector<Case> cases;
    const std::vector<char> page = GoodPage();
    auto changed = [&](std::size_t at, char value) {
        std::vector<char> b = page;
        b[at] = value;
        return b;
    };
    // Header: magic 0-3, width 4-7, height 8-11, flags 12, band rows 13-16; rows 17-19; tile 20;
    // band sizes 21-28; blocks from 29.
    cases.push_back({"empty", {}});
    cases.push_back({"short texels", std::vector<char>(page.begin(), page.end() - 1)});
    cases.push_back({"short tables", std::vector<char>(page.begin(), page.begin() + 24)});
    cases.push_back({"the one-block page of old", changed(3, '2')});
    cases.push_back({"bytes after the last band", [&] {
                         auto b = page;
                         b.push_back(0);
                         return b;
                     }()});
    cases.push_back({"zero width", changed(4, 0)});
    cases.push_back({"absurd width", changed(7, 1)});
    cases.push_back({"unknown flag", changed(12, 7)});
    cases.push_back({"no rows a band", changed(13, 0)});
    cases.push_back({"bands higher than the page", changed(13, 4)});
    cases.push_back({"unknown row cover", changed(18, 9)});
    cases.push_back({"unknown tile cover", changed(20, 3)});
    cases.push_back({"absurd band size", changed(24, 0x7f)});
    cases.push_back({"a band size that runs past the end", changed(21, static_cast<char>(page[21] + 1))});
    // A page of blocks: rows 17-24, tile 25, band sizes 26-33, blocks from 34.
    const std::vector<char> blocks = GoodBlockPage();
    auto changedBlocks = [&](std::size_t at, char value) {
        std::vector<char> b = blocks;
        b[at] = value;
        return b;
    };
    cases.push_back({"blocks blue first", changedBlocks(12, static_cast<char>(blocks[12] | 2))});
    cases.push_back({"blocks across a width of no whole blocks", changedBlocks(4, 6)});
    cases.push_back({"blocks in bands of no whole blocks", changedBlocks(13, 2)});
    // Larger than a band of blocks can pack to, though not than its texels could.
    cases.push_back({"a band of blocks packed too large",
                     changedBlocks(26, static_cast<char>(LZ4_compressBound(8 * 4) + 1))});
    cases.push_back({"short blocks", std::vector<char>(blocks.begin(), blocks.end() - 1)});
    // Each as bytes in memory and as a file on disk (mapped where the system can), refused alike;
    // a reader that held a good page before holds nothing of it after.
    const testsupport::TempFolder folder("page-file");
    for (const Case& c : cases) {
        const std::string path =
            folder.Write(std::string(c.what) + ".pma", std::string(c.bytes.begin(), c.bytes.end())).string();
        std::string parsed;
        for (const bool fromDisk : {false, true}) {
            SCOPED_TRACE(fromDisk ? "read from disk" : "parsed in memory");
            PageFile file;
            std::string problem;
            ASSERT_TRUE(file.Parse(page, problem)) << problem;
            EXPECT_FALSE(fromDisk ? file.Read(path, problem) : file.Parse(c.bytes, problem)) << c.what;
            EXPECT_FALSE(problem.empty()) << c.what;
            EXPECT_EQ(file.shape().width, 0) << c.what;
            EXPECT_EQ(file.bandCount(), 0) << c.what;
            if (fromDisk)
                EXPECT_EQ(problem, parsed) << c.what;
            else
                parsed = problem;
        }
    }
    // A block damaged inside passes the tables and is found when its band is unpacked.
    PageFile file;
    std::string problem;
    ASSERT_TRUE(file.Parse(changed(29, static_cast<char>(0xff)), problem));
    std::vector<std::uint8_t> band(16);
    EXPECT_FALSE(file.Unpack(0, band.data()));
    EXPECT_FALSE(file.Read("/nonexistent/page.pma", problem));
    EXPECT_EQ(problem, "cannot be opened");
}

// Where two tables first differ (or differ in length); -1 when they are the same.
template <typename T>
long long FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
    const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at == a.end() && a.size() == b.size() ? -1 : at - a.begin();
}

// Every page file the generator wrote holds what the game works out itself from a page's
// texels (the cover of each row and tile, the opaque flag), and the texels are those of the
// page's picture premultiplied as the game premultiplies a picture it reads: exactly, blue
// first, or as BC3 blocks (red first) within the blocks' error, clear and opaque texels exact.
TEST(PageFileTest, TheGeneratorsPagesAgreeWithTheirTexelsAndPictures) {
    constexpr int kFarOff = 48;  // a channel this far off stands out
    const std::string dir = ZARVO_ASSET_DIR "/atlas/";
    std::ifstream in(dir + "manifest.json");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    platform::Atlas::Manifest manifest;
    std::vector<std::string> problems;
    ASSERT_TRUE(platform::Atlas::Parse(text, manifest, problems)) << dir;
    ASSERT_FALSE(manifest.pages.empty());
    int pictured = 0, ofBlocks = 0;
    for (const platform::AtlasPage& entry : manifest.pages) {
        SCOPED_TRACE(entry.file);
        ASSERT_FALSE(entry.pixels.empty()) << "the generator writes a page file for every page";
        PageFile file;
        std::string problem;
        ASSERT_TRUE(file.Read(dir + entry.pixels, problem)) << problem;
        const bool blocks = file.shape().blocks;
        EXPECT_EQ(file.order(), blocks ? TexelOrder::RedFirst : TexelOrder::BlueFirst);
        PremultipliedImage page;
        ASSERT_TRUE(file.UnpackAll(page)) << "a band does not unpack";
        EXPECT_EQ(page.width, entry.width);
        EXPECT_EQ(page.height, entry.height);
        ofBlocks += blocks;

        if (!std::filesystem::exists(dir + entry.file)) continue;
        platform::Image picture;
        ASSERT_TRUE(platform::LoadImageFile(dir + entry.file, picture));
        PremultipliedImage expected =
            platform::PremultiplyPicture(picture.rgba, picture.width, picture.height);
        // The covers are the real texels' (blocks only come close to them).
        const std::vector<std::uint8_t>& own = blocks ? expected.rgba : page.rgba;
        const std::vector<RowCover> rows = platform::ClassifyRows(own, page.width, page.height);
        EXPECT_EQ(FirstDifference(page.rows, rows), -1) << "the first row whose cover differs";
        const std::vector<RowCover> tiles = platform::ClassifyTiles(own, page.width, page.height);
        EXPECT_EQ(FirstDifference(page.tiles, tiles), -1) << "the first tile whose cover differs";
        EXPECT_EQ(page.opaque,
                  std::all_of(rows.begin(), rows.end(), [](RowCover c) { return c == RowCover::Opaque; }));
        ++pictured;
        if (!blocks) {
            platform::SwapRedBlue(expected.rgba.data(), expected.rgba.size() / 4);
            EXPECT_EQ(FirstDifference(page.rgba, expected.rgba), -1)
                << "the first byte that differs from the picture's";
            continue;
        }
        long long squares = 0, covered = 0, far = 0;
        int alphaOff = 0;
        for (std::size_t i = 0; i < page.rgba.size(); i += 4) {
            const int a = expected.rgba[i + 3];
            if ((a == 0 || a == 255) && page.rgba[i + 3] != a) ++alphaOff;
            if (a == 0) continue;
            ++covered;
            int largest = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(page.rgba[i + c] - expected.rgba[i + c]);
                squares += static_cast<long long>(d) * d;
                largest = std::max(largest, d);
            }
            far += largest > kFarOff;
        }
        EXPECT_EQ(alphaOff, 0) << "clear or opaque texels whose alpha the blocks changed";
        const double rms = covered ? std::sqrt(static_cast<double>(squares) / (4.0 * covered)) : 0;
        // The generated frames come to about 6.5 and 0.7%: black outlines beside bright colour
        // inside one block are what BC3 codes worst.
        EXPECT_LE(rms, 8.0) << "over the drawn texels";
        EXPECT_LE(static_cast<double>(far), 0.01 * static_cast<double>(covered))
            << "drawn texels with a channel more than " << kFarOff << " off";
    }
    EXPECT_GT(pictured, 0) << "no page's picture was there to compare";
    EXPECT_GT(ofBlocks, 0) << "the moving sprites' pages are blocks";
}

// Premultiplying a picture and reading its row cover give what the generator writes.
TEST(PagePremultiply, MatchesTheGeneratorsPage) {
    const std::vector<std::uint8_t> straight = {0, 0, 0, 0, 9,  9,  9,  0,   255, 0,  0,  128,
                                                0, 0, 0, 0, 10, 20, 30, 255, 40,  50, 60, 255};
    const PremultipliedImage p = platform::PremultiplyPicture(straight, 2, 3);
    EXPECT_EQ(p.rows, (std::vector<RowCover>{RowCover::Clear, RowCover::Partial, RowCover::Opaque}));
    EXPECT_EQ(p.rgba[8], 128);
    EXPECT_EQ(p.rgba[4], 0) << "clear texels carry no colour";
    EXPECT_FALSE(p.opaque);
}

// The manifest names a page's file beside it; a name that reaches elsewhere is not used.
TEST(AtlasManifest, PixelsFileIsANameBesideTheManifest) {
    const char* json = R"({"pages":[{"file":"page0.png","pixels":"page0.pma","width":4,"height":4},
                                     {"file":"page1.png","pixels":"../../etc/x","width":4,"height":4}],
                           "sprites":[]})";
    platform::Atlas::Manifest m;
    std::vector<std::string> problems;
    ASSERT_TRUE(platform::Atlas::Parse(json, m, problems));
    ASSERT_EQ(m.pages.size(), 2u);
    EXPECT_EQ(m.pages[0].pixels, "page0.pma");
    EXPECT_EQ(m.pages[1].pixels, "");
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace

// Tiles of a picture three tiles wide and two high: clear where nothing is drawn, opaque where
// every texel and its neighbours are, partial where a texel or a neighbour differs.
TEST(PageTiles, ClassifyWithTheirBorder) {
    const int t = platform::kCoverTile, w = 3 * t, h = 2 * t;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    auto alpha = [&](int x, int y, std::uint8_t a) {
        rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = a;
    };
    // Top row of tiles: clear but for its right neighbour's edge, opaque, opaque. Bottom row: one
    // texel drawn, opaque but for a clear texel just outside its left edge, opaque.
    for (int y = 0; y < t + 1; ++y)
        for (int x = t - 1; x < w; ++x) alpha(x, y, 255);
    for (int y = t; y < h; ++y)
        for (int x = t + 1; x < w; ++x) alpha(x, y, 255);
    alpha(5, t + 5, 7);
    const std::vector<RowCover> tiles = platform::ClassifyTiles(rgba, w, h);
    const std::vector<RowCover> expected = {RowCover::Partial, RowCover::Opaque,  RowCover::Opaque,
                                            RowCover::Partial, RowCover::Partial, RowCover::Opaque};
    EXPECT_EQ(tiles, expected);
}
