/*
 * Turns a label's UTF-8 text into textured quads that point into the glyph atlas. Build decodes
 * the text, breaks it into lines, plans the pen positions of each line, and then emits one quad
 * per inked glyph, the outline's before the fill's. Line breaking and alignment both measure
 * through Plan, so a line is placed with the same width it was broken by. The UTF-8 functions at
 * the end stand apart from layout and keep no state.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>

#include "platform/ui/glyph_cache.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Only these ASCII characters separate words; a no-break space stays inside its word.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r';
}

std::vector<std::u32string> Split(const std::u32string& text, char32_t at) {
    // Starts with one string, so even empty text yields a line, and a trailing break adds an empty
    // line that counts in the height.
    std::vector<std::u32string> out(1);
    for (char32_t c : text) {
        if (c == at)
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

std::vector<std::u32string> Words(const std::u32string& paragraph) {
    std::vector<std::u32string> out;
    for (char32_t c : paragraph) {
        if (IsSpace(c)) {
            // An empty last string stands for a word not yet begun, so a run of spaces opens just
            // one.
            if (!out.empty() && !out.back().empty()) out.emplace_back();
        } else {
            if (out.empty()) out.emplace_back();
            out.back().push_back(c);
        }
    }
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// Breaks at line breaks, then between words where a line would be wider than wrapPx (runs
// of spaces between the words of a broken paragraph become one).
std::vector<std::u32string> Lines(const std::u32string& text, int sizePx, int wrapPx) {
    std::vector<std::u32string> out;
    for (const std::u32string& paragraph : Split(text, U'\n')) {
        // A paragraph that fits is kept with its spaces untouched; a wrapPx of 0 or less turns
        // wrapping off.
        if (wrapPx <= 0 || TextLayout::LineWidth(paragraph, sizePx) <= wrapPx) {
            out.push_back(paragraph);
            continue;
        }
        std::u32string line;
        for (const std::u32string& word : Words(paragraph)) {
            std::u32string candidate = line.empty() ? word : line + U' ' + word;
            // A single word wider than wrapPx still gets a line of its own; the check on line
            // avoids pushing an empty one before it.
            if (!line.empty() && TextLayout::LineWidth(candidate, sizePx) > wrapPx) {
                out.push_back(line);
                line = word;
            } else {
                line = std::move(candidate);
            }
        }
        // Pushes the last line, or an empty one for a too wide paragraph of nothing but spaces,
        // which keeps its height.
        out.push_back(line);
    }
    return out;
}

// A line's pens (pixels from its first pen) and how far its ink reaches left of the first.
struct LinePlan {
    std::vector<int> pens;
    int minX = 0, maxX = 0;
};

// Two glyphs with minX -1, maxX 9 and advance 10, kerned by -1, get pens 0 and 9; the pen ends at
// 19, so the extent is -1 to 19 and the width 20.
LinePlan Plan(const std::u32string& line, int sizePx) {
    LinePlan plan;
    int pen = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0) pen += GlyphCache::Kerning(sizePx, line[i - 1], line[i]);
        const GlyphMetrics& m = GlyphCache::Metrics(sizePx, line[i]);
        plan.pens.push_back(pen);
        plan.minX = std::min(plan.minX, pen + m.minX);
        plan.maxX = std::max(plan.maxX, pen + m.maxX);
        pen += m.advance;
    }
    // Counts the last advance as well as the ink, so trailing spaces widen the line.
    plan.maxX = std::max(plan.maxX, pen);
    return plan;
}

}  // namespace

int TextLayout::LineWidth(const std::u32string& line, int sizePx) {
    if (line.empty()) return 0;
    const LinePlan plan = Plan(line, sizePx);
    return plan.maxX - plan.minX;
}

std::optional<TextLayout> TextLayout::Build(const std::string& utf8, const TextStyle& style) {
    // Ready comes before any measuring, since everything below asks the cache for this size's
    // metrics.
    if (utf8.empty() || style.sizePx <= 0 || !GlyphCache::Ready(style.sizePx)) return std::nullopt;
    const int o = std::max(0, style.outlinePx);
    const std::vector<std::u32string> lines = Lines(DecodeUtf8(utf8), style.sizePx, style.wrapPx);
    std::vector<LinePlan> plans;
    int widest = 0;
    for (const std::u32string& line : lines) {
        plans.push_back(Plan(line, style.sizePx));
        if (!line.empty()) widest = std::max(widest, plans.back().maxX - plans.back().minX);
    }
    TextLayout layout;
    layout.width = widest + 2 * o;
    layout.height = static_cast<int>(lines.size()) * GlyphCache::LineSkip(style.sizePx) + 2 * o;
    // Text of line breaks alone, without an outline, has width 0 and ends here.
    if (layout.width <= 0 || layout.height <= 0) return std::nullopt;

    const int skip = GlyphCache::LineSkip(style.sizePx);
    auto add = [&](int rimPx) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            const LinePlan& plan = plans[i];
            const int w = plan.maxX - plan.minX;
            int x = 0;
            if (style.alignment == TextAlignment::Center) x = (widest - w) / 2;
            if (style.alignment == TextAlignment::Right) x = widest - w;
            // The pen of the first glyph, inside the rim and right of any ink that reaches back.
            const int penX = x + o - plan.minX, penY = static_cast<int>(i) * skip + o;
            for (std::size_t g = 0; g < lines[i].size(); ++g) {
                // A later Picture call may empty a page and end this pointer's validity, so all
                // that is needed from it is copied into the quad before the next glyph.
                const GlyphPicture* pic = GlyphCache::Picture(style.sizePx, rimPx, lines[i][g]);
                if (!pic) continue;
                // The glyph with its gutter, so that scaled text keeps its soft edges.
                const AtlasSlot& at = pic->slot;
                const CoverageImage& page = GlyphCache::Atlas().pixels(at.page);
                const int gut = GlyphAtlas::kGutter;
                const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
                GlyphQuad q;
                q.page = at.page;
                q.x = penX + plan.pens[g] + pic->left - gut;
                q.y = penY + pic->top - gut;
                q.width = at.width + 2 * gut;
                q.height = at.height + 2 * gut;
                // Covers the same texels as the quad has pixels, gutter included, so unscaled text
                // maps one to one.
                q.uv = {(at.x - gut) / pw, (at.y - gut) / ph, (at.x + at.width + gut) / pw,
                        (at.y + at.height + gut) / ph};
                q.rim = rimPx > 0;
                layout.quads.push_back(q);
                // Each page is listed once; TextCache::Get marks these pages as used whenever it
                // reuses the layout.
                if (std::find(layout.pages.begin(), layout.pages.end(), q.page) == layout.pages.end())
                    layout.pages.push_back(q.page);
            }
        }
    };
    // Rims of the whole text go in first, so drawing in order never lays one glyph's rim over a
    // neighbour's fill.
    if (o > 0) add(o);
    add(0);
    return layout;
}

// Malformed input never stops decoding: a bad byte becomes one replacement character and reading
// resumes at the very next byte.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte
        // or an impossible lead.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below stays within
        // it.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 more bytes. C3 A9
        // gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the least value 0x80 for two bytes, so it is refused; its 80
        // is then refused as a stray byte.
        if (!ok || c < kLeast[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

// Picks the shortest form by range: 0x20AC falls in the third and becomes E2 82 AC. The value is
// not checked, so c must already be a valid character.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace platform
