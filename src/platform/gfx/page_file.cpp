/*
 * Loads a packed atlas page and unpacks it a band at a time. Read maps the file or reads it into
 * memory, Parse takes bytes already in memory, and both end in Check, which validates the header
 * and tables and records where each band lies. Unpacking relies on those records, so it needs a
 * successful load first. The private data() and size() hide whether the bytes are mapped or owned.
 * In a build without page files, loading and unpacking fail.
 */
#include "platform/gfx/page_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/gfx/bc3_blocks.h"

#if ZARVO_PAGE_FILES
#include <lz4.h>
#endif
// Mapped where MAP_POPULATE is (Linux, Android); read into memory elsewhere (the BSDs, the browser).
#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define ZARVO_MAPPED_PAGES 1
#else
#define ZARVO_MAPPED_PAGES 0
#endif

namespace platform {

namespace {

constexpr char kMagic[4] = {'Z', 'P', 'M', '3'};
constexpr int kMaxSide = 16384;  // texels; anything larger is not a page
constexpr std::size_t kHeaderBytes = 17;
constexpr std::uint8_t kOpaqueFlag = 1, kBlueFirstFlag = 2, kBlocksFlag = 4;
constexpr int kBlockSide = 4;  // texels a side of a BC3 block

// Put together from single bytes, so neither alignment nor the machine's byte order matters: bytes
// 0, 1, 0, 0 read as 256.
std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool Covers(const char* from, std::size_t count, std::vector<RowCover>& out) {
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(from[i]);
        // Checked before the cast, so no value above Opaque gets into the cover tables.
        if (c > static_cast<unsigned>(RowCover::Opaque)) return false;
        out[i] = static_cast<RowCover>(c);
    }
    return true;
}

}  // namespace

std::size_t TexelBytes(const TextureShape& shape, int rows) {
    // A block row of 4 texel rows holds width / 4 blocks of 16 bytes: one byte a texel.
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(shape.width) * (shape.blocks ? 1 : 4);
}

void SwapRedBlue(std::uint8_t* texels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, texels += 4) {
        std::uint32_t p;
        std::memcpy(&p, texels, 4);
        // On a little-endian machine the bytes 1, 2, 3, 4 load as 0x04030201. The mask keeps 04
        // and 02 in place and the shifts trade 01 with 03, giving 0x04010203, stored as 3, 2, 1,
        // 4.
        p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        std::memcpy(texels, &p, 4);
    }
}

// A file mapped read-only; unmapped when the last reader lets it go.
struct PageFile::Mapping {
    const char* data = nullptr;
    std::size_t size = 0;
    // Not copyable, since a second owner would unmap the same range again.
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    Mapping(const char* d, std::size_t s) : data(d), size(s) {}
    ~Mapping() {
#if ZARVO_MAPPED_PAGES
        munmap(const_cast<char*>(data), size);
#endif
    }
};

bool PageFile::Read(const std::string& path, std::string& problem) {
#if ZARVO_MAPPED_PAGES && ZARVO_PAGE_FILES
    // Mapped, the file's bytes come straight from the system's cache of it: a read would copy
    // them into memory cleared for them first.
    if (const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        struct stat st {};
        void* at = MAP_FAILED;
        if (fstat(fd, &st) == 0 && st.st_size > 0)
            at = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                      fd, 0);
        // A mapping outlives its descriptor, so the file is closed here whether or not it could be
        // mapped.
        close(fd);
        if (at != MAP_FAILED) {
            *this = {};
            mapping_ = std::make_shared<const Mapping>(static_cast<const char*>(at),
                                                       static_cast<std::size_t>(st.st_size));
            return Check(problem);
        }
    }
#endif
    // Also the way taken when mapping did not work, as for an empty file, which Check then refuses
    // for its missing header.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be opened";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    std::vector<char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size < 0 || !in.read(bytes.data(), size)) {
        problem = "cannot be read";
        return false;
    }
    return Parse(std::move(bytes), problem);
}

bool PageFile::Parse(std::vector<char> bytes, std::string& problem) {
    *this = {};
    bytes_ = std::move(bytes);
    return Check(problem);
}

const char* PageFile::data() const {
    return mapping_ ? mapping_->data : bytes_.data();
}

std::size_t PageFile::size() const {
    return mapping_ ? mapping_->size : bytes_.size();
}

