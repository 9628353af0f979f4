#include "platform/resources/atlas_textures.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/bc3_blocks.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/page_file.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_rows.h"
#include "platform/resources/scene_pages.h"

// The browser build without threads reads its pages on the main thread, one after another.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define ZARVO_PAGE_READERS 1
#else
#define ZARVO_PAGE_READERS 0
#endif

namespace platform {

namespace {

#if ZARVO_PAGE_READERS
// Worker threads that read a scene's pages at once.
constexpr unsigned kMaxReaders = 2;
// Worker threads that read the first scene's pages while the window and GL come up: starting GL
// keeps a core of its own.
constexpr unsigned kReadAheadReaders = 1;
// Bands of rows unpacked and not yet uploaded, at most: what a load holds beyond what the GPU
// does is a few bands and the packed files being read.
constexpr std::size_t kBandsInHand = 4;
#endif
#if defined(__GLIBC__)
// Blocks at least this large are mapped and unmapped on their own (bytes).
constexpr int kOwnMappingBytes = 1 << 20;
#endif
// Rows a band of a page read from its picture.
constexpr int kPictureBandRows = 64;

}  // namespace

// How a renderer takes a page's texels: their byte order, and whether pages of blocks stay
// blocks (else they are decoded as they are read).
struct PageForm {
    TexelOrder order = TexelOrder::BlueFirst;
    bool blocks = false;
};

// What the loader does with what is read, on the main thread.
struct PageHandlers {
    std::function<void(int page, const TextureShape* shape, const std::vector<std::string>& problems)> opened;
    std::function<void(int page, int firstRow, int rows, const std::uint8_t* texels)> band;
};

namespace {

// Where a page's texels go as they are read: its shape first, then its bands of rows in any
// order, each in a buffer the sink lends.
class PageSink {
public:
    virtual ~PageSink() = default;
    /// The page can be read with this shape (a second call for the same page starts it again),
    /// or, shape null, it cannot; problems are for the log.
    virtual void Opened(int page, const TextureShape* shape, std::vector<std::string> problems) = 0;
    virtual std::vector<std::uint8_t>& TakeBuffer() = 0;
    virtual void GiveBack(std::vector<std::uint8_t>& buffer) = 0;
    /// Rows [firstRow, firstRow + rows) of the page are in buffer, which goes back to the sink.
    virtual void Band(int page, int firstRow, int rows, std::vector<std::uint8_t>& buffer) = 0;
};

PageForm FormFor(const Renderer& renderer) {
    return {renderer.texelOrder(), renderer.takesBlocks()};
}

// Sends the page's picture, decoded and premultiplied, in bands.
bool SendPicture(int page, TexelOrder order, PageSink& sink, std::vector<std::string>& problems) {
    Image image;
    const std::string path = Atlas::PagePath(page);
    if (path.empty() || !LoadImageFile(path, image)) return false;
    PremultipliedImage picture = PremultiplyPicture(image.rgba, image.width, image.height);
    image = {};
    // Where a backdrop's half-covered rows are clear or opaque across, they cost less to draw.
    picture.tiles = ClassifyTiles(picture.rgba, picture.width, picture.height);
    sink.Opened(page, &picture, std::move(problems));
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; y += kPictureBandRows) {
        const int rows = std::min(kPictureBandRows, picture.height - y);
        std::vector<std::uint8_t>& band = sink.TakeBuffer();
        const std::uint8_t* from = picture.rgba.data() + y * rowBytes;
        band.assign(from, from + rows * rowBytes);
        if (order != picture.order) SwapRedBlue(band.data(), band.size() / 4);
        sink.Band(page, y, rows, band);
    }
    return true;
}

// Sends the page file's bands, blocks decoded to texels where the form wants texels; false,
// with the reason in problems, at a damaged band.
bool SendFile(int page, const PageFile& file, const PageForm& form, int rows, PageSink& sink,
              std::vector<std::string>& problems, const std::string& name) {
    const bool decode = file.shape().blocks && !form.blocks;
    if (decode) {
        TextureShape texels = file.shape();
        texels.blocks = false;
        sink.Opened(page, &texels, {});
    } else {
        sink.Opened(page, &file.shape(), {});
    }
    std::vector<std::uint8_t> scratch;
    for (int b = 0; b < file.bandCount() && file.bandFirstRow(b) < rows; ++b) {
        std::vector<std::uint8_t>& band = sink.TakeBuffer();
        band.resize(decode ? static_cast<std::size_t>(file.bandRowCount(b)) * file.shape().width * 4
                           : file.bandBytes(b));
        if (!(decode ? file.UnpackTexels(b, band.data(), scratch) : file.Unpack(b, band.data()))) {
            sink.GiveBack(band);
            problems.push_back(name + "has a damaged band; its picture is read instead");
            return false;
        }
        if ((decode || !file.shape().blocks) && form.order != file.order())
            SwapRedBlue(band.data(), band.size() / 4);
        sink.Band(page, file.bandFirstRow(b), file.bandRowCount(b), band);
    }
    return true;
}

// A page's texels: its page file when the generator wrote one, a band at a time (only the bands
// of its first rows when the texture holds the rest already), else its picture. Any thread.
void ReadPage(int page, const PageForm& form, PageSink& sink, int rows = std::numeric_limits<int>::max()) {
    std::vector<std::string> problems;
    const std::string fast = Atlas::PixelsPath(page);
    if (!fast.empty()) {
        const std::string name = "atlas page " + std::to_string(page) + ": " + fast + " ";
        PageFile file;
        std::string problem;
        if (!file.Read(fast, problem))
            problems.push_back(name + problem + "; its picture is read instead");
        else if (SendFile(page, file, form, rows, sink, problems, name))
            return;
    }
    if (!SendPicture(page, form.order, sink, problems)) sink.Opened(page, nullptr, std::move(problems));
}

// Hands each page read on this thread straight to the loader.
class DirectSink final : public PageSink {
public:
    explicit DirectSink(PageHandlers handlers) : handlers_(std::move(handlers)) {}
    void Opened(int page, const TextureShape* shape, std::vector<std::string> problems) override {
        handlers_.opened(page, shape, problems);
    }
    std::vector<std::uint8_t>& TakeBuffer() override { return buffer_; }
    void GiveBack(std::vector<std::uint8_t>&) override {}
    void Band(int page, int firstRow, int rows, std::vector<std::uint8_t>& buffer) override {
        handlers_.band(page, firstRow, rows, buffer.data());
    }

private:
    PageHandlers handlers_;
    std::vector<std::uint8_t> buffer_;
};

#if ZARVO_PAGE_READERS
// Pages read on workers: what they read is handed over on the main thread (GL stays there) in
// the order it was read, and each band's buffer goes back to be filled again.
class QueuedSink final : public PageSink {
public:
    QueuedSink(std::size_t bands, std::size_t bandBytes) : buffers_(bands) {
        // Reserved here, not on the workers, so the memory comes back from this thread's heap.
        for (auto& b : buffers_) {
            b.reserve(bandBytes);
            free_.push_back(&b);
        }
    }
    void Opened(int page, const TextureShape* shape, std::vector<std::string> problems) override {
        Event e;
        e.kind = Event::Kind::Open;
        e.page = page;
        if (shape) e.shape = *shape;
        e.problems = std::move(problems);
        Push(std::move(e));
    }
    std::vector<std::uint8_t>& TakeBuffer() override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !free_.empty(); });
        std::vector<std::uint8_t>* b = free_.back();
        free_.pop_back();
        return *b;
    }
    void GiveBack(std::vector<std::uint8_t>& buffer) override {
        const std::lock_guard lock(mutex_);
        free_.push_back(&buffer);
        changed_.notify_all();
    }
    void Band(int page, int firstRow, int rows, std::vector<std::uint8_t>& buffer) override {
        Event e;
        e.kind = Event::Kind::Band;
        e.page = page;
        e.firstRow = firstRow;
        e.rows = rows;
        e.buffer = &buffer;
        Push(std::move(e));
    }
    /// A reader has no more pages to read.
    void Done() {
        Event e;
        e.kind = Event::Kind::Done;
        Push(std::move(e));
    }
    /// Hands what is read to the handlers until each of readers has said Done.
    void HandOver(const PageHandlers& handlers, std::size_t readers) {
        for (std::size_t done = 0; done < readers;) {
            Event e;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return !events_.empty(); });
                e = std::move(events_.front());
                events_.pop_front();
            }
            switch (e.kind) {
                case Event::Kind::Open:
                    handlers.opened(e.page, e.shape ? &*e.shape : nullptr, e.problems);
                    break;
                case Event::Kind::Band:
                    handlers.band(e.page, e.firstRow, e.rows, e.buffer->data());
                    GiveBack(*e.buffer);
                    break;
                case Event::Kind::Done:
                    ++done;
                    break;
            }
        }
    }

