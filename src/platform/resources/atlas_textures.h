#pragma once

#include <vector>

#include "platform/gfx/texture_source.h"

namespace platform {
struct PageHandlers;
}

namespace platform {

/// The textures of the atlas pages, kept by the resources for each renderer that draws: a
/// page is read (its page file a band of rows at a time, else its picture decoded) and
/// uploaded the first time it is asked for, and let go when the atlas is reloaded. When a
/// scene has been built, the pages it does not show are let go and the pages it may show
/// (ScenePages, and what its renderers show) are read on worker threads, in the texel order
/// the renderer takes, and uploaded band by band as they come, before its first frame.
/// Renderers that draw no pixels get no page textures. Main thread only.
class AtlasTextures final : public TextureSource {
public:
    /// The one cache.
    static AtlasTextures& Instance();
    /// Makes the cache the renderer's texture source.
    static void Attach(Renderer& renderer);

    TextureId PageTexture(Renderer& renderer, int page) override;
    void Forget(Renderer& renderer) override;

    /// Loads these pages on the renderer now (files read in parallel), so the first frame that
    /// shows them does not.
    void Preload(Renderer& renderer, const std::vector<int>& pages);
    /// Frees the renderer's textures of every page not in keep (ascending page numbers).
    void Release(Renderer& renderer, const std::vector<int>& keep);

private:
    struct PageSet {
        Renderer* renderer = nullptr;
        int generation = -1;  // Atlas::Generation() the textures were made for
        std::vector<TextureId> textures;
        std::vector<bool> failed;
    };
    PageSet& SetFor(Renderer& renderer);
    /// What is done, on the main thread, with a page's shape and bands as they are read.
    PageHandlers Handlers(Renderer& renderer, PageSet& set);
    std::vector<PageSet> sets_;
};

}  // namespace platform
