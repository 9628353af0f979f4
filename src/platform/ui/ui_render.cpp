/*
 * Draws the user interface through the attached renderer: labels outside canvases in the world
 * pass, then canvas quads and the focus ring in the canvas pass. Both passes share one table of
 * glyph page textures, which PageTextureFor fills on first use. DrawCanvas finishes with
 * UploadChangedPages, once both passes have laid out their text. The textures belong to the
 * attached renderer, so DetachRenderer destroys them through it.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/glyph_cache.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {

constexpr float kWorldTextTexelsPerUnit = 100;
// The keyboard focus: a white ring round the focused button or card, edged dark on both sides
// so it reads on light and dark pictures alike (pixels).
constexpr float kFocusRingGap = 6;
constexpr float kFocusRingWidth = 6;
constexpr float kFocusEdgeWidth = 3;
constexpr Color kFocusRingColor{1, 1, 1, 1};
constexpr Color kFocusEdgeColor{0.1f, 0.07f, 0.05f, 0.9f};

// A glyph atlas page's texture and the page version it shows.
struct PageTexture {
    // 0 means that no texture has been made yet.
    TextureId texture = 0;
    std::uint64_t version = 0;
};

struct RenderState {
    Renderer* renderer = nullptr;
    std::vector<PageTexture> pages;
};

RenderState& State() {
    static RenderState s;
    return s;
}

// Copies row by row because the rows of the source lie from.width apart and those of the result
// r.width. The rectangle must lie inside the source; nothing here clips it.
CoverageImage Crop(const CoverageImage& from, const AtlasRect& r) {
    CoverageImage out;
    out.Resize(r.width, r.height);
    for (int row = 0; row < r.height; ++row)
        std::memcpy(&out.At(0, row),
                    from.texels.data() + static_cast<std::size_t>(r.y + row) * from.width + r.x,
                    static_cast<std::size_t>(r.width));
    return out;
}

TextureId PageTextureFor(Renderer& r, int page) {
    auto& s = State();
    GlyphAtlas& atlas = GlyphCache::Atlas();
    if (page < 0 || page >= atlas.pageCount()) return 0;
    // Growing the table may move its entries, so the reference is taken afterwards.
    if (static_cast<int>(s.pages.size()) <= page) s.pages.resize(page + 1);
    PageTexture& p = s.pages[page];
    if (!p.texture) {
        // The whole page goes up here, so the changes gathered so far are taken and dropped;
        // otherwise the next partial upload would include them again. A texture that already
        // exists is returned even if out of date, and UploadChangedPages refreshes it.
        p.texture = r.CreateCoverageTexture(atlas.pixels(page));
        p.version = atlas.version(page);
        (void)atlas.TakeChanges(page);
    }
    return p.texture;
}

// Once the frame's text is laid out (world labels and canvas alike), the texels of pages that
// took new glyphs are uploaded, once a page, before anything is drawn from them.
void UploadChangedPages(Renderer& r) {
    auto& s = State();
    GlyphAtlas& atlas = GlyphCache::Atlas();
    for (int i = 0; i < static_cast<int>(s.pages.size()); ++i) {
        PageTexture& p = s.pages[i];
        if (!p.texture) continue;
        // The atlas now has fewer pages. Clearing the entry lets PageTextureFor make a new texture
        // if the page returns.
        if (i >= atlas.pageCount()) {
            r.DestroyTexture(p.texture);
            p = {};
        } else if (p.version != atlas.version(i)) {
            if (const std::optional<AtlasRect> changed = atlas.TakeChanges(i))
                r.UpdateTextureRect(p.texture, changed->x, changed->y, Crop(atlas.pixels(i), *changed));
            p.version = atlas.version(i);
        }
    }
    atlas.EndFrame();
}

// Swapping the edges mirrors the picture while its rectangle stays in place.
UvRect Flipped(UvRect uv, bool flipX, bool flipY) {
    if (flipX) std::swap(uv.u0, uv.u1);
    if (flipY) std::swap(uv.v0, uv.v1);
    return uv;
}

void DrawWorldTexts(Renderer& r) {
    for (const WorldText& t : Ui::WorldTexts()) {
        const TextLayout& text = *t.text;
        // Measures from the text's centre: at scale 1, the left edge of a text 200 texels wide
        // lies at -1 world unit. A negative scale swaps the sides and so mirrors the text without
        // any flip flag.
        const float ux = t.scale.x / kWorldTextTexelsPerUnit, uy = t.scale.y / kWorldTextTexelsPerUnit;
        const float rad = t.rotation * 3.14159265f / 180;
        const float c = std::cos(rad), s = std::sin(rad);
        for (const GlyphQuad& g : text.quads) {
            // The glyph's corners from the text's centre, in world units before rotation.
            const float left = (g.x - text.width / 2.0f) * ux, right = left + g.width * ux;
            const float top = (text.height / 2.0f - g.y) * uy, bottom = top - g.height * uy;
            const Vec2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
            Vec2 corners[4];
            // Turns each corner about the text's centre, then moves it to the label's position; 90
            // degrees takes (1, 0) to (0, 1).
            for (int i = 0; i < 4; ++i)
                corners[i] = {t.position.x + local[i].x * c - local[i].y * s,
                              t.position.y + local[i].x * s + local[i].y * c};
            r.DrawWorldQuad(PageTextureFor(r, g.page), corners, g.uv, g.rim ? t.outlineColor : t.color,
                            t.sortingOrder, t.position.z, t.order);
        }
    }
}

// A frame of the given width just outside the rectangle r.
void DrawFrame(Renderer& r, ScreenRect in, float width, Color color) {
    // The bars above and below include the corners and the side bars stop short of them, so no
    // pixel is covered twice and a translucent colour stays even.
    const float x0 = in.x - width, y0 = in.y - width;
    const float w = in.width + 2 * width;
    r.DrawQuad(0, {x0, y0, w, width}, UvRect{}, color);
    r.DrawQuad(0, {x0, in.y + in.height, w, width}, UvRect{}, color);
    r.DrawQuad(0, {x0, in.y, width, in.height}, UvRect{}, color);
    r.DrawQuad(0, {in.x + in.width, in.y, width, in.height}, UvRect{}, color);
}

void DrawFocus(Renderer& r) {
    const std::optional<RectTransform::Rect> focus = KeyboardFocus::FocusRect();
    if (!focus) return;
    const float g = kFocusRingGap, w = kFocusRingWidth, e = kFocusEdgeWidth;
    const ScreenRect inner{focus->x - g, focus->y - g, focus->width + 2 * g, focus->height + 2 * g};
    // The three frames meet without gaps. Counted outwards from the focused rectangle, the dark
    // edge covers 3 to 6 pixels, the white ring 6 to 12 and the outer dark edge 12 to 15.
    const ScreenRect ring{inner.x + e, inner.y + e, inner.width - 2 * e, inner.height - 2 * e};
    DrawFrame(r, ring, e, kFocusEdgeColor);
    DrawFrame(r, inner, w, kFocusRingColor);
    DrawFrame(r, {inner.x - w, inner.y - w, inner.width + 2 * w, inner.height + 2 * w}, e, kFocusEdgeColor);
}

void DrawCanvas(Renderer& r) {
    // Comes before the draw-list test, so widgets' transforms are kept current even when nothing
    // is drawn.
    Ui::Layout();
    if (!r.collectsDrawList()) return;
    for (const UiQuad& q : Ui::Quads(r.drawsPixels())) {
        // Affects drawing alone: Raycast does not look at alpha, so an invisible picture can still
        // take presses.
        if (q.color.a <= 0) continue;
        ScreenRect rect{q.rect.x, q.rect.y, q.rect.width, q.rect.height};
        if (q.glyphPage >= 0) {
            r.DrawQuad(PageTextureFor(r, q.glyphPage), rect, Flipped(q.glyphUv, q.flipX, q.flipY), q.color);
        } else if (q.sprite) {
            TextureId tex = r.SpriteTexture(*q.sprite);
            r.DrawQuad(tex, rect, Flipped(Renderer::SpriteUv(*q.sprite), q.flipX, q.flipY), q.color);
        } else {
            r.DrawQuad(0, rect, UvRect{}, q.color);
        }
    }
    DrawFocus(r);
    UploadChangedPages(r);
}

}  // namespace

void Ui::AttachRenderer(Renderer& renderer) {
    // Frees the page textures through the previous renderer before another takes its place.
    DetachRenderer();
    InstallInputHooks();
    // The passes stay with their renderer after a detach, so each checks that its renderer is
    // still the attached one.
    State().renderer = &renderer;
    // World labels are only text, which a renderer that draws no pixels does without.
    renderer.AddWorldPass([](Renderer& r, Scene&) {
        if (State().renderer == &r && r.drawsPixels()) DrawWorldTexts(r);
    });
    renderer.AddCanvasPass([](Renderer& r, Scene&) {
        if (State().renderer == &r) DrawCanvas(r);
    });
}

// Does nothing harmful when none is attached. The emptied table makes the next renderer create its
// own textures.
void Ui::DetachRenderer() {
    auto& s = State();
    if (s.renderer)
        for (const PageTexture& p : s.pages)
            if (p.texture) s.renderer->DestroyTexture(p.texture);
    s.pages.clear();
    s.renderer = nullptr;
}

}  // namespace platform