private:
    struct Event {
        enum class Kind { Open, Band, Done } kind = Kind::Done;
        int page = -1;
        std::optional<TextureShape> shape;
        std::vector<std::string> problems;
        int firstRow = 0, rows = 0;
        std::vector<std::uint8_t>* buffer = nullptr;
    };
    void Push(Event e) {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(e));
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Event> events_;
    std::vector<std::vector<std::uint8_t>> buffers_;
    std::vector<std::vector<std::uint8_t>*> free_;
};

// Reads the pages on workers while this thread uploads what they have read.
void ReadInParallel(const std::vector<int>& wanted, const std::vector<int>& rows, const PageForm& form,
                    const PageHandlers& handlers) {
    int widest = 0;
    for (int page : wanted) widest = std::max(widest, Atlas::Pages()[static_cast<std::size_t>(page)].width);
    QueuedSink sink(kBandsInHand, static_cast<std::size_t>(widest) * kPictureBandRows * 4);
    std::atomic<std::size_t> next{0};
    auto reader = [&] {
        for (std::size_t i = next++; i < wanted.size(); i = next++) ReadPage(wanted[i], form, sink, rows[i]);
        sink.Done();
    };
    const unsigned readers = std::min<unsigned>(kMaxReaders, static_cast<unsigned>(wanted.size()));
    std::vector<std::thread> pool;
    try {
        for (unsigned t = 0; t < readers; ++t) pool.emplace_back(reader);
    } catch (const std::system_error&) {
        // No worker can start (a browser build without threads): the pages are read here.
        if (pool.empty()) {
            DirectSink direct(handlers);
            for (std::size_t i = 0; i < wanted.size(); ++i) ReadPage(wanted[i], form, direct, rows[i]);
            return;
        }
    }
    sink.HandOver(handlers, pool.size());
    for (auto& th : pool) th.join();
}
#endif

}  // namespace

