/*
 * Keeps a picture in memory that can be filled from the drawn screen and encoded as PNG.
 * ReadPixels captures through the renderer set by SetScreenSource, which all textures share and
 * which must be set first, and copies the part that fits. EncodeToPNG wraps the pixels in an SDL
 * surface and has SDL_image write into a byte vector through a hand-made stream.
 */
#include "platform/gfx/texture2d.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/log.h"

namespace platform {

namespace {

Renderer*& Source() {
    static Renderer* renderer = nullptr;
    return renderer;
}

// SDL_image writes a PNG through a stream; this one grows a byte vector.
struct GrowingBytes {
    std::vector<std::uint8_t> bytes;
};

// Returning the full count tells SDL that everything was written; a smaller number would count as
// an error.
size_t WriteBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* out = static_cast<GrowingBytes*>(stream->hidden.unknown.data1);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->bytes.insert(out->bytes.end(), p, p + size * count);
    return count;
}

Sint64 StreamSize(SDL_RWops* stream) {
    return static_cast<Sint64>(static_cast<GrowingBytes*>(stream->hidden.unknown.data1)->bytes.size());
}

// Only a question of where the stream stands is answered: it only ever grows at its end.
Sint64 SeekStream(SDL_RWops* stream, Sint64 offset, int whence) {
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return StreamSize(stream);
    return -1;
}

size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

// Frees only the stream object. The bytes belong to EncodeToPNG, which still needs them after the
// close.
int CloseStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

Texture2D::Texture2D(int width, int height) {
    // Negative sizes become 0, and the pixels start as transparent black.
    image_.Resize(std::max(0, width), std::max(0, height));
}

void Texture2D::SetScreenSource(Renderer* renderer) {
    Source() = renderer;
}

bool Texture2D::ReadPixels(ScreenRect source, int destX, int destY) {
    Renderer* renderer = Source();
    // The casts drop the fraction, so 10.9 reads from pixel 10.
    const int x = static_cast<int>(source.x), y = static_cast<int>(source.y);
    const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    Image block;
    if (!renderer || !renderer->drawsPixels() || !renderer->Capture(x, y, w, h, block)) {
        Log::ErrorOnce("Texture2D: there is no drawn screen to read");
        return false;
    }
    // Capture clips to the screen: find where the block it read starts on the screen.
    const int readX = std::max(0, x), readY = std::max(0, y);
    for (int row = 0; row < block.height; ++row) {
        // Rows counted from the bottom, on the screen and in the texture.
        const int screenRow = readY + row;
        // Whatever was clipped off below the screen shifts the rows up. With y = -5 and destY = 0,
        // the first row read is screen row 0 and lands in texture row 5.
        const int texRow = destY + (screenRow - y);
        if (texRow < 0 || texRow >= image_.height) continue;
        const int texX0 = destX + (readX - x);
        // Clips the columns to the texture: with texX0 = -3 the first 3 pixels of the block are
        // skipped, and the end is cut at the texture's width.
        const int from = std::max(0, -texX0);
        const int to = std::min(block.width, image_.width - texX0);
        if (to <= from) continue;
        // Both images store rows from the top while the rows here count from the bottom, so both
        // indices are turned round. In a texture 10 high, texRow 0 is stored row 9.
        std::memcpy(image_.Pixel(texX0 + from, image_.height - 1 - texRow),
                    block.Pixel(from, block.height - 1 - row), static_cast<std::size_t>(to - from) * 4);
    }
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    if (image_.width <= 0 || image_.height <= 0) {
        Log::Error("Texture2D: an empty texture has no PNG");
        return {};
    }
    // The surface borrows image_'s pixels without copying them, so image_ must not be resized
    // before the surface is freed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image_.rgba.data()), image_.width,
                                           image_.height, 32, image_.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* stream = SDL_AllocRW();
    if (!surface || !stream) {
        Log::Error(std::string("Texture2D: cannot encode PNG: ") + SDL_GetError());
        // Either one may have been made without the other, so each is freed on its own.
        if (surface) SDL_FreeSurface(surface);
        if (stream) SDL_FreeRW(stream);
        return {};
    }
    GrowingBytes out;
    stream->type = SDL_RWOPS_UNKNOWN;
    // The stream holds a bare pointer to out, which therefore has to live until the stream is
    // closed.
    stream->hidden.unknown.data1 = &out;
    stream->size = StreamSize;
    stream->seek = SeekStream;
    stream->read = ReadNothing;
    stream->write = WriteBytes;
    stream->close = CloseStream;
    // The last argument hands the stream to SDL_image, which closes it through CloseStream, so
    // only the surface is freed here.
    const bool ok = IMG_SavePNG_RW(surface, stream, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::Error(std::string("Texture2D: cannot encode PNG: ") + IMG_GetError());
        return {};
    }
    // A member of a local is not moved on return by itself; without the move the whole PNG would
    // be copied.
    return std::move(out.bytes);
}

}  // namespace platform
