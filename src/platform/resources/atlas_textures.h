#pragma once

#include <vector>

#include "platform/gfx/texture_source.h"

namespace platform {

/// The textures of the atlas pages, kept by the resources for each renderer that draws: a
/// page is decoded and uploaded the first time it is asked for (or preloaded), and let go when
/// the atlas is reloaded. Renderers that draw no pixels get no page textures. Main thread only.
class AtlasTextures final : public TextureSource {
public:
    /// The one cache.
    static AtlasTextures& Instance();
    /// Makes the cache the renderer's texture source.
    static void Attach(Renderer& renderer);

    TextureId PageTexture(Renderer& renderer, int page) override;
    void Forget(Renderer& renderer) override;

    /// Loads these pages on the renderer now, so the first frame that shows them does not.
    void Preload(Renderer& renderer, const std::vector<int>& pages);

private:
    struct PageSet {
        Renderer* renderer = nullptr;
        int generation = -1;  // Atlas::Generation() the textures were made for
        std::vector<TextureId> textures;
        std::vector<bool> failed;
    };
    PageSet& SetFor(Renderer& renderer);
    std::vector<PageSet> sets_;
};

}  // namespace platform