AtlasTextures& AtlasTextures::Instance() {
    static AtlasTextures cache;
    return cache;
}

#if ZARVO_PAGE_READERS
// Pages read whole on workers for a renderer still to come, in the order the files hold, blocks
// kept as blocks until the renderer is known. Once it has attached, what the workers still read,
// or hold, is made ready in the form it takes, so a renderer that wants texels does not decode
// pages of blocks on its frames.
struct AtlasTextures::ReadAhead {
    struct Page {
        std::optional<PremultipliedImage> image;  // none where it cannot be read
        std::vector<std::string> problems;
    };
    // Collects one page's bands into its whole image.
    class WholeSink final : public PageSink {
    public:
        WholeSink(Page& page, TexelOrder order) : page_(page), order_(order) {}
        void Opened(int, const TextureShape* shape, std::vector<std::string> problems) override {
            page_.problems = std::move(problems);
            page_.image.reset();
            if (!shape) return;
            page_.image.emplace();
            static_cast<TextureShape&>(*page_.image) = *shape;
            page_.image->order = shape->blocks ? TexelOrder::RedFirst : order_;
            page_.image->rgba.resize(TexelBytes(*shape, shape->height));
        }
        std::vector<std::uint8_t>& TakeBuffer() override { return buffer_; }
        void GiveBack(std::vector<std::uint8_t>&) override {}
        void Band(int, int firstRow, int rows, std::vector<std::uint8_t>& buffer) override {
            if (!page_.image) return;
            const std::size_t rowBytes = TexelBytes(*page_.image, 1);
            std::copy(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(rows * rowBytes),
                      page_.image->rgba.begin() + static_cast<std::ptrdiff_t>(firstRow * rowBytes));
        }

