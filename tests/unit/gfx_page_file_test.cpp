#include <gtest/gtest.h>
#include <lz4.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/atlas.h"
#include "platform/gfx/page_file.h"
#include "platform/gfx/texture_rows.h"

namespace {

using platform::PremultipliedImage;
using platform::RowCover;

// The bytes of a page file: header, row covers, then the texels packed as one LZ4 block.
std::vector<unsigned char> PageBytes(const std::vector<unsigned char>& header,
                                     const std::vector<unsigned char>& texels) {
    std::vector<char> packed(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(texels.size()))));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(texels.data()), packed.data(),
                                          static_cast<int>(texels.size()), static_cast<int>(packed.size()));
    std::vector<unsigned char> b = header;
    for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<unsigned char>(size >> shift));
    b.insert(b.end(), packed.begin(), packed.begin() + size);
    return b;
}

// A 2x3 page: a clear row, a half-covered row, an opaque row.
const std::vector<unsigned char> kHeader = {'Z', 'P', 'M', '2', 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 2};
const std::vector<unsigned char> kTexels = {0,   0,  0,  0,   0,  0,  0,  0,  //
                                            128, 0,  0,  128, 0,  0,  0,  0,  //
                                            10,  20, 30, 255, 40, 50, 60, 255};

std::vector<unsigned char> GoodPage() {
    return PageBytes(kHeader, kTexels);
}

class PageFileTest : public ::testing::Test {
protected:
    std::string Write(const std::vector<unsigned char>& bytes) {
        const std::string path = dir_ + "/page.pma";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_ =
        (std::filesystem::temp_directory_path() / ("zarvo-pma-" + std::to_string(::getpid()))).string();
};

TEST_F(PageFileTest, ReadsAPageAsWritten) {
    PremultipliedImage page;
    ASSERT_TRUE(platform::LoadPremultipliedPage(Write(GoodPage()), page));
    EXPECT_EQ(page.width, 2);
    EXPECT_EQ(page.height, 3);
    EXPECT_FALSE(page.opaque);
    EXPECT_EQ(page.rows, (std::vector<RowCover>{RowCover::Clear, RowCover::Partial, RowCover::Opaque}));
    ASSERT_EQ(page.rgba.size(), 24u);
    EXPECT_EQ(page.rgba[8], 128);  // kept premultiplied, as written
    EXPECT_EQ(page.rgba[23], 255);
}

// A damaged or foreign file is refused whole, so the page falls back to its picture.
TEST_F(PageFileTest, RefusesWhatIsNotAWholePage) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    auto page = GoodPage();
    cases.push_back({"empty", {}});
    cases.push_back({"short texels", std::vector<unsigned char>(page.begin(), page.end() - 1)});
    cases.push_back({"short rows", std::vector<unsigned char>(page.begin(), page.begin() + 15)});
    auto magic = page;
    magic[3] = '1';
    cases.push_back({"other magic (the unpacked page of old)", magic});
    cases.push_back({"fewer texels packed than the page holds",
                     PageBytes(kHeader, std::vector<unsigned char>(kTexels.begin(), kTexels.end() - 4))});
    auto trailing = page;
    trailing.push_back(0);
    cases.push_back({"bytes after the block", trailing});
    auto packedSize = page;
    packedSize[19] = 0x7f;  // a block of two gigabytes
    cases.push_back({"absurd packed size", packedSize});
    auto damaged = page;
    damaged[20] = 0xff;  // the block's first token asks for more literals than follow
    cases.push_back({"damaged block", damaged});
    auto zero = page;
    zero[4] = 0;
    cases.push_back({"zero width", zero});
    auto huge = page;
    huge[7] = 1;  // 16,777,218 texels wide
    cases.push_back({"absurd width", huge});
    auto flag = page;
    flag[12] = 7;
    cases.push_back({"unknown flag", flag});
    auto row = page;
    row[14] = 9;
    cases.push_back({"unknown row cover", row});
    for (const Case& c : cases) {
        PremultipliedImage out;
        out.width = 99;
        EXPECT_FALSE(platform::LoadPremultipliedPage(Write(c.bytes), out)) << c.what;
        EXPECT_EQ(out.width, 0) << c.what;
        EXPECT_TRUE(out.rgba.empty()) << c.what;
    }
    PremultipliedImage out;
    EXPECT_FALSE(platform::LoadPremultipliedPage(dir_ + "/missing.pma", out));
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
