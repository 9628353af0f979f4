/*
 * Keeps counts instead of pixels: each texture made takes the next id and an entry with its size
 * in bytes, and a frame only sets the quad count from the list's world and screen parts. Updating
 * and destroying work on the same entries, so the byte total follows the textures still held.
 */
#include "platform/gfx/null_renderer.h"

#include "platform/gfx/page_file.h"

namespace platform {

void NullRenderer::DrawFrame(const DrawList& list, const Camera*, Color) {
    stats_.quads = static_cast<int>(list.world().size() + list.screen().size());
}

TextureId NullRenderer::CreateTexture(const Image& image) {
    const TextureId id = nextTexture_++;
    bytes_[id] = image.rgba.size();
    return id;
}

TextureId NullRenderer::CreateCoverageTexture(const CoverageImage& image) {
    const TextureId id = nextTexture_++;
    bytes_[id] = image.texels.size();
    return id;
}

TextureId NullRenderer::BeginTexture(const TextureShape& shape) {
    const TextureId id = nextTexture_++;
    bytes_[id] = TexelBytes(shape, shape.height);
    return id;
}

TexelOrder NullRenderer::texelOrder() const {
    return TexelOrder::RedFirst;
}

void NullRenderer::UpdateTexture(TextureId texture, const Image& image) {
    // Looked up rather than indexed, so an update for a destroyed id does not add it back.
    auto it = bytes_.find(texture);
    if (it != bytes_.end()) it->second = image.rgba.size();
}

void NullRenderer::DestroyTexture(TextureId texture) {
    bytes_.erase(texture);
}

std::size_t NullRenderer::textureBytes() const {
    std::size_t total = 0;
    for (const auto& [id, bytes] : bytes_) total += bytes;
    return total;
}

}  // namespace platform