    private:
        Page& page_;
        TexelOrder order_;
        std::vector<std::uint8_t> buffer_;
    };

    std::vector<int> pages;    // every page awaited, those its first frame draws in front
    std::vector<int> untaken;  // of them, what the main thread has not yet taken (main thread only)
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;
    bool stop = false;
    std::optional<PageForm> form;  // how the renderer takes pages, once it has attached
    std::map<int, Page> read;      // a page being made ready is out of it until it is
    std::vector<std::thread> workers;
    ~ReadAhead() {
        {
            const std::lock_guard lock(mutex);
            stop = true;
            changed.notify_all();
        }
        for (auto& t : workers) t.join();
    }
    /// The renderer has come and takes pages so: what is still to read, or held as blocks it
    /// does not take, is made ready for it here.
    void Want(const PageForm& wanted) {
        const std::lock_guard lock(mutex);
        form = wanted;
        changed.notify_all();
    }
    /// Blocks decoded to texels in this order.
    static void Decode(PremultipliedImage& image, TexelOrder order) {
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(image.width) * image.height * 4);
        DecodeBc3(image.rgba.data(), image.width / 4, image.height / 4, texels.data(),
                  static_cast<std::size_t>(image.width) * 4);
        image.rgba = std::move(texels);
        image.blocks = false;
        image.order = TexelOrder::RedFirst;
        if (order != image.order) {
            SwapRedBlue(image.rgba.data(), image.rgba.size() / 4);
            image.order = order;
        }
    }
    void Work() {
        std::unique_lock lock(mutex);
        while (!stop) {
            if (next < pages.size()) {
                const int page = pages[next++];
                // Blocks stay blocks until the renderer is known to want texels.
                const PageForm as = form.value_or(PageForm{TexelOrder::BlueFirst, true});
                lock.unlock();
                Page got;
                WholeSink sink(got, as.order);
                ReadPage(page, as, sink);
                lock.lock();
                read[page] = std::move(got);
                changed.notify_all();
                continue;
            }
            // All read: until the renderer is known, what is held may yet want decoding.
            if (!form) {
                changed.wait(lock, [&] { return stop || form.has_value(); });
                continue;
            }
            if (form->blocks) return;
            auto held = std::find_if(read.begin(), read.end(),
                                     [](const auto& p) { return p.second.image && p.second.image->blocks; });
            if (held == read.end()) return;
            const int page = held->first;
            Page got = std::move(held->second);
            read.erase(held);
            const TexelOrder order = form->order;
            lock.unlock();
            Decode(*got.image, order);
            lock.lock();
            read[page] = std::move(got);
            changed.notify_all();
        }
    }
};
#else
struct AtlasTextures::ReadAhead {};
#endif

void AtlasTextures::AwaitRenderer() {
    Install();
    Instance().awaitingRenderer_ = true;
}

void AtlasTextures::DropReadAhead() {
    awaitingRenderer_ = false;
    awaitedPages_.clear();
    deferredPages_.clear();
    readAhead_.reset();
    aheadFor_ = nullptr;
}

