#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/renderer.h"

namespace platform {

/// An 8-bit RGBA picture kept by the game (no mipmaps), filled from the drawn screen and
/// encoded as PNG: how a screen hands a picture of itself to the share sheet.
class Texture2D {
public:
    /// width x height texels, transparent black. Sizes below 1 make an empty texture.
    Texture2D(int width, int height);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    /// Rows from the top, straight alpha.
    const Image& image() const { return image_; }

    /// Copies the block of the last drawn frame whose lower-left corner is (x, y), in logical
    /// screen pixels from the bottom-left, into the texture with that corner at texel
    /// (destX, destY), counted from the texture's bottom-left. What falls outside the screen
    /// or the texture is left as it was. False, with an error logged once, when no frame can be
    /// read (nothing draws pixels, or nothing has been drawn yet).
    bool ReadPixels(ScreenRect source, int destX, int destY);

    /// The texture as a PNG file's bytes; empty (and an error logged) when it cannot be encoded.
    std::vector<std::uint8_t> EncodeToPNG() const;

    /// The renderer whose frames ReadPixels reads; the engine sets it when it starts and
    /// clears it (nullptr) when it shuts down.
    static void SetScreenSource(Renderer* renderer);

private:
    Image image_;
};

}  // namespace platform
