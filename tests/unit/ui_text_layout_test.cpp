#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/glyph_cache.h"
#include "platform/ui/label.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui.h"
#include "ui_test_util.h"

namespace platform {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Straight-alpha "source over" of one texel.
void Over(std::uint8_t* d, Rgb ink, float sa) {
    const float da = d[3] / 255.0f;
    const float a = sa + da * (1 - sa);
    if (a <= 0) return;
    const std::uint8_t s[3] = {ink.r, ink.g, ink.b};
    for (int c = 0; c < 3; ++c)
        d[c] = static_cast<std::uint8_t>(std::lround((s[c] * sa + d[c] * da * (1 - sa)) / a));
    d[3] = static_cast<std::uint8_t>(std::lround(a * 255));
}

// What the glyph quads show, drawn from the atlas pages onto the layout's picture (as clipped).
Image Compose(const TextLayout& t, Rgb fill, Rgb rim) {
    Image out;
    out.Resize(t.width, t.height);
    for (const GlyphQuad& q : t.quads) {
        const CoverageImage& page = GlyphCache::Atlas().pixels(q.page);
        const int sx = static_cast<int>(std::lround(q.uv.u0 * page.width));
        const int sy = static_cast<int>(std::lround(q.uv.v0 * page.height));
        for (int y = 0; y < q.height; ++y)
            for (int x = 0; x < q.width; ++x) {
                const int tx = q.x + x, ty = q.y + y;
                if (tx < 0 || ty < 0 || tx >= t.width || ty >= t.height) continue;
                Over(out.Pixel(tx, ty), q.rim ? rim : fill, page.At(sx + x, sy + y) / 255.0f);
            }
    }
    return out;
}

// SDL_ttf's own drawing of the text, a whole line at a time: the rim line under the fill line,
// lines aligned within the widest. The picture labels showed before glyphs had an atlas.
Image Reference(const std::vector<std::string>& lines, int size, int o, TextAlignment align, Rgb fill,
                Rgb rim) {
    const std::string path = Resources::AssetDir() + "/fonts/DejaVuSans-Bold.ttf";
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    TTF_Font* rimFont = TTF_OpenFont(path.c_str(), size);
    TTF_SetFontOutline(rimFont, o);
    std::vector<int> widths;
    int widest = 0;
    for (const std::string& l : lines) {
        int w = 0, h = 0;
        if (!l.empty()) TTF_SizeUTF8(font, l.c_str(), &w, &h);
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    Image out;
    out.Resize(widest + 2 * o, static_cast<int>(lines.size()) * TTF_FontLineSkip(font) + 2 * o);
    auto blit = [&](TTF_Font* f, const std::string& text, Rgb ink, int dx, int dy) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x) {
                const int tx = dx + x, ty = dy + y;
                if (tx < 0 || ty < 0 || tx >= out.width || ty >= out.height) continue;
                const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
                Over(out.Pixel(tx, ty), ink, p[3] / 255.0f);
            }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        int x = 0;
        if (align == TextAlignment::Center) x = (widest - widths[i]) / 2;
        if (align == TextAlignment::Right) x = widest - widths[i];
        const int y = static_cast<int>(i) * TTF_FontLineSkip(font);
        if (o > 0) blit(rimFont, lines[i], rim, x, y);
        blit(font, lines[i], fill, x + o, y + o);
    }
    TTF_CloseFont(rimFont);
    TTF_CloseFont(font);
    return out;
}

// How many texels of two pictures of one size differ by more than a rounding (colours weighed
// by their alpha).
struct Difference {
    int texels = 0;
};
Difference Compare(const Image& a, const Image& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t *p = a.Pixel(x, y), *q = b.Pixel(x, y);
            int worst = std::abs(p[3] - q[3]);
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] * p[3] - q[c] * q[3]) / 255);
            if (worst > 2) ++d.texels;
        }
    return d;
}

class TextLayoutTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (!TTF_WasInit()) TTF_Init();
    }
};