bool AtlasTextures::UploadReadAhead(Renderer& renderer, int page) {
#if ZARVO_PAGE_READERS
    ReadAhead* ahead = readAhead_.get();
    if (!ahead || std::erase(ahead->untaken, page) == 0) return false;
    std::unique_lock lock(ahead->mutex);
    ahead->changed.wait(lock, [&] { return ahead->read.count(page) > 0; });
    ReadAhead::Page got = std::move(ahead->read[page]);
    ahead->read.erase(page);
    lock.unlock();
    PageSet& set = SetFor(renderer);
    PageHandlers handlers = Handlers(renderer, set);
    PremultipliedImage* image = got.image ? &*got.image : nullptr;
    // Read before the renderer was known to want texels, and taken before a worker decoded it.
    if (image && image->blocks && !renderer.takesBlocks()) ReadAhead::Decode(*image, renderer.texelOrder());
    handlers.opened(page, image, got.problems);
    if (!image) return true;
    if (!image->blocks && image->order != renderer.texelOrder())
        SwapRedBlue(image->rgba.data(), image->rgba.size() / 4);
    handlers.band(page, 0, image->height, image->rgba.data());
    return true;
#else
    (void)renderer;
    (void)page;
    return false;
#endif
}

void AtlasTextures::UploadReadAhead(Renderer& renderer, const std::vector<int>& pages) {
    std::vector<int> unread;
    for (int page : pages)
        if (!UploadReadAhead(renderer, page)) unread.push_back(page);
    // Whatever was not read ahead is read now.
    Preload(renderer, unread);
}

void AtlasTextures::FinishReadAhead(Renderer& renderer) {
    AtlasTextures& cache = Instance();
    if (!cache.deferredPages_.empty())
        cache.UploadReadAhead(renderer, std::exchange(cache.deferredPages_, {}));
    cache.readAhead_.reset();
    cache.aheadFor_ = nullptr;
}

void AtlasTextures::Attach(Renderer& renderer) {
    Install();
    AtlasTextures& cache = Instance();
    renderer.SetTextureSource(&cache);
    if (!renderer.drawsPixels()) return;
    cache.SetFor(renderer);
    if (!std::exchange(cache.awaitingRenderer_, false)) return;
    // The pages the first frame draws; the rest of the scene's stay with the workers until
    // FinishReadAhead.
    std::vector<int> drawn;
    for (int page : std::exchange(cache.awaitedPages_, {})) {
        if (std::binary_search(cache.drawnFirst_.begin(), cache.drawnFirst_.end(), page))
            drawn.push_back(page);
        else
            cache.deferredPages_.push_back(page);
    }
#if ZARVO_PAGE_READERS
    if (cache.readAhead_) cache.readAhead_->Want(FormFor(renderer));
#endif
    cache.UploadReadAhead(renderer, drawn);
    if (cache.deferredPages_.empty())
        cache.readAhead_.reset();
    else
        cache.aheadFor_ = &renderer;
}

void AtlasTextures::Install() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
#if defined(__GLIBC__)
    // A page's texels are freed once the GPU holds them. By default the allocator would keep
    // such large blocks for reuse after the first is freed, so every page read stayed in memory.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    Lifecycle::OnSceneUnloaded([](Scene&) {
        ScenePages::BeginLoad();
        // The first scene's pages still to come are not wanted once it goes.
        AtlasTextures& cache = Instance();
        if (!cache.awaitingRenderer_) {
            cache.deferredPages_.clear();
            cache.readAhead_.reset();
            cache.aheadFor_ = nullptr;
        }
    });
    // The pages a scene may show come in during its load, not on its frames, and the pages it
    // does not show are let go first.
    Lifecycle::OnSceneLoaded([](Scene& scene) {
        std::vector<int> pages = ScenePages::FinishLoad(scene.name());
        for (int page : DrawList::PagesIn(scene)) pages.push_back(page);
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        AtlasTextures& cache = Instance();
        if (cache.awaitingRenderer_ && cache.sets_.empty())
            cache.StartReadAhead(pages, DrawList::PagesIn(scene));
        std::vector<Renderer*> renderers;
        for (const PageSet& s : cache.sets_) renderers.push_back(s.renderer);
        for (Renderer* r : renderers) cache.Show(*r, pages);
    });
}

