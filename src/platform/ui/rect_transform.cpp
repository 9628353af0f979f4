/*
 * Works out where each widget lies on the screen, and writes that place back into its transform. A
 * frame is built from the parent's frame downwards, starting from the whole screen at the
 * outermost screen canvas. FrameOf computes one on demand by recursing up the parents and changes
 * nothing; Sync walks a subtree, parents first, and stores the results. Both go through
 * EffectiveAnchored, which compares the transform with the position of the last Sync to notice
 * moves made by the game.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/gfx/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"

namespace platform {

RectTransform::Rect UiFrame::ScreenRect() const {
    Vec2 a = origin;
    Vec2 b = ToScreen(size);
    // A negative scale mirrors the widget; the rectangle it covers stays the same.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

RectTransform::Rect RectTransform::ScreenRect() const {
    return UiLayout::FrameOf(object()).ScreenRect();
}

Vec2 RectTransform::size() const {
    return UiLayout::FrameOf(object()).size;
}

UiFrame UiLayout::ScreenFrame() {
    UiFrame f;
    f.size = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // The pivot is the middle of the screen, matching where SyncWithin puts a root canvas.
    f.pivotLocal = f.size * 0.5f;
    return f;
}

Canvas* UiLayout::ScreenCanvasOn(const Object& obj) {
    auto* canvas = obj.GetComponent<Canvas>();
    return canvas && !canvas->worldSpace ? canvas : nullptr;
}

Object* UiLayout::RootCanvasOf(const Object& obj) {
    Object* root = nullptr;
    // The walk goes on to the top, so the outermost screen canvas wins; obj itself counts.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (ScreenCanvasOn(t->object())) root = &t->object();
    return root;
}

// The pivot picks a point between the two anchors. In a parent 800 wide with anchors 0.25 and
// 0.75, pivot 0.5 gives 200 + 400 * 0.5 = 400; with equal anchors the pivot makes no difference.
Vec2 UiLayout::AnchorReference(const RectTransform& rt, const UiFrame& parent) {
    Vec2 lo{parent.size.x * rt.anchorMin.x, parent.size.y * rt.anchorMin.y};
    Vec2 hi{parent.size.x * rt.anchorMax.x, parent.size.y * rt.anchorMax.y};
    return {lo.x + (hi.x - lo.x) * rt.pivot.x, lo.y + (hi.y - lo.y) * rt.pivot.y};
}

Vec2 UiLayout::EffectiveAnchored(const RectTransform& rt, const UiFrame& parent) {
    Vec3 local = rt.transform().localPosition();
    Vec2 moved{local.x, local.y};
    // An exact comparison works because SyncWithin writes the same value to the transform and to
    // syncedLocal_.
    if (moved == rt.syncedLocal_) return rt.anchoredPosition;
    // The game moved the transform since the last layout: the pivot now sits at moved,
    // measured from the parent's pivot.
    return moved + parent.pivotLocal - AnchorReference(rt, parent);
}

UiFrame UiLayout::ChildFrame(const RectTransform& rt, const UiFrame& parent) {
    Vec2 anchorSpan{parent.size.x * (rt.anchorMax.x - rt.anchorMin.x),
                    parent.size.y * (rt.anchorMax.y - rt.anchorMin.y)};
    UiFrame f;
    // Equal anchors leave sizeDelta as the size; anchors 0 and 1 in an 800 wide parent with
    // sizeDelta -40 give 760.
    f.size = anchorSpan + rt.sizeDelta;
    f.pivotLocal = {rt.pivot.x * f.size.x, rt.pivot.y * f.size.y};
    Vec2 pivotInParent = AnchorReference(rt, parent) + EffectiveAnchored(rt, parent);
    Vec3 s = rt.transform().localScale();
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    Vec2 pivotOnScreen = parent.ToScreen(pivotInParent);
    // Scaling keeps the pivot in place: with the pivot at 400 on screen and 50 inside the widget,
    // scale 2 puts the origin at 300, scale 1 at 350.
    f.origin = {pivotOnScreen.x - f.scale.x * f.pivotLocal.x, pivotOnScreen.y - f.scale.y * f.pivotLocal.y};
    return f;
}

UiFrame UiLayout::FrameOf(const Object& obj) {
    const Transform* parent = obj.transform().parent();
    auto* canvas = ScreenCanvasOn(obj);
    // A screen canvas nested in another is laid out like any child; only the outermost fills the
    // screen.
    bool isRoot = canvas && (!parent || !RootCanvasOf(parent->object()));
    if (isRoot) return ScreenFrame();
    UiFrame parentFrame = parent ? FrameOf(parent->object()) : ScreenFrame();
    if (auto* rt = obj.GetComponent<RectTransform>()) return ChildFrame(*rt, parentFrame);
    return parentFrame;
}

// One step of FrameOf for a caller that already has the parent's frame. It does not look for a
// root canvas, so obj should be below one.
UiFrame UiLayout::FrameUnder(const Object& obj, const UiFrame& parentFrame) {
    if (auto* rt = obj.GetComponent<RectTransform>()) return ChildFrame(*rt, parentFrame);
    return parentFrame;
}

void UiLayout::Sync(Object& obj) {
    const Transform* parent = obj.transform().parent();
    SyncWithin(obj, parent ? FrameOf(parent->object()) : ScreenFrame(),
               parent && RootCanvasOf(parent->object()));
}

// Sync for one object whose parent's frame is known (after the parent was synced), then its
// children with this object's frame.
void UiLayout::SyncWithin(Object& obj, const UiFrame& parentFrame, bool underCanvas) {
    const Transform* parent = obj.transform().parent();
    auto* canvas = ScreenCanvasOn(obj);
    auto* rt = obj.GetComponent<RectTransform>();
    if (canvas && !underCanvas) {
        Vec3 p = obj.transform().position();
        // Children's local positions are measured from this centre, which makes their world
        // positions screen pixels. Depth is kept.
        obj.transform().SetPosition({Screen::width() * 0.5f, Screen::height() * 0.5f, p.z});
    } else if (rt && parent) {
        // Must be read before the transform and syncedLocal_ are written, or a move by the game
        // would be lost.
        Vec2 anchored = EffectiveAnchored(*rt, parentFrame);
        // The inverse of EffectiveAnchored: with parent pivot 400, reference 0 and anchored 100,
        // local is -300, and a move to -300 reads back as 100.
        Vec2 local = AnchorReference(*rt, parentFrame) + anchored - parentFrame.pivotLocal;
        rt->anchoredPosition = anchored;
        Vec3 old = obj.transform().localPosition();
        obj.transform().SetLocalPosition({local.x, local.y, old.z});
        rt->syncedLocal_ = local;
    }
    // Most widgets are leaves: a frame of their own is needed only to lay out children.
    if (obj.transform().children().empty()) return;
    // Computed after the writes above, so children are laid out from the position just stored.
    const UiFrame frame = canvas && !underCanvas ? ScreenFrame()
                          : rt                   ? ChildFrame(*rt, parentFrame)
                                                 : parentFrame;
    const bool childrenUnderCanvas = underCanvas || canvas;
    for (Transform* child : obj.transform().children())
        SyncWithin(child->object(), frame, childrenUnderCanvas);
}

}  // namespace platform