// The glyph by glyph layout draws what SDL_ttf draws for the whole line: the same picture size,
// every glyph on its pen and baseline, the rim under the fill. Inputs: single and several lines,
// each alignment, rims of 1 to 4 pixels, ink reaching left of the first pen ("j"), pairs that
// fonts kern ("AV", "To"), digits that change every frame.
TEST_F(TextLayoutTest, GlyphsLandWhereSdlTtfDrawsTheLine) {
    struct Case {
        const char* text;
        int size, outline;
        TextAlignment align;
    };
    const Case cases[] = {
        {"N300", 48, 0, TextAlignment::Center},
        {"NO", 40, 1, TextAlignment::Center},
        {"3", 160, 4, TextAlignment::Center},
        {"GO!", 150, 3, TextAlignment::Center},
        {"jolly Tj AV To", 36, 0, TextAlignment::Left},
        {"FPS 59.9", 27, 1, TextAlignment::Left},
        {"Race Dravik and make\n5K to complete level", 44, 2, TextAlignment::Center},
        {"Level 3\nYaba\nN12000", 36, 1, TextAlignment::Right},
        {"Level 3\nYaba\n\nN12000", 36, 0, TextAlignment::Left},
    };
    const Rgb yellow{255, 215, 0}, dark{30, 10, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.sizePx = c.size;
        style.outlinePx = c.outline;
        style.alignment = c.align;
        auto layout = TextLayout::Build(c.text, style);
        ASSERT_TRUE(layout);
        std::vector<std::string> lines;
        std::stringstream in(c.text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        const Image expected = Reference(lines, c.size, c.outline, c.align, yellow, dark);
        ASSERT_EQ(layout->width, expected.width);
        ASSERT_EQ(layout->height, expected.height);
        // Alike but where the rims of two glyphs overlap: SDL_ttf keeps the larger coverage of
        // the two, drawing lays one over the other. A glyph a pixel off differs in hundreds.
        EXPECT_LE(Compare(Compose(*layout, yellow, dark), expected).texels, 16);
    }
}

// Every glyph quad of a laid-out text lies on its atlas page, its rectangle as large as its region.
TEST_F(TextLayoutTest, QuadsAreRegionsOfTheirPages) {
    TextStyle style;
    style.sizePx = 60;
    style.outlinePx = 2;
    auto layout = TextLayout::Build("Quads on pages", style);
    ASSERT_TRUE(layout);
    // 12 inked glyphs, each with a rim: spaces have no ink.
    EXPECT_EQ(layout->quads.size(), 24u);
    EXPECT_TRUE(std::is_partitioned(layout->quads.begin(), layout->quads.end(),
                                    [](const GlyphQuad& q) { return q.rim; }));
    for (const GlyphQuad& q : layout->quads) {
        ASSERT_GE(q.page, 0);
        const CoverageImage& page = GlyphCache::Atlas().pixels(q.page);
        EXPECT_NEAR((q.uv.u1 - q.uv.u0) * page.width, q.width, 1e-3);
        EXPECT_NEAR((q.uv.v1 - q.uv.v0) * page.height, q.height, 1e-3);
        EXPECT_GE(q.uv.u0, 0);
        EXPECT_LE(q.uv.u1, 1);
        EXPECT_NE(std::find(layout->pages.begin(), layout->pages.end(), q.page), layout->pages.end());
    }
}

// A label's size is its text's picture: the widest line and every line's height, whatever the
// alignment, so a label placed in its rectangle keeps its place when glyphs come from the atlas.
TEST_F(TextLayoutTest, AMultiLineAlignedLabelFillsItsPreferredSize) {
    Object& o = Widget("help", 100, 100, 700, 400);
    auto& label = o.AddComponent<Label>();
    label.fontSize = 40;
    label.outlineWidth = 0.5f;  // 2 pixels
    label.text = "Swipe up or down to change lane, double tap for turbo";
    const int rim = TextCache::OutlinePixels(0.5f, 40);
    ASSERT_EQ(rim, 2);
    for (TextAlignment align : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        label.alignment = align;
        const TextLayout* t = label.layout();
        ASSERT_NE(t, nullptr);
        // Wrapped to the rectangle's 700 pixels: more than one line, none wider than the rectangle.
        const int lines = (t->height - 2 * rim) / GlyphCache::LineSkip(40);
        EXPECT_GE(lines, 2);
        EXPECT_EQ(t->height, lines * GlyphCache::LineSkip(40) + 2 * rim);
        EXPECT_LE(t->width, 700 + 2 * rim);
        // The fill glyphs reach the picture's left and right edges inside the rim, the rims a
        // pixel or two beyond the fill, never out of the picture by more than the rim.
        int left = t->width, right = 0, top = t->height, bottom = 0;
        for (const GlyphQuad& q : t->quads) {
            if (q.rim) {
                EXPECT_GE(q.x, -rim);
                EXPECT_LE(q.x + q.width, t->width + rim);
                continue;
            }
            left = std::min(left, q.x), right = std::max(right, q.x + q.width);
            top = std::min(top, q.y), bottom = std::max(bottom, q.y + q.height);
        }
        EXPECT_NEAR(left, rim, 3);
        EXPECT_NEAR(right, t->width - rim, 3);
        EXPECT_GE(top, rim);
        EXPECT_LE(bottom, t->height - rim);
        // Drawn centred in its rectangle, as the picture was.
        auto quads = Ui::Quads();
        ASSERT_FALSE(quads.empty());
        float x0 = 1e9f, x1 = -1e9f;
        for (const UiQuad& q : quads) {
            if (q.color.r < 0.5f) continue;  // rims are black
            x0 = std::min(x0, q.rect.x), x1 = std::max(x1, q.rect.x + q.rect.width);
        }
        const float boxLeft = align == TextAlignment::Left    ? 100
                              : align == TextAlignment::Right ? 800 - t->width
                                                              : std::round(100 + (700 - t->width) / 2.0f);
        EXPECT_NEAR(x0, boxLeft + rim, 3);
        EXPECT_NEAR(x1, boxLeft + t->width - rim, 3);
    }
}

// A character the font lacks still takes its place (the font's box, as SDL_ttf draws it), the
// text around it is laid out as usual, and the log names the character once.
TEST_F(TextLayoutTest, AGlyphMissingFromTheFontShowsAsABoxAndIsNamedOnce) {
    Log::TakeRecent();
    TextStyle style;
    style.sizePx = 48;
    const std::string han = "\xE4\xB8\xAD";  // U+4E2D, not in DejaVu
    auto plain = TextLayout::Build("N300", style);
    auto with = TextLayout::Build("N" + han + "300", style);
    auto twice = TextLayout::Build(han + han, style);
    ASSERT_TRUE(plain && with && twice);
    EXPECT_FALSE(GlyphCache::Metrics(48, 0x4E2D).provided);
    EXPECT_TRUE(GlyphCache::Metrics(48, U'N').provided);
    EXPECT_EQ(with->quads.size(), plain->quads.size() + 1);
    EXPECT_GT(with->width, plain->width);
    EXPECT_EQ(with->width, TextLayout::LineWidth(DecodeUtf8("N" + han + "300"), 48));
    int named = 0;
    for (const std::string& line : Log::TakeRecent())
        if (line.find("U+4E2D") != std::string::npos) ++named;
    EXPECT_EQ(named, 1);
    // Malformed UTF-8 reads as U+FFFD, never past the end of the text.
    EXPECT_EQ(DecodeUtf8("a\xE4\xB8"), U"a\uFFFD\uFFFD");
    EXPECT_EQ(DecodeUtf8("\xC0\xAF!"), U"\uFFFD\uFFFD!");
    EXPECT_EQ(DecodeUtf8("N" + han), U"N\u4E2D");
}

// A counter that changes every frame lays its text out again from glyphs already in the atlas:
// once its digits have been seen, nothing is rasterised and no page changes.
TEST_F(TextLayoutTest, ATextChangeReusesCachedGlyphs) {
    Object& o = Widget("counter", 10, 10, 600, 60);
    auto& label = o.AddComponent<Label>();
    label.fontSize = 40;
    label.outlineWidth = 0.2f;
    label.alignment = TextAlignment::Left;
    label.text = "SCORE 0123456789";
    (void)Ui::Quads();
    const long rasterised = GlyphCache::rasterisations();
    const long layouts = TextCache::layouts();
    std::vector<std::uint64_t> versions;
    for (int p = 0; p < GlyphCache::Atlas().pageCount(); ++p)
        versions.push_back(GlyphCache::Atlas().version(p));

    for (int frame = 0; frame < 50; ++frame) {
        label.text = "SCORE " + std::to_string(98765 - frame * 7);
        label.color = {frame % 2 ? 1.0f : 0.2f, 1, 1, 1};  // colours are tints: no layout
        EXPECT_FALSE(Ui::Quads().empty());
    }
    EXPECT_EQ(GlyphCache::rasterisations(), rasterised);
    EXPECT_EQ(TextCache::layouts(), layouts + 50);
    ASSERT_EQ(GlyphCache::Atlas().pageCount(), static_cast<int>(versions.size()));
    for (int p = 0; p < GlyphCache::Atlas().pageCount(); ++p)
        EXPECT_EQ(GlyphCache::Atlas().version(p), versions[p]);

    // Another label of the same size and rim shares the glyphs.
    Object& other = Widget("best", 10, 100, 600, 60);
    auto& best = other.AddComponent<Label>();
    best.fontSize = 40;
    best.outlineWidth = 0.2f;
    best.text = "9876543210";
    (void)Ui::Quads();
    EXPECT_EQ(GlyphCache::rasterisations(), rasterised);
}

CoverageImage Square(int side, std::uint8_t cover) {
    CoverageImage img;
    img.Resize(side, side);
    std::fill(img.texels.begin(), img.texels.end(), cover);
    return img;
}

// Pages that fill up: a new page opens while there may be more; past that the page drawn from
// longest ago is emptied (its owner told first), never one drawn from in this frame, which
// rather lets one more page open; a glyph larger than a page gets a page of its size.
TEST(GlyphAtlasTest, AFullAtlasEmptiesThePageDrawnFromLongestAgo) {
    GlyphAtlas atlas(40, 2);  // one 30-texel glyph a page
    std::vector<int> emptied;
    atlas.onEvict = [&](int page) { emptied.push_back(page); };
    struct Step {
        const char* what;
        int drawn;      // a page drawn from in this frame before the glyph comes, or -1
        int page;       // where the glyph lands
        int evictions;  // pages emptied so far
        int pageCount;
    };
    const Step steps[] = {
        {"first page", -1, 0, 0, 1},
        {"second page", -1, 1, 0, 2},
        {"full: the page drawn longest ago goes", 1, 0, 1, 2},
        {"every page drawn this frame: one more opens", 1, 2, 1, 3},
    };
    std::uint8_t alpha = 10;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.page != 2) atlas.EndFrame();  // the last glyph comes in the same frame
        atlas.MarkUsed(s.drawn);
        const std::uint64_t before = s.page < atlas.pageCount() ? atlas.version(s.page) : 0;
        auto slot = atlas.Add(Square(30, alpha));
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->page, s.page);
        EXPECT_EQ(atlas.evictions(), s.evictions);
        EXPECT_EQ(atlas.pageCount(), s.pageCount);
        EXPECT_NE(atlas.version(s.page), before);
        // The glyph's texels are on the page with a clear texel round them.
        EXPECT_EQ(atlas.pixels(slot->page).At(slot->x, slot->y), alpha);
        EXPECT_EQ(atlas.pixels(slot->page).At(slot->x + 29, slot->y + 29), alpha);
        EXPECT_EQ(atlas.pixels(slot->page).At(slot->x - 1, slot->y), 0);
        EXPECT_EQ(atlas.pixels(slot->page).At(slot->x + 30, slot->y + 30), 0);
        alpha += 10;
    }
    EXPECT_EQ(emptied, std::vector<int>{0});
    auto big = atlas.Add(Square(100, 255));
    ASSERT_TRUE(big);
    EXPECT_GE(atlas.pixels(big->page).width, 102);
    EXPECT_FALSE(atlas.Add(CoverageImage{}));
    // Small glyphs share a page, shelf by shelf.
    GlyphAtlas roomy(64, 1);
    auto a = roomy.Add(Square(10, 1)), b = roomy.Add(Square(10, 1)), c = roomy.Add(Square(20, 1));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(roomy.pageCount(), 1);
    EXPECT_EQ(a->y, b->y);
    EXPECT_GE(b->x, a->x + 12);
}