void AtlasTextures::StartReadAhead(const std::vector<int>& pages, const std::vector<int>& drawn) {
    awaitedPages_ = pages;
    drawnFirst_ = drawn;
    deferredPages_.clear();
    readAhead_.reset();
    aheadFor_ = nullptr;
#if ZARVO_PAGE_READERS
    auto ahead = std::make_shared<ReadAhead>();
    const int listed = static_cast<int>(Atlas::Pages().size());
    for (int page : pages)
        if (page >= 0 && page < listed) ahead->pages.push_back(page);
    if (ahead->pages.empty()) return;
    // What the first frame draws is read first: the rest is wanted only from the second frame on.
    std::stable_partition(ahead->pages.begin(), ahead->pages.end(),
                          [&](int page) { return std::binary_search(drawn.begin(), drawn.end(), page); });
    ahead->untaken = ahead->pages;
    const unsigned readers =
        std::min<unsigned>(kReadAheadReaders, static_cast<unsigned>(ahead->pages.size()));
    try {
        for (unsigned t = 0; t < readers; ++t) ahead->workers.emplace_back([a = ahead.get()] { a->Work(); });
    } catch (const std::system_error&) {
        // What no worker reads, Attach reads itself.
    }
    if (!ahead->workers.empty()) readAhead_ = std::move(ahead);
#endif
}

AtlasTextures::PageSet& AtlasTextures::SetFor(Renderer& renderer) {
    auto it =
        std::find_if(sets_.begin(), sets_.end(), [&](const PageSet& s) { return s.renderer == &renderer; });
    if (it == sets_.end()) {
        sets_.push_back({&renderer, Atlas::Generation(), {}, {}, {}, {}, {}});
        return sets_.back();
    }
    if (it->generation != Atlas::Generation()) {
        // A reloaded atlas may have other pages under the same numbers.
        for (TextureId t : it->textures)
            if (t) renderer.DestroyTexture(t);
        for (TextureId t : it->spares)
            if (t) renderer.DestroyTexture(t);
        it->textures.clear();
        it->spares.clear();
        it->underneath.clear();
        it->failed.clear();
        it->blocks.clear();
        it->generation = Atlas::Generation();
    }
    return *it;
}

PageHandlers AtlasTextures::Handlers(Renderer& renderer, PageSet& set) {
    auto grow = [&set](int page) {
        if (page >= static_cast<int>(set.textures.size())) {
            set.textures.resize(page + 1, 0);
            set.failed.resize(page + 1, false);
            set.blocks.resize(page + 1, false);
        }
    };
    PageHandlers h;
    h.opened = [&renderer, &set, grow](int page, const TextureShape* shape,
                                       const std::vector<std::string>& problems) {
        grow(page);
        for (const std::string& p : problems) Log::ErrorOnce(p);
        if (set.textures[page]) {
            // Read again from its picture: what came from the damaged file goes.
            renderer.DestroyTexture(set.textures[page]);
            set.textures[page] = 0;
        }
        if (!shape) {
            set.failed[page] = true;
            Log::ErrorOnce("cannot load atlas page " + std::to_string(page) + " (" + Atlas::PagePath(page) +
                           ")");
            return;
        }
        // The sprites' rectangles are measured on the page the manifest describes; a picture of
        // another size would show the wrong parts of it.
        const AtlasPage& listed = Atlas::Pages()[static_cast<std::size_t>(page)];
        if (shape->width != listed.width || shape->height != listed.height) {
            set.failed[page] = true;
            Log::ErrorOnce("atlas page " + std::to_string(page) + " (" + Atlas::PagePath(page) + ") is " +
                           std::to_string(shape->width) + "x" + std::to_string(shape->height) +
                           " pixels, but the manifest says " + std::to_string(listed.width) + "x" +
                           std::to_string(listed.height) + "; its sprites are not drawn");
            return;
        }
        set.failed[page] = false;
        set.blocks[page] = shape->blocks;
        TextureId spare = page < static_cast<int>(set.spares.size()) ? std::exchange(set.spares[page], 0) : 0;
        // Storage picked for a page whose kind was not yet known may not take it.
        if (spare && !StorageFits(renderer.textureStorage(spare), *shape))
            renderer.DestroyTexture(std::exchange(spare, 0));
        set.textures[page] = spare ? renderer.BeginTextureIn(spare, *shape) : renderer.BeginTexture(*shape);
        // New storage holds nothing of another page.
        if (!spare && page < static_cast<int>(set.underneath.size())) set.underneath[page] = {};
    };
    h.band = [&renderer, &set](int page, int firstRow, int rows, const std::uint8_t* texels) {
        if (!set.textures[page]) return;
        if (set.blocks[page])
            renderer.UploadTextureBlocks(set.textures[page], firstRow, rows, texels);
        else
            renderer.UploadTextureRows(set.textures[page], firstRow, rows, texels);
    };
    return h;
}

