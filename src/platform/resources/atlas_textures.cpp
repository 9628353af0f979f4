#include "platform/resources/atlas_textures.h"

#include <algorithm>
#include <string>
#include <thread>

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/page_file.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_rows.h"

namespace platform {

namespace {

// Worker threads that read a scene's pages at once.
constexpr unsigned kMaxReaders = 4;

// A page's texels: the premultiplied file when the generator wrote one, else the picture.
bool ReadPage(int page, PremultipliedImage& out) {
    const std::string fast = Atlas::PixelsPath(page);
    if (fast.empty() || !LoadPremultipliedPage(fast, out)) {
        Image image;
        const std::string path = Atlas::PagePath(page);
        if (path.empty() || !LoadImageFile(path, image)) return false;
        out = PremultiplyPicture(image.rgba, image.width, image.height);
    }
    // Where a backdrop's half-covered rows are clear or opaque across, they cost less to draw.
    out.tiles = ClassifyTiles(out.rgba, out.width, out.height);
    return true;
}

}  // namespace

AtlasTextures& AtlasTextures::Instance() {
    static AtlasTextures cache;
    return cache;
}

void AtlasTextures::Attach(Renderer& renderer) {
    renderer.SetTextureSource(&Instance());
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    // The pages a scene shows come in during its load, not on its first frames.
    Lifecycle::OnSceneLoaded([](Scene& scene) {
        AtlasTextures& cache = Instance();
        std::vector<Renderer*> renderers;
        for (const PageSet& s : cache.sets_) renderers.push_back(s.renderer);
        if (renderers.empty()) return;
        const std::vector<int> pages = DrawList::PagesIn(scene);
        for (Renderer* r : renderers) cache.Preload(*r, pages);
    });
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

void AtlasTextures::Upload(Renderer& renderer, PageSet& set, int page, const PremultipliedImage* image) {
    if (page >= static_cast<int>(set.textures.size())) {
        set.textures.resize(page + 1, 0);
        set.failed.resize(page + 1, false);
    }
    if (!image) {
        set.failed[page] = true;
        Log::ErrorOnce("cannot load atlas page " + std::to_string(page) + " (" + Atlas::PagePath(page) + ")");
        return;
    }
    // The sprites' rectangles are measured on the page the manifest describes; a picture of
    // another size would show the wrong parts of it.
    const AtlasPage& listed = Atlas::Pages()[static_cast<std::size_t>(page)];
    if (image->width != listed.width || image->height != listed.height) {
        set.failed[page] = true;
        Log::ErrorOnce("atlas page " + std::to_string(page) + " (" + Atlas::PagePath(page) + ") is " +
                       std::to_string(image->width) + "x" + std::to_string(image->height) +
                       " pixels, but the manifest says " + std::to_string(listed.width) + "x" +
                       std::to_string(listed.height) + "; its sprites are not drawn");
        return;
    }
    set.textures[page] = renderer.CreatePremultipliedTexture(*image);
}

TextureId AtlasTextures::PageTexture(Renderer& renderer, int page) {
    if (page < 0 || !renderer.drawsPixels()) return 0;
    PageSet& set = SetFor(renderer);
    if (page < static_cast<int>(set.textures.size()) && (set.textures[page] || set.failed[page]))
        return set.textures[page];
    PremultipliedImage image;
    const bool ok = ReadPage(page, image);
    Upload(renderer, set, page, ok ? &image : nullptr);
    return set.textures[page];
}

void AtlasTextures::Preload(Renderer& renderer, const std::vector<int>& pages) {
    if (!renderer.drawsPixels()) return;
    PageSet& set = SetFor(renderer);
    std::vector<int> wanted;
    for (int page : pages)
        if (page >= 0 &&
            (page >= static_cast<int>(set.textures.size()) || (!set.textures[page] && !set.failed[page])))
            wanted.push_back(page);
    if (wanted.empty()) return;
    // Files are read and decoded off the main thread; GL uploads stay on it.
    std::vector<PremultipliedImage> images(wanted.size());
    std::vector<char> ok(wanted.size(), 0);
    const unsigned readers = std::min<unsigned>(kMaxReaders, static_cast<unsigned>(wanted.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < readers; ++t)
        pool.emplace_back([&, t] {
            for (std::size_t i = t; i < wanted.size(); i += readers)
                ok[i] = ReadPage(wanted[i], images[i]) ? 1 : 0;
        });
    for (auto& th : pool) th.join();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        Upload(renderer, set, wanted[i], ok[i] ? &images[i] : nullptr);
        images[i] = {};  // the GPU holds it now
    }
}

void AtlasTextures::Forget(Renderer& renderer) {
    std::erase_if(sets_, [&](const PageSet& s) { return s.renderer == &renderer; });
}

}  // namespace platform
