#pragma once

#include "platform/gfx/texture.h"

namespace platform {

class Renderer;

/// Gives renderers the textures of the atlas pages. Kept outside the renderer (the resources
/// own the page cache), so a renderer only draws what it is handed.
class TextureSource {
public:
    virtual ~TextureSource() = default;
    /// The texture of an atlas page on this renderer, made on first use; 0 when the page cannot
    /// be loaded or the renderer draws no pixels.
    virtual TextureId PageTexture(Renderer& renderer, int page) = 0;
    /// The renderer is going away: forget its textures (they are freed with it).
    virtual void Forget(Renderer& renderer) = 0;
};

}  // namespace platform
