#include "platform/resources/atlas_textures.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/renderer.h"

namespace platform {

AtlasTextures& AtlasTextures::Instance() {
    static AtlasTextures cache;
    return cache;
}

void AtlasTextures::Attach(Renderer& renderer) {
    renderer.SetTextureSource(&Instance());
}

AtlasTextures::PageSet& AtlasTextures::SetFor(Renderer& renderer) {
    auto it =
        std::find_if(sets_.begin(), sets_.end(), [&](const PageSet& s) { return s.renderer == &renderer; });
    if (it == sets_.end()) {
        sets_.push_back({&renderer, Atlas::Generation(), {}, {}});
        return sets_.back();
    }
    if (it->generation != Atlas::Generation()) {
        // A reloaded atlas may have other pages under the same numbers.
        for (TextureId t : it->textures)
            if (t) renderer.DestroyTexture(t);
        it->textures.clear();
        it->failed.clear();
        it->generation = Atlas::Generation();
    }
    return *it;
}

TextureId AtlasTextures::PageTexture(Renderer& renderer, int page) {
    if (page < 0 || !renderer.drawsPixels()) return 0;
    PageSet& set = SetFor(renderer);
    if (page >= static_cast<int>(set.textures.size())) {
        set.textures.resize(page + 1, 0);
        set.failed.resize(page + 1, false);
    }
    if (set.textures[page] || set.failed[page]) return set.textures[page];
    const std::string path = Atlas::PagePath(page);
    Image image;
    if (path.empty() || !LoadImageFile(path, image)) {
        set.failed[page] = true;
        Log::ErrorOnce("cannot load atlas page " + std::to_string(page) + " (" + path + ")");
        return 0;
    }
    set.textures[page] = renderer.CreateTexture(image);
    return set.textures[page];
}

void AtlasTextures::Preload(Renderer& renderer, const std::vector<int>& pages) {
    for (int page : pages) PageTexture(renderer, page);
}

void AtlasTextures::Forget(Renderer& renderer) {
    std::erase_if(sets_, [&](const PageSet& s) { return s.renderer == &renderer; });
}

}  // namespace platform