TextureId AtlasTextures::PageTexture(Renderer& renderer, int page) {
    if (page < 0 || !renderer.drawsPixels()) return 0;
    PageSet& set = SetFor(renderer);
    if (page < static_cast<int>(set.textures.size()) && (set.textures[page] || set.failed[page]))
        return set.textures[page];
    // Awaited for the first scene, but not drawn as it was built: wanted sooner than thought.
    const bool deferred = std::erase(deferredPages_, page) > 0;
    if (deferred && UploadReadAhead(renderer, page)) return set.textures[page];
    // Drawn before its scene's load brought it in: the next load of the scene will.
    if (!deferred) ScenePages::NoteLatePage(page);
    DirectSink sink(Handlers(renderer, set));
    ReadPage(page, FormFor(renderer), sink);
    return page < static_cast<int>(set.textures.size()) ? set.textures[page] : 0;
}

std::vector<int> AtlasTextures::Unloaded(const PageSet& set, const std::vector<int>& pages) {
    const int listed = static_cast<int>(Atlas::Pages().size());
    std::vector<int> wanted;
    for (int page : pages)
        if (page >= 0 && page < listed &&
            (page >= static_cast<int>(set.textures.size()) || (!set.textures[page] && !set.failed[page])))
            wanted.push_back(page);
    return wanted;
}

void AtlasTextures::Preload(Renderer& renderer, const std::vector<int>& pages) {
    if (!renderer.drawsPixels()) return;
    PageSet& set = SetFor(renderer);
    const std::vector<int> wanted = Unloaded(set, pages);
    Load(renderer, set, wanted, std::vector<int>(wanted.size(), std::numeric_limits<int>::max()));
}

