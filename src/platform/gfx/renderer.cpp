/*
 * Runs the part of a frame that does not depend on the backend. Render empties the draw list, lets
 * the passes fill it and hands it to the backend's DrawFrame. The quad methods append to that same
 * list, and two flags that Render raises around its passes decide whether a quad is accepted. Page
 * textures come through the texture source, with 0 standing for no texture.
 */
#include "platform/gfx/renderer.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/page_file.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_source.h"

namespace platform {

Renderer::~Renderer() {
    if (textureSource_) textureSource_->Forget(*this);
}

// Texel storage of 1024 x 1024 takes a page of 512 x 1024, while block storage of that size
// refuses it.
bool StorageFits(TextureExtent storage, TextureExtent need) {
    if (storage.blocks != need.blocks) return false;
    if (need.blocks) return storage.width == need.width && storage.height == need.height;
    return storage.width >= need.width && storage.height >= need.height;
}

bool StorageFits(TextureExtent storage, const TextureShape& shape) {
    return StorageFits(storage, TextureExtent{shape.width, shape.height, shape.blocks});
}

// This default never reuses storage: it frees the spare before making the new texture, so both
// need not be held at once. The spare's id is dead afterwards.
TextureId Renderer::BeginTextureIn(TextureId spare, const TextureShape& shape) {
    DestroyTexture(spare);
    return BeginTexture(shape);
}

TextureExtent Renderer::textureStorage(TextureId) const {
    return {};
}

void Renderer::Render(Scene& scene) {
    stats_ = {};
    BeginFrame();
    drawList_.Clear();
    // Leaving here skips the world passes, the sort and DrawFrame, so a pass that must run every
    // frame belongs among the canvas passes.
    if (!collectsDrawList()) {
        inCanvasPass_ = true;
        for (auto& p : canvasPasses_) p(*this, scene);
        inCanvasPass_ = false;
        return;
    }
    const Camera* camera = Camera::MainOf(scene);
    if (camera) drawList_.CollectRenderers(scene);
    // World passes run even without a camera, so world labels keep their text state.
    inWorldPass_ = true;
    for (auto& p : worldPasses_) p(*this, scene);
    inWorldPass_ = false;
    // The world part is sorted or dropped before the canvas passes run, as their quads are to stay
    // in call order on top of it.
    if (camera)
        drawList_.Sort();
    else
        drawList_.ClearWorld();
    inCanvasPass_ = true;
    for (auto& p : canvasPasses_) p(*this, scene);
    inCanvasPass_ = false;
    DrawFrame(drawList_, camera, camera ? camera->backgroundColor : scene.background);
}

TextureId Renderer::SpriteTexture(const Sprite& sprite) {
    return PageTexture(sprite.page);
}

TextureId Renderer::PageTexture(int page) {
    // A sprite without a page has page -1 and gets 0 here without the source being asked.
    return textureSource_ && page >= 0 ? textureSource_->PageTexture(*this, page) : 0;
}

void Renderer::DrawQuad(TextureId texture, const ScreenRect& r, const UvRect& uv, Color color) {
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    DrawQuad(texture, corners, uv, color);
}

void Renderer::DrawQuad(TextureId texture, const Vec2 corners[4], const UvRect& uv, Color color) {
    // Quads from outside Render would be wiped by the Clear at the next frame's start, so they are
    // refused and logged rather than lost silently.
    if (!inCanvasPass_) {
        Log::ErrorOnce("a screen quad was drawn outside a canvas pass");
        return;
    }
    drawList_.AddScreenQuad({texture, {corners[0], corners[1], corners[2], corners[3]}, uv, color});
}

void Renderer::DrawWorldQuad(TextureId texture, const Vec2 corners[4], const UvRect& uv, Color color,
                             int sortingOrder, float z, std::uint64_t order) {
    if (!inWorldPass_) {
        Log::ErrorOnce("a world quad was drawn outside a world pass");
        return;
    }
    drawList_.AddWorldQuad({texture, {corners[0], corners[1], corners[2], corners[3]}, uv, color},
                           sortingOrder, z, order);
}

}  // namespace platform
