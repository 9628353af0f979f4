#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/core/lifecycle.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {

constexpr float kWorldTextTexelsPerUnit = 100;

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

void DrawCanvas(Renderer& r) {
    Ui::Layout();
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
