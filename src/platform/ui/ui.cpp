/*
 * Turns the active scene's canvases into layers of elements, back to front, and uses that one walk
 * both to draw and to find the widget under a screen point. BuildLayers opens a layer for each
 * enabled root canvas and Walk fills it, parents before children. Quads reads the layers forwards
 * and Raycast reads them backwards, so what is drawn last is hit first. Layers are rebuilt on each
 * call; what lasts between calls is the map of presses by finger, which PointerDown fills,
 * PointerUp empties and StateColor reads to tint a held button.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/lifecycle.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/sprite.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/label.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"

namespace platform {

namespace {

// The scenario runner's presses come from a finger no real touch screen reports.
constexpr int kScriptedFingerId = 9000;

// One object can add several of these, such as a picture and a label. Hits are tested against
// rect, the object's whole rectangle, while quad.rect may be smaller, so the empty margin beside
// an aspect-fitted picture still takes presses.
struct Element {
    Object* object = nullptr;
    RectTransform::Rect rect{};
    bool hittable = false;
    bool drawn = false;
    UiQuad quad;
    // A label: its layout, drawn glyph by glyph over quad.rect, rims in rimColor.
    const TextLayout* text = nullptr;
    Color rimColor;
};

// Elements stand in walk order, later ones on top. The sequence is the layer's index when it was
// made and settles ties between equal sorting orders.
struct Layer {
    int sortingOrder = 0;
    int sequence = 0;
    std::vector<Element> elements;
};

// The id is kept beside the pointer because a new widget may be allocated at the address of a
// destroyed one. A null target records a press that landed on no selectable.
struct Press {
    const Selectable* target = nullptr;
    std::uint64_t objectId = 0;
};

std::map<int, Press>& Presses() {
    static std::map<int, Press> presses;
    return presses;
}

// Scales alpha alone; the colour channels are not premultiplied.
Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// A text colour as the glyphs are tinted: channels kept to 0..1, the label's own alpha.
Color Ink(Color c, float alpha) {
    // The alpha of c itself is dropped: the outline is passed the label's alpha, so rim and fill
    // fade together.
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), alpha};
}

Color Tinted(Color c, Color tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// Stays true while the finger is down, even after it slides off the widget, since the entry goes
// only on release or cancel.
bool IsHeld(const Selectable& sel) {
    for (const auto& [finger, press] : Presses())
        if (press.target == &sel && press.objectId == sel.object().id()) return true;
    return false;
}

// How a button shows its state on its own picture.
Color StateColor(const Object& obj, Color c) {
    auto* sel = obj.GetComponent<Selectable>();
    if (!sel || !sel->enabled()) return c;
    // Tested before the held state, so a button that stops being interactable during a press shows
    // the disabled tint.
    if (!sel->IsInteractable()) return Tinted(c, sel->disabledTint);
    if (IsHeld(*sel)) return Tinted(c, sel->pressedTint);
    return c;
}

// Shrinks one side and centres the result. A square sprite in a 200 by 100 rectangle has aspect 1
// against 2, so the width becomes 100 and x moves right by 50. Sizes of zero or less return r as
// it is, which also keeps the divisions valid.
RectTransform::Rect FitAspect(RectTransform::Rect r, const Sprite& s) {
    if (s.w <= 0 || s.h <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = s.w / s.h;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// Takes the scale without its sign, as mirroring is left to the flip flags. Text larger than its
// box is not clipped: centred text 140 wide in a box of 100 starts 20 pixels left of it.
RectTransform::Rect PlaceText(const UiFrame& frame, const TextLayout& text, TextAlignment alignment) {
    RectTransform::Rect box = frame.ScreenRect();
    float w = text.width * std::abs(frame.scale.x);
    float h = text.height * std::abs(frame.scale.y);
    float x = box.x + (box.width - w) / 2;
    if (alignment == TextAlignment::Left) x = box.x;
    if (alignment == TextAlignment::Right) x = box.x + box.width - w;
    float y = box.y + (box.height - h) / 2;
    // Whole pixels keep unscaled text crisp.
    return {std::round(x), std::round(y), w, h};
}

// drawing: also make the quads (and rasterise changed labels); presses need only rectangles.
// frame: the object's own, passed down from its parent's.
void Walk(Object& obj, const UiFrame& frame, float alpha, bool blocks, std::size_t layer,
          std::vector<Layer>& layers, bool isRoot, bool drawing, bool text) {
    // Leaving here drops the whole subtree, since children are reached only through their parent.
    if (!obj.activeSelf()) return;
    if (obj.GetComponent<CanvasGroup>())
        for (auto* group : obj.GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. Once a group lets presses
            // through, no deeper group can turn them back on. Both values are passed by copy, so
            // siblings of this object are unaffected.
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
    if (!isRoot)
        if (auto* nested = UiLayout::ScreenCanvasOn(obj);
            nested && nested->enabled() && nested->overrideSorting) {
            // Layers are passed by index because this push_back may move them in memory, which
            // would leave a reference held by a calling Walk dangling.
            layers.push_back({nested->sortingOrder, static_cast<int>(layers.size()), {}});
            layer = layers.size() - 1;
        }
    RectTransform::Rect rect = frame.ScreenRect();
    bool hasRect = obj.GetComponent<RectTransform>() != nullptr;
    bool flipX = frame.scale.x < 0, flipY = frame.scale.y < 0;
    // Tells the selectable step below whether a picture or label of this object already takes its
    // presses.
    bool graphicHit = false;

    if (auto* image = obj.GetComponent<UiImage>(); image && image->enabled() && hasRect) {
        Element e;
        e.object = &obj;
        e.rect = rect;
        e.drawn = true;
        e.hittable = image->raycastTarget && blocks;
        e.quad.rect = image->preserveAspect && image->sprite ? FitAspect(rect, *image->sprite) : rect;
        e.quad.sprite = image->sprite;
        e.quad.color = Faded(StateColor(obj, image->color), alpha);
        e.quad.flipX = flipX;
        e.quad.flipY = flipY;
        graphicHit = e.hittable;
        layers[layer].elements.push_back(e);
    }
    // The press walk asks only whether the text is empty and never calls TextCache, so finding a
    // widget rasterises no glyphs.
    if (auto* label = obj.GetComponent<Label>(); label && label->enabled() && !drawing) {
        if (label->raycastTarget && blocks && !label->text.empty()) {
            Element e;
            e.object = &obj;
            e.rect = rect;
            e.hittable = true;
            graphicHit = true;
            layers[layer].elements.push_back(e);
        }
    } else if (label && label->enabled() && text) {
        if (const TextLayout* layout = TextCache::Get(*label)) {
            Element e;
            e.object = &obj;
            e.rect = rect;
            e.drawn = true;
            e.hittable = label->raycastTarget && blocks;
            e.quad.rect = PlaceText(frame, *layout, label->alignment);
            e.text = layout;
            e.quad.color = Faded(Ink(label->color, label->color.a), alpha);
            e.rimColor = Faded(Ink(label->outlineColor, label->color.a), alpha);
            e.quad.flipX = flipX;
            e.quad.flipY = flipY;
            graphicHit = graphicHit || e.hittable;
            layers[layer].elements.push_back(e);
        }
    }
    // A button without a picture of its own still takes presses on its rectangle.
    if (auto* sel = obj.GetComponent<Selectable>();
        sel && sel->enabled() && !graphicHit && hasRect && blocks) {
        // The drawn flag stays false, so Quads passes over this element.
        Element e;
        e.object = &obj;
        e.rect = rect;
        e.hittable = true;
        layers[layer].elements.push_back(e);
    }
    // Children come after their parent's own elements, so they lie above it, and later siblings
    // lie above earlier ones.
    for (Transform* child : obj.transform().children()) {
        Object& o = child->object();
        if (o.activeSelf())
            Walk(o, UiLayout::FrameUnder(o, frame), alpha, blocks, layer, layers, false, drawing, text);
    }
}

// The root canvases of the active scene, in creation order: found through the canvas list,
// not by looking at every object.
std::vector<Object*> RootCanvases() {
    std::vector<Object*> roots;
    const Scene& scene = SceneManager::ActiveScene();
    for (Canvas* c : Registered<Canvas>::All()) {
        if (!c->attached()) continue;
        Object* o = &c->object();
        // Requiring c to be the object's screen canvas leaves out world-space canvases and any
        // further canvas on the same object.
        if (o->scene() != &scene || o->destroyed() || UiLayout::ScreenCanvasOn(*o) != c) continue;
        if (o->activeInHierarchy() && UiLayout::RootCanvasOf(*o) == o) roots.push_back(o);
    }
    std::sort(roots.begin(), roots.end(), [](Object* a, Object* b) { return a->id() < b->id(); });
    return roots;
}

std::vector<Layer> BuildLayers(bool drawing, bool text) {
    std::vector<Object*> roots = RootCanvases();
    std::erase_if(roots, [](Object* o) { return !UiLayout::ScreenCanvasOn(*o)->enabled(); });
    std::stable_sort(roots.begin(), roots.end(), [](Object* a, Object* b) {
        return UiLayout::ScreenCanvasOn(*a)->sortingOrder < UiLayout::ScreenCanvasOn(*b)->sortingOrder;
    });
    std::vector<Layer> layers;
    for (Object* root : roots) {
        layers.push_back(
            {UiLayout::ScreenCanvasOn(*root)->sortingOrder, static_cast<int>(layers.size()), {}});
        Walk(*root, UiLayout::FrameOf(*root), 1, true, layers.size() - 1, layers, true, drawing, text);
    }
    // Sorted again because nested canvases were added during the walk. Roots of order 0 and 10,
    // with a nested canvas of 20 under the first, are pushed as 0, 20, 10 and end as 0, 10, 20, so
    // the nested one covers the second root.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
    });
    return layers;
}

}  // namespace

// Disabled root canvases are laid out too: RootCanvases tests whether objects are active, and only
// BuildLayers drops disabled canvases.
void Ui::Layout() {
    for (Object* o : RootCanvases()) UiLayout::Sync(*o);
}

// A label's glyphs over its text box (scaled and mirrored with it), rims first.
void AppendGlyphs(const Element& e, std::vector<UiQuad>& out) {
    const TextLayout& t = *e.text;
    const RectTransform::Rect& box = e.quad.rect;
    // The box is the picture's size times the absolute scale, so these ratios give that scale
    // back.
    const float sx = box.width / t.width, sy = box.height / t.height;
    for (const GlyphQuad& g : t.quads) {
        // Mirroring moves the glyph's place within the picture: at x 10 and 20 wide in a picture
        // of 100, it goes to 70. The flip flags copied into q mirror the glyph itself when drawn.
        const int x = e.quad.flipX ? t.width - g.x - g.width : g.x;
        const int top = e.quad.flipY ? t.height - g.y - g.height : g.y;
        UiQuad q = e.quad;
        // Glyphs are measured from the top and the screen from the bottom: a glyph 20 high at top
        // 5 in a picture of 50 has its lower edge at 25.
        q.rect = {box.x + x * sx, box.y + (t.height - top - g.height) * sy, g.width * sx, g.height * sy};
        q.glyphPage = g.page;
        q.glyphUv = g.uv;
        if (g.rim) q.color = e.rimColor;
        out.push_back(q);
    }
}

std::vector<UiQuad> Ui::Quads(bool withText) {
    std::vector<UiQuad> out;
    for (auto& layer : BuildLayers(true, withText))
        for (auto& e : layer.elements) {
            if (!e.drawn) continue;
            if (e.text)
                AppendGlyphs(e, out);
            else
                out.push_back(e.quad);
        }
    return out;
}

// A label with a canvas at or above it is skipped, so none comes out of both this and Quads.
std::vector<WorldText> Ui::WorldTexts() {
    std::vector<WorldText> out;
    const Scene& scene = SceneManager::ActiveScene();
    for (Label* label : Registered<Label>::All()) {
        if (!label->enabled() || !label->attached()) continue;
        Object* o = &label->object();
        if (o->scene() != &scene || o->destroyed() || !o->activeInHierarchy() || UiLayout::RootCanvasOf(*o))
            continue;
        const TextLayout* layout = TextCache::Get(*label);
        if (!layout) continue;
        Vec3 s = o->transform().lossyScale();
        out.push_back({layout,
                       o->transform().position(),
                       {s.x, s.y},
                       o->transform().rotation(),
                       Ink(label->color, label->color.a),
                       Ink(label->outlineColor, label->color.a),
                       label->sortingOrder,
                       o->id()});
    }
    return out;
}

// The first hittable element ends the search even if it is no button, so a plain picture hides the
// buttons beneath it.
Object* Ui::Raycast(Vec2 screen) {
    auto layers = BuildLayers(false, false);
    for (auto l = layers.rbegin(); l != layers.rend(); ++l)
        for (auto e = l->elements.rbegin(); e != l->elements.rend(); ++e)
            if (e->hittable && e->rect.Contains(screen)) return e->object;
    return nullptr;
}

bool Ui::IsPointerOverUi(Vec2 screen) {
    return Raycast(screen) != nullptr;
}

// Climbs from the hit object, so a press on a button's caption finds the button. A disabled
// selectable is passed over, and a canvas's own object is tested before the climb stops there.
Selectable* Ui::SelectableAt(Vec2 screen) {
    Object* hit = Raycast(screen);
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (auto* sel = t->object().GetComponent<Selectable>(); sel && sel->enabled()) return sel;
        // Presses do not bubble out of a canvas (an open dropdown list is a canvas of its own).
        if (UiLayout::ScreenCanvasOn(t->object())) break;
    }
    return nullptr;
}

bool Ui::PointerDown(int fingerId, Vec2 screen) {
    // A player who reaches for the mouse or the screen has left the keyboard.
    if (!KeyboardFocus::pressing()) KeyboardFocus::Clear();
    Selectable* sel = SelectableAt(screen);
    // Stored even when null, replacing any earlier press of the same finger.
    Presses()[fingerId] = {sel, sel ? sel->object().id() : 0};
    return Raycast(screen) != nullptr;
}

void Ui::PointerUp(int fingerId, Vec2 screen) {
    auto it = Presses().find(fingerId);
    if (it == Presses().end()) return;
    Press press = it->second;
    // Erased before OnClick, so a handler may cancel or start presses without upsetting this call.
    Presses().erase(it);
    if (!press.target) return;
    Selectable* sel = SelectableAt(screen);
    // The pressed widget may be gone: compare without touching it.
    if (sel && sel == press.target && sel->object().id() == press.objectId && sel->IsInteractable())
        sel->OnClick();
}

// A release that comes later finds no entry and clicks nothing.
void Ui::CancelPresses() {
    Presses().clear();
}

void Ui::InstallInputHooks() {
    // A scene built before any renderer came (the first one) is laid out all the same.
    static bool layoutOnLoad = false;
    // The setters below may run again harmlessly, but a listener is added on each call, so it is
    // registered once.
    if (!layoutOnLoad) {
        layoutOnLoad = true;
        Lifecycle::OnSceneLoaded([](Scene&) { Ui::Layout(); });
    }
    Input::SetPointerOverUiQuery(&Ui::IsPointerOverUi);
    InputSystem::SetUiPointer(&Ui::PointerDown, &Ui::PointerUp);
    InputSystem::SetUiKeys(&KeyboardFocus::HandleAction);
}

std::optional<Vec2> Ui::ClickPoint(const std::string& name) {
    Object* obj = Find(name);
    if (!obj) return std::nullopt;
    auto* sel = obj->GetComponent<Selectable>();
    auto* rt = obj->GetComponent<RectTransform>();
    if (!sel || !rt || !UiLayout::RootCanvasOf(*obj)) return std::nullopt;
    return rt->ScreenRect().center();
}

// Goes through the ordinary press path, so a covering or non-interactable widget can prevent the
// click; true means only that the named widget was found.
bool Ui::Click(const std::string& name) {
    auto point = ClickPoint(name);
    if (!point) return false;
    PointerDown(kScriptedFingerId, *point);
    PointerUp(kScriptedFingerId, *point);
    return true;
}

}  // namespace platform
