#include "platform/ui/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/resources/resources.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui_layout.h"

namespace platform {

namespace {

constexpr const char* kBundledFont = "fonts/DejaVuSans-Bold.ttf";
// The same face as Debian ships it, for runs from a tree whose assets are not built yet.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// An outline width of 1 is a rim a tenth of the font size thick.
constexpr float kOutlineFractionOfSize = 0.1f;
constexpr int kMaxFontPixels = 1024;

struct Key {
    std::string text;
    int sizePx = 0;
    int outlinePx = 0;
    std::uint8_t rgb[3] = {};
    std::uint8_t outlineRgb[3] = {};
    int wrapPx = 0;
    TextAlignment alignment = TextAlignment::Center;
    friend bool operator==(const Key& a, const Key& b) {
        return a.text == b.text && a.sizePx == b.sizePx && a.outlinePx == b.outlinePx &&
               std::equal(a.rgb, a.rgb + 3, b.rgb) &&
               std::equal(a.outlineRgb, a.outlineRgb + 3, b.outlineRgb) && a.wrapPx == b.wrapPx &&
               a.alignment == b.alignment;
    }
};

std::uint8_t Channel(float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

struct FontState {
    bool initTried = false;
    bool ready = false;
    std::string path;
    std::map<std::pair<int, int>, TTF_Font*> fonts;  // (size px, outline px)
    long rasterisations = 0;
    std::uint64_t nextId = 1;
};

FontState& State() {
    static FontState s;
    return s;
}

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

TTF_Font* Font(int sizePx, int outlinePx) {
    auto& s = State();
    if (!s.initTried) {
        s.initTried = true;
        s.ready = TTF_WasInit() || TTF_Init() == 0;
        if (!s.ready) Log::Error(std::string("Label: TTF_Init failed: ") + TTF_GetError());
    }
    if (!s.ready) return nullptr;
    auto key = std::make_pair(sizePx, outlinePx);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    std::string path = FontPath();
    TTF_Font* font = TTF_OpenFont(path.c_str(), sizePx);
    if (!font) {
        Log::ErrorOnce("Label: cannot open font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontOutline(font, outlinePx);
    s.fonts[key] = font;
    return font;
}

int TextWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Breaks at line breaks, then between words where a line would be wider than wrapPx.
std::vector<std::string> Lines(TTF_Font* font, const std::string& text, int wrapPx) {
    std::vector<std::string> out;
    std::stringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph, '\n')) {
        if (wrapPx <= 0 || TextWidth(font, paragraph) <= wrapPx) {
            out.push_back(paragraph);
            continue;
        }
        std::string line;
        std::stringstream words(paragraph);
        std::string word;
        while (words >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && TextWidth(font, candidate) > wrapPx) {
                out.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        out.push_back(line);
    }
    if (!text.empty() && text.back() == '\n') out.push_back("");
    return out;
}

// Straight-alpha "source over destination" of an RGBA32 surface into the picture.
void Composite(Image& img, SDL_Surface* src, int dx, int dy) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= img.height) continue;
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= img.width) continue;
            const std::uint8_t* s = row + x * 4;
            std::uint8_t* d = &img.rgba[(static_cast<size_t>(ty) * img.width + tx) * 4];
            float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            float a = sa + da * (1 - sa);
            if (a <= 0) continue;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(std::lround((s[c] * sa + d[c] * da * (1 - sa)) / a));
            d[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

bool Rasterise(const Key& key, Image& img) {
    TTF_Font* font = Font(key.sizePx, 0);
    TTF_Font* rim = key.outlinePx > 0 ? Font(key.sizePx, key.outlinePx) : nullptr;
    if (!font || (key.outlinePx > 0 && !rim)) return false;
    int o = key.outlinePx;
    auto lines = Lines(font, key.text, key.wrapPx);
    int skip = TTF_FontLineSkip(font);
    std::vector<int> widths;
    int width = 0;
    for (auto& l : lines) {
        widths.push_back(TextWidth(font, l));
        width = std::max(width, widths.back());
    }
    img.width = width + 2 * o;
    img.height = static_cast<int>(lines.size()) * skip + 2 * o;
    if (img.width <= 0 || img.height <= 0) return false;
    img.Resize(img.width, img.height);
    SDL_Color ink{key.rgb[0], key.rgb[1], key.rgb[2], 255};
    SDL_Color rimInk{key.outlineRgb[0], key.outlineRgb[1], key.outlineRgb[2], 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        int x = 0;
        if (key.alignment == TextAlignment::Center) x = (width - widths[i]) / 2;
        if (key.alignment == TextAlignment::Right) x = width - widths[i];
        int y = static_cast<int>(i) * skip;
        if (rim) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(rim, lines[i].c_str(), rimInk)) {
                Composite(img, s, x, y);
                SDL_FreeSurface(s);
            }
        }
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, lines[i].c_str(), ink)) {
            Composite(img, s, x + o, y + o);
            SDL_FreeSurface(s);
        }
    }
    return true;
}

Key KeyOf(const Label& label) {
    Key k;
    k.text = label.text;
    k.sizePx = std::clamp(static_cast<int>(std::lround(label.fontSize)), 1, kMaxFontPixels);
    k.outlinePx = TextCache::OutlinePixels(label.outlineWidth, label.fontSize);
    k.rgb[0] = Channel(label.color.r);
    k.rgb[1] = Channel(label.color.g);
    k.rgb[2] = Channel(label.color.b);
    k.outlineRgb[0] = Channel(label.outlineColor.r);
    k.outlineRgb[1] = Channel(label.outlineColor.g);
    k.outlineRgb[2] = Channel(label.outlineColor.b);
    k.alignment = label.alignment;
    if (auto* rt = label.object().GetComponent<RectTransform>();
        rt && label.wordWrap && UiLayout::RootCanvasOf(label.object()))
        k.wrapPx = std::max(0, static_cast<int>(std::lround(rt->size().x)));
    return k;
}

}  // namespace

struct Label::Cached {
    Key key;
    bool valid = false;
    TextImage image;
};

Label::Label() = default;
Label::Label(const Label& other) = default;
Label::~Label() = default;

const TextImage* Label::image() const {
    return TextCache::Get(*this);
}

int TextCache::OutlinePixels(float outlineWidth, float fontSize) {
    if (outlineWidth <= 0) return 0;
    return std::max(1, static_cast<int>(std::lround(outlineWidth * fontSize * kOutlineFractionOfSize)));
}

const TextImage* TextCache::Get(const Label& label) {
    if (label.text.empty()) return nullptr;
    Key key = KeyOf(label);
    auto& cached = const_cast<Label&>(label).cached_;
    if (cached && cached->key == key) return cached->valid ? &cached->image : nullptr;
    // Copies of a label share its picture until one of them changes: make a fresh one.
    auto fresh = std::make_shared<Label::Cached>();
    fresh->key = key;
    fresh->valid = Rasterise(key, fresh->image.pixels);
    if (fresh->valid) {
        fresh->image.id = State().nextId++;
        ++State().rasterisations;
    }
    cached = std::move(fresh);
    return cached->valid ? &cached->image : nullptr;
}

long TextCache::rasterisations() {
    return State().rasterisations;
}

void TextCache::SetFontPath(const std::string& path) {
    Shutdown();
    State().path = path;
}

void TextCache::Shutdown() {
    auto& s = State();
    for (auto& [key, font] : s.fonts) TTF_CloseFont(font);
    s.fonts.clear();
}

}  // namespace platform
