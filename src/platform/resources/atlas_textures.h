#pragma once

#include <memory>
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
    /// Installs the scene-load hooks that learn and bring in each scene's pages (Attach does
    /// too); a scene built before it is not known.
    static void Install();
    /// A renderer that draws is coming: the pages of a scene built before it attaches are read
    /// on workers meanwhile, whole (none can go to the GPU yet). Attach uploads those the first
    /// frame draws; the rest come in through FinishReadAhead, or PageTexture when drawn sooner.
    static void AwaitRenderer();
    /// Makes the cache the renderer's texture source, uploading the awaited pages that the
    /// scene's first frame draws (what its renderers show as it is built). The workers then make
    /// the rest ready as the renderer takes them (pages of blocks decoded where it takes texels).
    static void Attach(Renderer& renderer);
    /// Uploads the rest of the pages awaited for the renderer (those the first frame did not
    /// draw), so that the first frame is drawn before them: called before the second frame.
    /// A page drawn earlier is uploaded as it is drawn. Does nothing once they are in.
    static void FinishReadAhead(Renderer& renderer);
    /// Lets the pages read ahead go and stops the workers reading them: for a renderer that
    /// will not come, or one going away before its second frame.
    void DropReadAhead();
    /// Whether workers still hold (or read) pages for a renderer.
    bool readingAhead() const;

    TextureId PageTexture(Renderer& renderer, int page) override;
    void Forget(Renderer& renderer) override;

    /// Loads these pages on the renderer now (files read in parallel), so the first frame that
    /// shows them does not.
    void Preload(Renderer& renderer, const std::vector<int>& pages);
    /// A new screen's pages (ascending): the textures of other pages are let go and these
    /// loaded as Preload does, each in the storage of a page let go where one is large enough
    /// and the waste keeps the renderer's texture bytes within the old screen's or the new
    /// screen's own, or the storage is at most twice the page (so no page loaded has new memory
    /// to fill in, and a screen gone back to finds its pages' storage where the screen between
    /// took it). What is not reused is freed before any page is read.
    void Show(Renderer& renderer, const std::vector<int>& pages);

private:
    // What a page's texture storage still holds of the page it showed before, from a row down
    // (what the page now in it wrote lies above).
    struct Underneath {
        int page = -1;
        int fromRow = 0;
    };
    struct PageSet {
        Renderer* renderer = nullptr;
        int generation = -1;  // Atlas::Generation() the textures were made for
        std::vector<TextureId> textures;
        std::vector<bool> failed;
        std::vector<bool> blocks;            // by page: its texture holds BC3 blocks
        std::vector<TextureId> spares;       // by page: the storage its next texture takes
        std::vector<Underneath> underneath;  // by page
    };
    PageSet& SetFor(Renderer& renderer);
    /// What is done, on the main thread, with a page's shape and bands as they are read.
    PageHandlers Handlers(Renderer& renderer, PageSet& set);
    struct ReadAhead;
    void StartReadAhead(const std::vector<int>& pages, const std::vector<int>& drawn);
    /// Of pages, those the set has not loaded nor failed to.
    static std::vector<int> Unloaded(const PageSet& set, const std::vector<int>& pages);
    /// Reads the wanted pages, each only as far as its rows (in order) say.
    void Load(Renderer& renderer, PageSet& set, const std::vector<int>& wanted, const std::vector<int>& rows);
    /// The page from the workers onto the renderer, waiting for it; false when it is not read ahead.
    bool UploadReadAhead(Renderer& renderer, int page);
    void UploadReadAhead(Renderer& renderer, const std::vector<int>& pages);
    std::vector<PageSet> sets_;
    bool awaitingRenderer_ = false;
    std::vector<int> awaitedPages_;   // of the scene built while awaiting
    std::vector<int> drawnFirst_;     // of those, what its renderers show as it is built
    std::vector<int> deferredPages_;  // awaited, not drawn first: in before the second frame
    std::shared_ptr<ReadAhead> readAhead_;
    Renderer* aheadFor_ = nullptr;  // the renderer the deferred pages are for
};

}  // namespace platform