// Labels over pages that fill up: a label whose glyphs were on an emptied page lays out again
// when next drawn and shows its own glyphs, not the newcomers', and the label drawn in the
// frame that emptied a page keeps its glyphs.
TEST_F(TextLayoutTest, ALabelWhosePageWasEmptiedLaysOutAgain) {
    GlyphCache::Shutdown(40, 2);  // one 40-pixel capital a page
    struct Restore {
        ~Restore() { GlyphCache::Shutdown(); }
    } restore;
    GlyphAtlas& atlas = GlyphCache::Atlas();
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    auto label = [&](const char* name, float y, const char* text) -> Label& {
        auto& l = Widget(name, 10, y, 400, 60).AddComponent<Label>();
        l.fontSize = 40;
        l.text = text;
        return l;
    };
    auto shows = [&](const Label& l, const char* text) {
        return Compare(Compose(*l.layout(), white, black),
                       Reference({text}, 40, 0, TextAlignment::Center, white, black))
                   .texels == 0;
    };
    Label& a = label("a", 10, "A");
    EXPECT_TRUE(shows(a, "A"));
    atlas.EndFrame();
    Label& b = label("b", 100, "B");
    EXPECT_TRUE(shows(b, "B"));
    ASSERT_EQ(atlas.pageCount(), 2);

    // B is drawn, then C needs room: A's page goes.
    atlas.EndFrame();
    EXPECT_TRUE(shows(b, "B"));
    Label& c = label("c", 200, "C");
    EXPECT_TRUE(shows(c, "C"));
    EXPECT_EQ(atlas.evictions(), 1);
    EXPECT_TRUE(shows(b, "B"));

    // A is drawn again: laid out anew (its old place now holds C), its glyph rasterised again.
    atlas.EndFrame();
    const long rasterised = GlyphCache::rasterisations();
    EXPECT_TRUE(shows(a, "A"));
    EXPECT_EQ(GlyphCache::rasterisations(), rasterised + 1);
    EXPECT_EQ(atlas.pageCount(), 2);
}

}  // namespace
}  // namespace platform
