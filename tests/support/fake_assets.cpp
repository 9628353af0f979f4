/*
 * Builds an asset folder on disk for tests. Pages and sprites are gathered in memory and reach the
 * manifest only through WriteAtlas, so that call comes after the ones that add them; texts, clips,
 * the font and page pixels are written at once. Page returns the index by which PageFile finds its
 * entry. WavBytes touches no folder: it returns the bytes of a sound file, which can be handed to
 * Clip.
 */
#include "support/fake_assets.h"

#include <cstdint>
#include <filesystem>
#include <sstream>

#include "platform/gfx/renderer.h"

namespace testsupport {
namespace {

constexpr int kDefaultPageSize = 64;  // texels

// Lowest byte first, as RIFF files store numbers: 16 becomes 10 00 00 00 in hex.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}

}  // namespace

FakeAssets::FakeAssets(const std::string& label) : folder_(label) {
    std::filesystem::create_directories(folder_ / "atlas");
}

// Records the page without writing a picture. The index is its place in the list, so the first
// page is 0 and named page0.png.
int FakeAssets::Page(int width, int height) {
    pages_.push_back({"page" + std::to_string(pages_.size()) + ".png", width, height, ""});
    return static_cast<int>(pages_.size()) - 1;
}

int FakeAssets::Page(const platform::Image& image) {
    const int index = Page(image.width, image.height);
    platform::SavePng(image, (folder_ / "atlas" / pages_.back().file).string());
    return index;
}

// The page must have been added before: at() throws for an unknown index.
FakeAssets& FakeAssets::PageFile(int page, const std::vector<char>& bytes) {
    PageEntry& entry = pages_.at(static_cast<std::size_t>(page));
    entry.pixels = "page" + std::to_string(page) + ".pma";
    folder_.Write("atlas/" + entry.pixels, std::string(bytes.begin(), bytes.end()));
    return *this;
}

FakeAssets& FakeAssets::Sprite(const FakeSprite& sprite) {
    sprites_.push_back(sprite);
    return *this;
}

// Both ends count: stem "coin" with 1 to 3 adds Sprites/coin_1, coin_2 and coin_3; first above
// last adds none.
FakeAssets& FakeAssets::SpriteSet(const std::string& stem, int first, int last) {
    for (int n = first; n <= last; ++n) Sprite({.name = "Sprites/" + stem + "_" + std::to_string(n)});
    return *this;
}

FakeAssets& FakeAssets::Text(const std::string& name, const std::string& text) {
    folder_.Write(name + ".json", text);
    return *this;
}

FakeAssets& FakeAssets::Clip(const std::string& name, const std::string& bytes) {
    folder_.Write("audio/" + name + ".wav", bytes);
    return *this;
}

FakeAssets& FakeAssets::Font() {
    std::filesystem::create_directories(folder_ / "fonts");
    // Overwriting lets a second call pass where copy_file would otherwise throw.
    std::filesystem::copy_file(ZARVO_ASSET_DIR "/fonts/DejaVuSans-Bold.ttf",
                               folder_ / "fonts" / "DejaVuSans-Bold.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    return *this;
}

FakeAssets& FakeAssets::WriteAtlas() {
    // Sprites without any page get a 64 x 64 one, so that the manifest has a page 0.
    if (pages_.empty() && !sprites_.empty()) Page(kDefaultPageSize, kDefaultPageSize);
    std::ostringstream out;
    out << R"({"pages":[)";
    // The pixels member appears only for pages given a PageFile; its text closes the file name's
    // quote and leaves its own open for the width part to close.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        out << (i ? "," : "") << R"({"file":")" << pages_[i].file
            << (pages_[i].pixels.empty() ? "" : R"(","pixels":")" + pages_[i].pixels) << R"(","width":)"
            << pages_[i].width << R"(,"height":)" << pages_[i].height << "}";
    out << R"(],"sprites":[)";
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        const FakeSprite& s = sprites_[i];
        out << (i ? "," : "") << R"({"name":")" << s.name << R"(","page":)" << s.page << R"(,"x":)" << s.x
            << R"(,"y":)" << s.y << R"(,"w":)" << s.w << R"(,"h":)" << s.h << R"(,"pivotX":)" << s.pivotX
            << R"(,"pivotY":)" << s.pivotY << R"(,"ppu":)" << s.ppu << "}";
    }
    out << "]}";
    folder_.Write("atlas/manifest.json", out.str());
    return *this;
}

std::string WavBytes(float seconds, int rate, int channels, const std::string& extraChunk,
                     std::size_t cutBytes) {
    const int blockAlign = channels * 2;
    // The cast drops a partial frame before multiplying, so the data holds whole frames: 0.5 s at
    // 44100 Hz in stereo is 22050 frames of 4 bytes, 88200 in all.
    const auto dataBytes = static_cast<std::uint32_t>(seconds * rate) * blockAlign;
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, 1);
    Put16(body, static_cast<std::uint16_t>(channels));
    Put32(body, rate);
    Put32(body, rate * blockAlign);
    Put16(body, static_cast<std::uint16_t>(blockAlign));
    Put16(body, 16);
    if (!extraChunk.empty()) {
        body += "LIST";
        Put32(body, static_cast<std::uint32_t>(extraChunk.size()));
        body += extraChunk;
        // RIFF chunks start on even offsets; the pad byte is not counted in the chunk's size.
        if (extraChunk.size() % 2) body += '\0';
    }
    body += "data";
    // The header states the full length even when cutBytes shortens the samples, which gives a
    // truncated file. cutBytes must not exceed dataBytes, or the unsigned subtraction wraps.
    Put32(body, dataBytes);
    body += std::string(dataBytes - cutBytes, '\0');
    std::string file = "RIFF";
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

}  // namespace testsupport
