#include "platform/gfx/page_file.h"

#include <cstring>
#include <fstream>

#if ZARVO_PAGE_FILES
#include <lz4.h>
#endif
#if ZARVO_PAGE_FILES && defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {

constexpr char kMagic[4] = {'Z', 'P', 'M', '2'};
constexpr int kMaxSide = 16384;  // texels; anything larger is not a page
constexpr std::size_t kHeaderBytes = 13;

std::uint32_t ReadU32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

#if ZARVO_PAGE_FILES && defined(__linux__)
constexpr std::uintptr_t kLargePage = 2u << 20;  // bytes of one huge page

// A page's texels fill megabytes of fresh memory: in huge pages the system sets it up with a
// fault per 2 MB instead of one per 4 KB, which took most of the time of unpacking a page.
void AskForLargePages(void* start, std::size_t bytes) {
    const auto from = (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kLargePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
#else
void AskForLargePages(void*, std::size_t) {}
#endif

}  // namespace

bool LoadPremultipliedPage(const std::string& path, PremultipliedImage& out) {
    out = {};
#if ZARVO_PAGE_FILES
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char header[kHeaderBytes];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, kMagic, 4) != 0)
        return false;
    const std::uint32_t w = ReadU32(header + 4), h = ReadU32(header + 8);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || header[12] > 1) return false;
    PremultipliedImage page;
    page.width = static_cast<int>(w);
    page.height = static_cast<int>(h);
    page.opaque = header[12] == 1;
    page.rows.resize(h);
    unsigned char packedSize[4];
    if (!in.read(reinterpret_cast<char*>(page.rows.data()), static_cast<std::streamsize>(h)) ||
        !in.read(reinterpret_cast<char*>(packedSize), sizeof packedSize))
        return false;
    for (RowCover c : page.rows)
        if (static_cast<int>(c) > static_cast<int>(RowCover::Opaque)) return false;
    const std::size_t texelBytes = static_cast<std::size_t>(w) * h * 4;
    const std::uint32_t packed = ReadU32(packedSize);
    // A block never packs larger than this, so a bigger size is a damaged file.
    if (packed == 0 || packed > static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(texelBytes))))
        return false;
    std::vector<char> block(packed);
    if (!in.read(block.data(), static_cast<std::streamsize>(packed)) ||
        in.peek() != std::char_traits<char>::eof())
        return false;
    page.rgba.reserve(texelBytes);
    AskForLargePages(page.rgba.data(), texelBytes);
    page.rgba.resize(texelBytes);
    const int unpacked = LZ4_decompress_safe(block.data(), reinterpret_cast<char*>(page.rgba.data()),
                                             static_cast<int>(packed), static_cast<int>(texelBytes));
    if (unpacked != static_cast<int>(texelBytes)) return false;
    out = std::move(page);
    return true;
#else
    // This build reads the pages' pictures only.
    (void)path;
    (void)kMagic;
    (void)kMaxSide;
    (void)kHeaderBytes;
    return false;
#endif
}

PremultipliedImage PremultiplyPicture(const std::vector<std::uint8_t>& straightRgba, int width, int height) {
    PremultipliedImage p;
    p.width = width;
    p.height = height;
    p.rgba = straightRgba;
    p.opaque = PremultiplyImage(p.rgba);
    p.rows = ClassifyRows(p.rgba, width, height);
    return p;
}

}  // namespace platform
