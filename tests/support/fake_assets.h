#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace platform {
struct Image;
}

namespace testsupport {

/// One sprite of a fake atlas, in texels of its page.
struct FakeSprite {
    std::string name;
    int page = 0;
    int x = 0, y = 0, w = 10, h = 10;
    float pivotX = 0.5f, pivotY = 0.5f;
    float ppu = 100;  // texels per world unit
};

/// Writes a small asset folder of its own, as the game's asset folder is laid out: atlas pages
/// and their manifest, text resources, WAV clips, the labels' font. Removed when it goes.
class FakeAssets {
public:
    explicit FakeAssets(const std::string& label = "assets");

    const TempFolder& folder() const { return folder_; }
    std::string dir() const { return folder_.str(); }

    /// A page of the atlas, by its size only (the null renderer never reads pixels) or with its
    /// pixels written as PNG. Returns its index.
    int Page(int width, int height);
    int Page(const platform::Image& image);
    /// A page's own page file (PageFileBytes), named in the manifest beside its picture.
    FakeAssets& PageFile(int page, const std::vector<char>& bytes);
    FakeAssets& Sprite(const FakeSprite& sprite);
    /// Numbered images "<stem>_<first>" to "<stem>_<last>" under "Sprites/", of one size, on page 0.
    FakeAssets& SpriteSet(const std::string& stem, int first, int last);
    /// A text resource: <folder>/<name>.json.
    FakeAssets& Text(const std::string& name, const std::string& text);
    /// A sound clip: <folder>/audio/<name>.wav holding bytes (see WavBytes).
    FakeAssets& Clip(const std::string& name, const std::string& bytes);
    /// The bundled font, so labels can draw text.
    FakeAssets& Font();
    /// Writes the atlas manifest of every page and sprite so far (again after more are added);
    /// a page 0 of 64 x 64 texels is made when sprites name it and none was given.
    FakeAssets& WriteAtlas();

private:
    struct PageEntry {
        std::string file;
        int width, height;
        std::string pixels;
    };
    TempFolder folder_;
    std::vector<PageEntry> pages_;
    std::vector<FakeSprite> sprites_;
};

/// The bytes of a 16-bit PCM WAV file seconds long; an extra chunk before the data and a cut-off
/// end can be asked for, as other tools write them.
std::string WavBytes(float seconds, int rate = 22050, int channels = 1, const std::string& extraChunk = "",
                     std::size_t cutBytes = 0);

}  // namespace testsupport
