#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/object.h"
#include "platform/ui/glyph_cache.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui_layout.h"

namespace platform {

namespace {

// An outline width of 1 is a rim a tenth of the font size thick.
constexpr float kOutlineFractionOfSize = 0.1f;
constexpr int kMaxFontPixels = 1024;

long& LayoutCount() {
    static long count = 0;
    return count;
}

TextStyle StyleOf(const Label& label) {
    TextStyle style;
    style.sizePx = std::clamp(static_cast<int>(std::lround(label.fontSize)), 1, kMaxFontPixels);
    style.outlinePx = TextCache::OutlinePixels(label.outlineWidth, label.fontSize);
    style.alignment = label.alignment;
    if (auto* rt = label.object().GetComponent<RectTransform>();
        rt && label.wordWrap && UiLayout::RootCanvasOf(label.object()))
        style.wrapPx = std::max(0, static_cast<int>(std::lround(rt->size().x)));
    return style;
}

}  // namespace

struct Label::Cached {
    std::string text;
    TextStyle style;
    long epoch = 0;
    std::optional<TextLayout> layout;
};

Label::Label() = default;
Label::Label(const Label& other) = default;
Label::~Label() = default;

const TextLayout* Label::layout() const {
    return TextCache::Get(*this);
}

int TextCache::OutlinePixels(float outlineWidth, float fontSize) {
    if (outlineWidth <= 0) return 0;
    return std::max(1, static_cast<int>(std::lround(outlineWidth * fontSize * kOutlineFractionOfSize)));
}

const TextLayout* TextCache::Get(const Label& label) {
    if (label.text.empty()) return nullptr;
    const TextStyle style = StyleOf(label);
    auto& cached = const_cast<Label&>(label).cached_;
    if (cached && cached->text == label.text && cached->style == style &&
        cached->epoch == GlyphCache::epoch()) {
        // The glyphs are drawn from in this frame: their pages stay.
        if (cached->layout)
            for (int page : cached->layout->pages) GlyphCache::Atlas().MarkUsed(page);
        return cached->layout ? &*cached->layout : nullptr;
    }
    // Copies of a label share its layout until one of them changes: make a fresh one.
    auto fresh = std::make_shared<Label::Cached>();
    fresh->text = label.text;
    fresh->style = style;
    fresh->layout = TextLayout::Build(label.text, style);
    // Laying out may have emptied a page for new glyphs; the layout is made after that.
    fresh->epoch = GlyphCache::epoch();
    ++LayoutCount();
    cached = std::move(fresh);
    return cached->layout ? &*cached->layout : nullptr;
}

long TextCache::layouts() {
    return LayoutCount();
}

void TextCache::Shutdown() {
    GlyphCache::Shutdown();
}

}  // namespace platform
