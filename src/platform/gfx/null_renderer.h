#pragma once

#include <map>

#include "platform/gfx/renderer.h"

namespace platform {

/// Draws nothing and reads nothing; collects the draw list as any renderer does (so widgets
/// keep their state and the drawing order can be checked) and counts its quads. Textures are
/// ids with a size and no pixels.
class NullRenderer : public Renderer {
public:
    /// collectDrawList false: collects and counts nothing (see Renderer::collectsDrawList).
    explicit NullRenderer(bool collectDrawList = true) : collectDrawList_(collectDrawList) {}

    void Present() override {}
    bool Capture(int, int, int, int, Image&) override { return false; }

    TextureId CreateTexture(const Image& image) override;
    TextureId BeginTexture(const TextureShape& shape) override;
    void UploadTextureRows(TextureId, int, int, const std::uint8_t*) override {}
    /// It keeps what it is given: a page of blocks counts a byte a texel.
    bool takesBlocks() const override { return true; }
    void UploadTextureBlocks(TextureId, int, int, const std::uint8_t*) override {}
    TexelOrder texelOrder() const override;
    void UpdateTexture(TextureId texture, const Image& image) override;
    TextureId CreateCoverageTexture(const CoverageImage& image) override;
    void UpdateTextureRect(TextureId, int, int, const CoverageImage&) override {}
    void DestroyTexture(TextureId texture) override;

    bool drawsPixels() const override { return false; }
    bool collectsDrawList() const override { return collectDrawList_; }
    std::size_t textureBytes() const override;

protected:
    void DrawFrame(const DrawList& list, const Camera* camera, Color clear) override;

private:
    std::map<TextureId, std::size_t> bytes_;
    TextureId nextTexture_ = 1;
    bool collectDrawList_;
};

}  // namespace platform
