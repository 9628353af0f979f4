/*
 * Measures, kerns and rasterises single glyphs with SDL_ttf and keeps the results for reuse.
 * Lookups go through FaceAt, which opens one face per pair of size and outline; Measured then
 * fills in metrics, and Picture has Rasterise draw the glyph and store it in the shared atlas. All
 * of it lives in one static CacheState. When the atlas empties a page it calls ForgetPage, which
 * drops the pictures that were there and moves the epoch on, so that holders of old pictures can
 * tell they are stale.
 */
#include "platform/ui/glyph_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/text_layout.h"

namespace platform {

namespace {

constexpr const char* kBundledFont = "fonts/DejaVuSans-Bold.ttf";
// The same face as Debian ships it, for runs from a tree whose assets are not built yet.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The flags record that the work was tried, apart from its result. A glyph without ink ends up
// rasterised with no picture, and so is not drawn again at each request.
struct Entry {
    bool measured = false;
    GlyphMetrics metrics;
    bool rasterised = false;
    std::optional<GlyphPicture> picture;
};

// A null font marks a face that failed to open. Entries are handed out by reference, which holds
// because an unordered_map does not move its elements when it grows.
struct Face {
    TTF_Font* font = nullptr;
    int ascent = 0;  // pixels from a line's top to its baseline
    std::unordered_map<char32_t, Entry> glyphs;
    std::unordered_map<std::uint64_t, int> kerning;
};

struct CacheState {
    bool initTried = false;
    bool ready = false;
    std::string path;
    std::map<std::pair<int, int>, Face> faces;  // (size px, outline px)
    std::unique_ptr<GlyphAtlas> atlas;
    long epoch = 0;
    long rasterisations = 0;
};

CacheState& State();

// Pictures on an emptied page are rasterised again when next wanted.
void ForgetPage(int page) {
    for (auto& [key, face] : State().faces)
        for (auto& [c, entry] : face.glyphs)
            if (entry.picture && entry.picture->slot.page == page) {
                entry.rasterised = false;
                entry.picture.reset();
            }
    ++State().epoch;
}

void MakeAtlas(CacheState& s, int pageSize, int maxPages) {
    s.atlas = std::make_unique<GlyphAtlas>(pageSize, maxPages);
    // Needed for each new atlas: without the callback, entries would go on pointing at texels that
    // now hold other glyphs.
    s.atlas->onEvict = ForgetPage;
}

// Creates the atlas on first use, so callers can dereference it without a check.
CacheState& State() {
    static CacheState s;
    if (!s.atlas) MakeAtlas(s, GlyphAtlas::kDefaultPageSize, GlyphAtlas::kDefaultMaxPages);
    return s;
}

// A path given to SetFontPath is returned untested; only the bundled font is probed, by opening
// it.
std::string FontPath() {
    auto& s = State();
    if (!s.path.empty()) return s.path;
    std::string bundled = Resources::AssetDir().empty() ? std::string(kBundledFont)
                                                        : Resources::AssetDir() + "/" + kBundledFont;
    if (SDL_RWops* f = SDL_RWFromFile(bundled.c_str(), "rb")) {
        SDL_RWclose(f);
        return bundled;
    }
    Log::ErrorOnce("Label: font " + bundled + " is missing; using " + kSystemFont);
    return kSystemFont;
}

// Returns null when SDL_ttf cannot start or the font cannot be opened. The pointer stays good
// while other faces are added, since a std::map does not move its elements; Shutdown ends it.
Face* FaceAt(int sizePx, int outlinePx) {
    auto& s = State();
    if (!s.initTried) {
        // Set before the attempt, so a failed start is logged once and not repeated for each
        // glyph.
        s.initTried = true;
        s.ready = TTF_WasInit() || TTF_Init() == 0;
        if (!s.ready) Log::Error(std::string("Label: TTF_Init failed: ") + TTF_GetError());
    }
    if (!s.ready) return nullptr;
    auto key = std::make_pair(sizePx, outlinePx);
    // A failed open stays in the map as a null font, so the file is not tried again until Shutdown
    // clears the faces.
    if (auto it = s.faces.find(key); it != s.faces.end()) return it->second.font ? &it->second : nullptr;
    Face& face = s.faces[key];
    std::string path = FontPath();
    face.font = TTF_OpenFont(path.c_str(), sizePx);
    if (!face.font) {
        Log::ErrorOnce("Label: cannot open font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    // Has to come before the ascent is read, because the outline changes what TTF_FontAscent
    // reports.
    TTF_SetFontOutline(face.font, outlinePx);
    // SDL_ttf counts the rim twice into an outlined face's ascent; the baseline does not move.
    face.ascent = TTF_FontAscent(face.font) - 2 * outlinePx;
    return &face;
}

// Callers pass the face without an outline, so metrics describe the bare glyph even when an
// outlined picture is wanted.
Entry& Measured(Face& face, char32_t c) {
    Entry& e = face.glyphs[c];
    if (e.measured) return e;
    e.measured = true;
    GlyphMetrics& m = e.metrics;
    m.provided = TTF_GlyphIsProvided32(face.font, c) != 0;
    if (!m.provided) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        Log::ErrorOnce(std::string("Label: the font has no glyph for ") + code + "; it shows as a box");
    }
    // On failure all fields go back to their defaults, provided among them.
    if (TTF_GlyphMetrics32(face.font, c, &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance) != 0) m = {};
    return e;
}

// The glyph drawn alone, trimmed to its ink, with the pen's place in the untrimmed picture.
std::optional<GlyphPicture> Rasterise(Face& face, int outlinePx, const GlyphMetrics& fill, char32_t c) {
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(face.font, c, SDL_Color{255, 255, 255, 255});
    if (!drawn) return std::nullopt;
    // RGBA32 fixes the byte order on every platform, so alpha is the fourth byte of each pixel.
    // Rows are stepped by pitch, which may be wider than the pixels need.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return std::nullopt;
    SDL_LockSurface(rgba);
    auto alpha = [&](int x, int y) {
        return static_cast<const std::uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    // The bounds start inside out, so x1 still being -1 after the scan means there is no ink and
    // no picture. Ink in columns 3 to 9 gives a width of 7.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    std::optional<GlyphPicture> out;
    if (x1 >= 0) {
        CoverageImage ink;
        ink.Resize(x1 - x0 + 1, y1 - y0 + 1);
        for (int y = 0; y < ink.height; ++y)
            for (int x = 0; x < ink.width; ++x) ink.At(x, y) = alpha(x0 + x, y0 + y);
        // May empty a page and so call ForgetPage before it returns.
        if (auto slot = State().atlas->Add(ink)) {
            // SDL_ttf puts the pen where no ink falls left of or above the picture, inside the rim.
            const int penX = std::max(0, -fill.minX) + outlinePx;
            const int penY = std::max(0, fill.maxY - face.ascent) + outlinePx;
            // The offsets lead from the pen and the line's top to the first inked texel. With minX
            // = -2 and a rim of 3 the pen is in column 5, so ink starting in column 0 gives -5:
            // two for the overhang and three for the rim.
            out = GlyphPicture{*slot, x0 - penX, y0 - penY};
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

std::string Utf8Of(char32_t c) {
    std::string out;
    AppendUtf8(out, c);
    return out;
}

}  // namespace

bool GlyphCache::Ready(int sizePx) {
    return FaceAt(sizePx, 0) != nullptr;
}

int GlyphCache::LineSkip(int sizePx) {
    Face* face = FaceAt(sizePx, 0);
    return face ? TTF_FontLineSkip(face->font) : 0;
}

// The reference holds until Shutdown clears the faces. Without a usable font it is a shared
// default value.
const GlyphMetrics& GlyphCache::Metrics(int sizePx, char32_t c) {
    static const GlyphMetrics none{};
    Face* face = FaceAt(sizePx, 0);
    return face ? Measured(*face, c).metrics : none;
}

int GlyphCache::Kerning(int sizePx, char32_t first, char32_t second) {
    Face* face = FaceAt(sizePx, 0);
    if (!face) return 0;
    // The first character fills the upper 32 bits, so "AV" and "VA" are separate pairs.
    const std::uint64_t key = (static_cast<std::uint64_t>(first) << 32) | second;
    if (auto it = face->kerning.find(key); it != face->kerning.end()) return it->second;
    // SDL_ttf kerns (or not) as its build shapes text: read the pair's spacing off its width.
    const GlyphMetrics& a = Measured(*face, first).metrics;
    const GlyphMetrics& b = Measured(*face, second).metrics;
    int width = 0, height = 0;
    int kern = 0;
    if (TTF_SizeUTF8(face->font, (Utf8Of(first) + Utf8Of(second)).c_str(), &width, &height) == 0) {
        const int left = std::min(0, a.minX), right = std::max(b.maxX, b.advance);
        // The width spans from left to pen + right, which is solved here for the second glyph's
        // pen. With a width of 37, left 0 and right 19 the pen is at 18; if the first glyph
        // advances 20, the kerning is -2.
        const int pen = width + left - right;
        // Only where the pair's right edge is the second glyph's and its left edge the first's.
        if (pen + right >= std::max(a.maxX, a.advance) && pen + b.minX >= left) kern = pen - a.advance;
    }
    // Zero is stored as well, so a pair that could not be measured is not tried again.
    face->kerning[key] = kern;
    return kern;
}

const GlyphPicture* GlyphCache::Picture(int sizePx, int outlinePx, char32_t c) {
    Face* fill = FaceAt(sizePx, 0);
    Face* face = outlinePx > 0 ? FaceAt(sizePx, outlinePx) : fill;
    if (!fill || !face) return nullptr;
    // The plain face's metrics place the outlined picture too, which keeps rim and fill on the
    // same pen.
    const GlyphMetrics metrics = Measured(*fill, c).metrics;
    Entry& e = face->glyphs[c];
    if (!e.rasterised) {
        // This entry has no picture yet, so a page emptied during Rasterise leaves the flag alone.
        e.rasterised = true;
        e.picture = Rasterise(*face, outlinePx, metrics, c);
        ++State().rasterisations;
    }
    if (!e.picture) return nullptr;
    // Marked at every request, cached or not, so that a glyph added later in this frame cannot
    // push the picture out.
    State().atlas->MarkUsed(e.picture->slot.page);
    // The pointer may be kept only until the epoch moves, when a page is emptied or Shutdown runs.
    return &*e.picture;
}

// Shutdown replaces the atlas, so the reference must not be kept across it.
GlyphAtlas& GlyphCache::Atlas() {
    return *State().atlas;
}

long GlyphCache::epoch() {
    return State().epoch;
}

// Counts attempts, including those that gave no picture.
long GlyphCache::rasterisations() {
    return State().rasterisations;
}

void GlyphCache::SetFontPath(const std::string& path) {
    // Faces of the old font must go first, as FaceAt reads the path only when it opens a new one.
    Shutdown();
    State().path = path;
}

// Closes the fonts by hand, since a Face does not close its own. SDL_ttf itself stays started, so
// the next lookup simply opens faces again. The entries go together with the old atlas, because
// their slots refer to its pages.
void GlyphCache::Shutdown(int pageSize, int maxPages) {
    auto& s = State();
    for (auto& [key, face] : s.faces)
        if (face.font) TTF_CloseFont(face.font);
    s.faces.clear();
    MakeAtlas(s, pageSize, maxPages);
    ++s.epoch;
}

}  // namespace platform
