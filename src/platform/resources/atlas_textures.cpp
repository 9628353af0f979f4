#include "platform/resources/atlas_textures.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/page_file.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_rows.h"
#include "platform/resources/scene_pages.h"

namespace platform {

namespace {

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
// Worker threads that read a scene's pages at once.
constexpr unsigned kMaxReaders = 2;
// Pages read but not yet uploaded, at most: the load's memory stays a few pages above what the
// GPU holds.
constexpr std::size_t kMaxPagesInHand = 3;
#endif
#if defined(__GLIBC__)
// Blocks at least this large are mapped and unmapped on their own (bytes).
constexpr int kOwnMappingBytes = 1 << 20;
#endif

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
    if (renderer.drawsPixels()) Instance().SetFor(renderer);
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
#if defined(__GLIBC__)
    // A page's texels are freed once the GPU holds them. By default the allocator would keep
    // such large blocks for reuse after the first is freed, so every page read stayed in memory.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    Lifecycle::OnSceneUnloaded([](Scene&) { ScenePages::BeginLoad(); });
    // The pages a scene may show come in during its load, not on its frames, and the pages it
    // does not show are let go first.
    Lifecycle::OnSceneLoaded([](Scene& scene) {
        std::vector<int> pages = ScenePages::FinishLoad(scene.name());
        for (int page : DrawList::PagesIn(scene)) pages.push_back(page);
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        AtlasTextures& cache = Instance();
        std::vector<Renderer*> renderers;
        for (const PageSet& s : cache.sets_) renderers.push_back(s.renderer);
        for (Renderer* r : renderers) {
            cache.Release(*r, pages);
            cache.Preload(*r, pages);
        }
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
    // Drawn before its scene's load brought it in: the next load of the scene will.
    ScenePages::NoteLatePage(page);
    PremultipliedImage image;
    const bool ok = ReadPage(page, image);
    Upload(renderer, set, page, ok ? &image : nullptr);
    return set.textures[page];
}

void AtlasTextures::Preload(Renderer& renderer, const std::vector<int>& pages) {
    if (!renderer.drawsPixels()) return;
    PageSet& set = SetFor(renderer);
    const int listed = static_cast<int>(Atlas::Pages().size());
    std::vector<int> wanted;
    for (int page : pages)
        if (page >= 0 && page < listed &&
            (page >= static_cast<int>(set.textures.size()) || (!set.textures[page] && !set.failed[page])))
            wanted.push_back(page);
    if (wanted.empty()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser page without threads reads and uploads them in turn.
    for (int page : wanted) {
        PremultipliedImage image;
        const bool ok = ReadPage(page, image);
        Upload(renderer, set, page, ok ? &image : nullptr);
    }
#else
    // Files are read and decoded on workers; each page is uploaded (GL stays on this thread) as
    // soon as it is read, and its texels freed at once.
    struct Read {
        int page;
        bool ok;
        PremultipliedImage image;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Read> ready;
    std::size_t next = 0;    // the next of wanted to read
    std::size_t inHand = 0;  // taken by a reader and not yet uploaded
    auto reader = [&] {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] { return next >= wanted.size() || inHand < kMaxPagesInHand; });
            if (next >= wanted.size()) return;
            const int page = wanted[next++];
            ++inHand;
            lock.unlock();
            Read read{page, false, {}};
            read.ok = ReadPage(page, read.image);
            lock.lock();
            ready.push_back(std::move(read));
            changed.notify_all();
        }
    };
    const unsigned readers = std::min<unsigned>(kMaxReaders, static_cast<unsigned>(wanted.size()));
    std::vector<std::thread> pool;
    try {
        for (unsigned t = 0; t < readers; ++t) pool.emplace_back(reader);
    } catch (const std::system_error&) {
        // No worker can start (the browser build has no threads): the pages are read here.
        if (pool.empty()) {
            for (int page : wanted) {
                PremultipliedImage image;
                const bool ok = ReadPage(page, image);
                Upload(renderer, set, page, ok ? &image : nullptr);
            }
            return;
        }
    }
    for (std::size_t done = 0; done < wanted.size(); ++done) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !ready.empty(); });
        Read read = std::move(ready.front());
        ready.pop_front();
        lock.unlock();
        Upload(renderer, set, read.page, read.ok ? &read.image : nullptr);
        read.image = {};  // the GPU holds it now
        lock.lock();
        --inHand;
        changed.notify_all();
    }
    for (auto& th : pool) th.join();
#endif
}

void AtlasTextures::Release(Renderer& renderer, const std::vector<int>& keep) {
    if (!renderer.drawsPixels()) return;
    PageSet& set = SetFor(renderer);
    for (std::size_t page = 0; page < set.textures.size(); ++page) {
        if (!set.textures[page] || std::binary_search(keep.begin(), keep.end(), static_cast<int>(page)))
            continue;
        renderer.DestroyTexture(set.textures[page]);
        set.textures[page] = 0;
    }
}

void AtlasTextures::Forget(Renderer& renderer) {
    std::erase_if(sets_, [&](const PageSet& s) { return s.renderer == &renderer; });
}

}  // namespace platform
