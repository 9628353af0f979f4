#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// An RGBA image, 8 bits a channel, rows from the top, straight (not premultiplied) alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    void Resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    }
    std::uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

/// One byte a texel, rows from the top: how much of each texel a glyph covers. Drawn as white at
/// that alpha (times the quad's colour), a quarter of the RGBA texels that would say the same.
struct CoverageImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;  // width * height bytes

    void Resize(int w, int h) {
        width = w;
        height = h;
        texels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    }
    std::uint8_t& At(int x, int y) { return texels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t At(int x, int y) const { return texels[static_cast<std::size_t>(y) * width + x]; }
};

/// Encodes an image as PNG and writes it to path. False (and a logged error) when it cannot.
bool SavePng(const Image& image, const std::string& path);
/// Decodes an image file (PNG or any format SDL_image reads) into RGBA. False when it cannot.
bool LoadImageFile(const std::string& path, Image& out);

/// A texture made by a renderer; 0 is "no texture" (draws the plain colour).
using TextureId = std::uint32_t;

/// A rectangle on the logical screen, pixels from the bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// Texture coordinates: (u0, v0) at the image's top-left, (u1, v1) at its bottom-right, 0..1.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

}  // namespace platform
