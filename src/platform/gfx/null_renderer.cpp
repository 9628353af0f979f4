#include "platform/gfx/null_renderer.h"

#include "platform/core/scene.h"

namespace platform {

void NullRenderer::Render(Scene& scene) {
    // Passes still run so widgets keep their layout and text state as with a real renderer.
    stats_ = {};
    inFrame_ = true;
    RunWorldPasses(scene);
    RunCanvasPasses(scene);
    inFrame_ = false;
}

TextureId NullRenderer::CreateTexture(const Image& image) {
    const TextureId id = nextTexture_++;
    bytes_[id] = image.rgba.size();
    return id;
}

void NullRenderer::UpdateTexture(TextureId texture, const Image& image) {
    auto it = bytes_.find(texture);
    if (it != bytes_.end()) it->second = image.rgba.size();
}

void NullRenderer::DestroyTexture(TextureId texture) {
    bytes_.erase(texture);
}

void NullRenderer::DrawQuad(TextureId, const ScreenRect&, const UvRect&, Color) {
    if (inFrame_) ++stats_.quads;
}

void NullRenderer::DrawQuad(TextureId, const Vec2[4], const UvRect&, Color) {
    if (inFrame_) ++stats_.quads;
}

void NullRenderer::DrawWorldQuad(TextureId, const Vec2[4], const UvRect&, Color, int, float, std::uint64_t) {
    if (inFrame_) ++stats_.quads;
}

std::size_t NullRenderer::textureBytes() const {
    std::size_t total = 0;
    for (const auto& [id, bytes] : bytes_) total += bytes;
    return total;
}

}  // namespace platform
