#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/core/lifecycle.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/text_cache.h"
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

struct TextTexture {
    TextureId texture = 0;
    long lastFrame = 0;
};

struct RenderState {
    Renderer* renderer = nullptr;
    // Text picture id -> texture; a picture not drawn in a frame gives its texture back.
    std::unordered_map<std::uint64_t, TextTexture> textures;
    long frame = 0;
};

RenderState& State() {
    static RenderState s;
    return s;
}

TextureId TextureFor(Renderer& r, const TextImage& img) {
    auto& s = State();
    auto& entry = s.textures[img.id];
    if (!entry.texture) entry.texture = r.CreateTexture(img.pixels);
    entry.lastFrame = s.frame;
    return entry.texture;
}

// Ends the frame's use of text textures (the world pass, which runs only with a camera, and the
// canvas pass share one frame count).
void ReleaseUnused(Renderer& r) {
    auto& s = State();
    for (auto it = s.textures.begin(); it != s.textures.end();) {
        if (it->second.lastFrame < s.frame) {
            if (it->second.texture) r.DestroyTexture(it->second.texture);
            it = s.textures.erase(it);
        } else {
            ++it;
        }
    }
    ++s.frame;
}

UvRect Flipped(UvRect uv, bool flipX, bool flipY) {
    if (flipX) std::swap(uv.u0, uv.u1);
    if (flipY) std::swap(uv.v0, uv.v1);
    return uv;
}

void DrawWorldTexts(Renderer& r) {
    for (const WorldText& t : Ui::WorldTexts()) {
        float hw = t.text->pixels.width / kWorldTextTexelsPerUnit / 2 * t.scale.x;
        float hh = t.text->pixels.height / kWorldTextTexelsPerUnit / 2 * t.scale.y;
        float rad = t.rotation * 3.14159265f / 180;
        float c = std::cos(rad), s = std::sin(rad);
        Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = {t.position.x + local[i].x * c - local[i].y * s,
                          t.position.y + local[i].x * s + local[i].y * c};
        r.DrawWorldQuad(TextureFor(r, *t.text), corners, UvRect{}, t.color, t.sortingOrder, t.position.z,
                        t.order);
    }
}

// A frame of the given width just outside the rectangle r.
void DrawFrame(Renderer& r, ScreenRect in, float width, Color color) {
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
    const ScreenRect ring{inner.x + e, inner.y + e, inner.width - 2 * e, inner.height - 2 * e};
    DrawFrame(r, ring, e, kFocusEdgeColor);
    DrawFrame(r, inner, w, kFocusRingColor);
    DrawFrame(r, {inner.x - w, inner.y - w, inner.width + 2 * w, inner.height + 2 * w}, e, kFocusEdgeColor);
}

void DrawCanvas(Renderer& r) {
    Ui::Layout();
    if (!r.collectsDrawList()) return;
    for (const UiQuad& q : Ui::Quads(r.drawsPixels())) {
        if (q.color.a <= 0) continue;
        ScreenRect rect{q.rect.x, q.rect.y, q.rect.width, q.rect.height};
        if (q.text) {
            r.DrawQuad(TextureFor(r, *q.text), rect, Flipped(UvRect{}, q.flipX, q.flipY), q.color);
        } else if (q.sprite) {
            TextureId tex = r.SpriteTexture(*q.sprite);
            r.DrawQuad(tex, rect, Flipped(Renderer::SpriteUv(*q.sprite), q.flipX, q.flipY), q.color);
        } else {
            r.DrawQuad(0, rect, UvRect{}, q.color);
        }
    }
    DrawFocus(r);
    ReleaseUnused(r);
}

}  // namespace

void Ui::AttachRenderer(Renderer& renderer) {
    DetachRenderer();
    InstallInputHooks();
    static bool layoutOnLoad = false;
    if (!layoutOnLoad) {
        layoutOnLoad = true;
        Lifecycle::OnSceneLoaded([](Scene&) { Ui::Layout(); });
    }
    State().renderer = &renderer;
    // World labels are only text, which a renderer that draws no pixels does without.
    renderer.AddWorldPass([](Renderer& r, Scene&) {
        if (State().renderer == &r && r.drawsPixels()) DrawWorldTexts(r);
    });
    renderer.AddCanvasPass([](Renderer& r, Scene&) {
        if (State().renderer == &r) DrawCanvas(r);
    });
}

void Ui::DetachRenderer() {
    auto& s = State();
    if (s.renderer)
        for (auto& [id, t] : s.textures)
            if (t.texture) s.renderer->DestroyTexture(t.texture);
    s.textures.clear();
    s.renderer = nullptr;
}

}  // namespace platform
