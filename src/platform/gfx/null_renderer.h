#pragma once

#include <map>

#include "platform/gfx/renderer.h"

namespace platform {

/// Draws nothing and reads nothing; runs the world and canvas passes (so widgets keep their
/// state) and counts the quads they ask for. Textures are ids with a size and no pixels.
class NullRenderer : public Renderer {
public:
    void Render(Scene& scene) override;
    void Present() override {}
    bool Capture(int, int, int, int, Image&) override { return false; }

    TextureId CreateTexture(const Image& image) override;
    void UpdateTexture(TextureId texture, const Image& image) override;
    void DestroyTexture(TextureId texture) override;
    TextureId SpriteTexture(const Sprite&) override { return 0; }

    void DrawQuad(TextureId texture, const ScreenRect& rect, const UvRect& uv, Color color) override;
    void DrawQuad(TextureId texture, const Vec2 corners[4], const UvRect& uv, Color color) override;
    void DrawWorldQuad(TextureId texture, const Vec2 corners[4], const UvRect& uv, Color color,
                       int sortingOrder, float z, std::uint64_t order) override;

    bool drawsPixels() const override { return false; }
    std::size_t textureBytes() const override;

private:
    std::map<TextureId, std::size_t> bytes_;
    TextureId nextTexture_ = 1;
    bool inFrame_ = false;
};

}  // namespace platform