bool PageFile::Check(std::string& problem) {
#if ZARVO_PAGE_FILES
    // Clears the whole object, so a refused file leaves no half-filled shape or tables behind and
    // bandCount() is 0.
    auto refuse = [&](const char* why) {
        *this = {};
        problem = why;
        return false;
    };
    // The length is tested first, so the header fields below are read within the bytes held.
    if (size() < kHeaderBytes || std::memcmp(data(), kMagic, 4) != 0)
        return refuse("is not a page file of this version");
    const std::uint32_t w = ReadU32(data() + 4), h = ReadU32(data() + 8);
    const auto flags = static_cast<std::uint8_t>(data()[12]);
    const std::uint32_t bandRows = ReadU32(data() + 13);
    // The limit also keeps the byte counts within the int that LZ4 takes: 16384 * 16384 * 4 is
    // 2^30.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return refuse("has an impossible size");
    if (flags & ~(kOpaqueFlag | kBlueFirstFlag | kBlocksFlag)) return refuse("has unknown flags");
    const bool blocks = flags & kBlocksFlag;
    // Blocks are red first, as the GPU reads them.
    if (blocks && (flags & kBlueFirstFlag)) return refuse("has blocks blue first");
    if (bandRows == 0 || bandRows > h) return refuse("has an impossible band height");
    if (blocks && (w % kBlockSide || h % kBlockSide || bandRows % kBlockSide))
        return refuse("has blocks that do not fit its size");
    const std::size_t tiles =
        static_cast<std::size_t>((w + kCoverTile - 1) / kCoverTile) * ((h + kCoverTile - 1) / kCoverTile);
    // Rounded up so that a short last band counts: 10 rows in bands of 4 make 3 bands.
    const std::size_t bands = (h + bandRows - 1) / bandRows;
    std::size_t at = kHeaderBytes;
    // This must come before the cover bytes and band sizes are read, as it proves that the tables
    // lie within the file.
    if (size() < at + h + tiles + 4 * bands) return refuse("is cut short in its tables");
    shape_.width = static_cast<int>(w);
    shape_.height = static_cast<int>(h);
    shape_.opaque = flags & kOpaqueFlag;
    shape_.blocks = blocks;
    order_ = flags & kBlueFirstFlag ? TexelOrder::BlueFirst : TexelOrder::RedFirst;
    bandRows_ = static_cast<int>(bandRows);
    if (!Covers(data() + at, h, shape_.rows) || !Covers(data() + at + h, tiles, shape_.tiles))
        return refuse("has an unknown cover");
    at += h + tiles;
    // Bands are packed back to back after the size table, so each one starts where the sizes
    // before it add up to.
    std::size_t end = at + 4 * bands;
    for (std::size_t b = 0; b < bands; ++b) {
        const std::uint32_t size = ReadU32(data() + at + 4 * b);
        const std::size_t rows = std::min<std::size_t>(bandRows, h - b * bandRows);
        // A block never packs larger than this, so a bigger size is a damaged file.
        const std::size_t bytes = rows * w * (blocks ? 1 : 4);
        if (size == 0 || size > static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(bytes))))
            return refuse("has an impossible band size");
        offsets_.push_back(end);
        sizes_.push_back(size);
        end += size;
    }
    // Unpack reads at the recorded offsets without checking them against the file's end; this test
    // is what keeps them inside it.
    if (end != size()) return refuse(end > size() ? "is cut short" : "has bytes after its last band");
    return true;
#else
    // This build reads the pages' pictures only.
    (void)kMagic;
    (void)kMaxSide;
    (void)kHeaderBytes;
    (void)kOpaqueFlag;
    (void)kBlueFirstFlag;
    (void)kBlocksFlag;
    problem = "cannot be read by this build";
    return false;
#endif
}

// The last band holds only the rows left over: of 10 rows in bands of 4, band 2 has 10 - 8 = 2.
// The band must exist, as the index is not checked here.
int PageFile::bandRowCount(int band) const {
    return std::min(bandRows_, shape_.height - band * bandRows_);
}

bool PageFile::Unpack(int band, std::uint8_t* out) const {
#if ZARVO_PAGE_FILES
    if (band < 0 || band >= bandCount()) return false;
    const int expected = static_cast<int>(bandBytes(band));
    // LZ4 returns the bytes it wrote, or a negative number for damaged input, and writes no more
    // than expected. A band that unpacks short therefore fails too.
    return LZ4_decompress_safe(data() + offsets_[band], reinterpret_cast<char*>(out),
                               static_cast<int>(sizes_[band]), expected) == expected;
#else
    (void)band;
    (void)out;
    return false;
#endif
}

// For a page of blocks, out needs 4 bytes a texel, four times what bandBytes gives; scratch holds
// the blocks and can be reused from band to band.
bool PageFile::UnpackTexels(int band, std::uint8_t* out, std::vector<std::uint8_t>& scratch) const {
    if (!shape_.blocks) return Unpack(band, out);
    // Tested before the resize, since bandBytes makes no sense for a band that does not exist.
    if (band < 0 || band >= bandCount()) return false;
    scratch.resize(bandBytes(band));
    if (!Unpack(band, scratch.data())) return false;
    DecodeBc3(scratch.data(), shape_.width / kBlockSide, bandRowCount(band) / kBlockSide, out,
              static_cast<std::size_t>(shape_.width) * 4);
    return true;
}

bool PageFile::UnpackAll(PremultipliedImage& out) const {
    out = {};
    // Filled apart and moved over at the end, so a damaged band leaves out empty, not partly
    // filled.
    PremultipliedImage page;
    static_cast<TextureShape&>(page) = shape_;
    // The copied shape may say blocks, but rgba receives decoded texels.
    page.blocks = false;
    page.order = order_;
    page.rgba.resize(static_cast<std::size_t>(shape_.width) * shape_.height * 4);
    std::vector<std::uint8_t> scratch;
    for (int b = 0; b < bandCount(); ++b)
        if (!UnpackTexels(b, page.rgba.data() + static_cast<std::size_t>(bandFirstRow(b)) * shape_.width * 4,
                          scratch))
            return false;
    out = std::move(page);
    return true;
}

PremultipliedImage PremultiplyPicture(const std::vector<std::uint8_t>& straightRgba, int width, int height) {
    PremultipliedImage p;
    p.width = width;
    p.height = height;
    // Premultiplying works in place, so it is done on a copy and the caller's picture stays
    // straight. The row cover is then found from the premultiplied bytes.
    p.rgba = straightRgba;
    p.opaque = PremultiplyImage(p.rgba);
    p.rows = ClassifyRows(p.rgba, width, height);
    return p;
}

}  // namespace platform