void AtlasTextures::Show(Renderer& renderer, const std::vector<int>& pages) {
    if (!renderer.drawsPixels()) return;
    PageSet& set = SetFor(renderer);
    auto bytes = [](TextureExtent e) { return e.bytes(); };
    struct Spare {
        TextureId texture;
        TextureExtent extent;
        int page;               // the page it showed
        Underneath underneath;  // and what it still holds of an earlier one
    };
    std::vector<Spare> spares;
    std::size_t before = 0, after = 0;
    for (std::size_t page = 0; page < set.textures.size(); ++page) {
        if (!set.textures[page]) continue;
        const TextureExtent e = renderer.textureStorage(set.textures[page]);
        before += bytes(e);
        if (std::binary_search(pages.begin(), pages.end(), static_cast<int>(page))) {
            after += bytes(e);
        } else {
            spares.push_back({std::exchange(set.textures[page], 0), e, static_cast<int>(page),
                              page < set.underneath.size() ? set.underneath[page] : Underneath{}});
        }
    }
    std::vector<int> wanted = Unloaded(set, pages);
    // A page loaded before comes back as it came then (blocks or texels); one never loaded is
    // taken for texels until its file says otherwise.
    auto extent = [&set](int page) {
        const AtlasPage& p = Atlas::Pages()[static_cast<std::size_t>(page)];
        const bool blocks = page < static_cast<int>(set.blocks.size()) && set.blocks[page];
        return TextureExtent{p.width, p.height, blocks};
    };
    for (int page : wanted) after += bytes(extent(page));
    // Storage larger than a page wastes texels while the screen shows: as many as the old screen
    // held beyond the new one's own, or, in storage at most twice the page, the page's own, so
    // that a screen gone back to (a level reached again through the title) finds its largest
    // page's storage still there.
    std::size_t allowance = before > after ? before - after : 0;
    std::vector<int> largestFirst = wanted;
    std::stable_sort(largestFirst.begin(), largestFirst.end(),
                     [&](int a, int b) { return bytes(extent(a)) > bytes(extent(b)); });
    set.spares.assign(Atlas::Pages().size(), 0);
    set.underneath.resize(Atlas::Pages().size());
    std::vector<int> rows(wanted.size(), std::numeric_limits<int>::max());
    for (int page : largestFirst) {
        const TextureExtent need = extent(page);
        auto best = spares.end();
        for (auto it = spares.begin(); it != spares.end(); ++it)
            if (StorageFits(it->extent, need) &&
                bytes(it->extent) - bytes(need) <= std::max(allowance, bytes(need)) &&
                (best == spares.end() || bytes(it->extent) < bytes(best->extent)))
                best = it;
        if (best == spares.end()) continue;
        allowance -= std::min(allowance, bytes(best->extent) - bytes(need));
        set.spares[static_cast<std::size_t>(page)] = best->texture;
        // A page back in storage it showed before finds its texels below what the page shown
        // since wrote (with that page's repeated last row) still there.
        Underneath& under = set.underneath[static_cast<std::size_t>(page)];
        if (best->underneath.page == page) {
            rows[static_cast<std::size_t>(std::find(wanted.begin(), wanted.end(), page) - wanted.begin())] =
                best->underneath.fromRow;
            under = {};
        } else {
            under = {best->page, need.height + 1};
        }
        spares.erase(best);
    }
    // Freed before the new pages come in, so the load never holds both.
    for (const Spare& s : spares) renderer.DestroyTexture(s.texture);
    Load(renderer, set, wanted, rows);
    // A page that could not be read leaves its storage unused.
    for (TextureId& spare : set.spares)
        if (spare) renderer.DestroyTexture(std::exchange(spare, 0));
}

void AtlasTextures::Load(Renderer& renderer, PageSet& set, const std::vector<int>& wanted,
                         const std::vector<int>& rows) {
    if (wanted.empty()) return;
    const PageForm form = FormFor(renderer);
    PageHandlers handlers = Handlers(renderer, set);
#if !ZARVO_PAGE_READERS
    // A browser page without threads reads and uploads them in turn.
    DirectSink sink(handlers);
    for (std::size_t i = 0; i < wanted.size(); ++i) ReadPage(wanted[i], form, sink, rows[i]);
#else
    ReadInParallel(wanted, rows, form, handlers);
#endif
#if defined(__GLIBC__)
    // The workers' own heaps keep what they freed; the system gets it back before the scene runs.
    malloc_trim(0);
#endif
}

void AtlasTextures::Forget(Renderer& renderer) {
    // Its pages still with the workers are for nobody now: the workers stop before it goes.
    if (aheadFor_ == &renderer) DropReadAhead();
    std::erase_if(sets_, [&](const PageSet& s) { return s.renderer == &renderer; });
}

bool AtlasTextures::readingAhead() const {
    return readAhead_ != nullptr;
}

}  // namespace platform
