#pragma once

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Object;
class Canvas;

/// How a widget's own unscaled rectangle [0, size] maps onto the screen:
/// screen = origin + scale * local.
struct UiFrame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 size;
    /// The pivot in the widget's own unscaled coordinates (pivot * size).
    Vec2 pivotLocal;

    Vec2 ToScreen(Vec2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
    RectTransform::Rect ScreenRect() const;
};

/// Layout of rect transforms inside their parents; used by the widgets and the Ui facade.
class UiLayout {
public:
    /// The frame of an object under a canvas: the canvas covers the logical screen; an object
    /// without a RectTransform takes its parent's frame.
    static UiFrame FrameOf(const Object& obj);
    /// FrameOf(obj) for an object whose parent lies under a screen canvas and has parentFrame:
    /// a walk down a canvas passes each frame on instead of climbing to the canvas again.
    static UiFrame FrameUnder(const Object& obj, const UiFrame& parentFrame);
    /// Writes each transform of the subtree from its layout (see RectTransform).
    static void Sync(Object& root);
    /// The object's screen-space canvas (not a world-space one); nullptr when none.
    static Canvas* ScreenCanvasOn(const Object& obj);
    /// The nearest object at or above obj with a Canvas and no Canvas above it; nullptr if none.
    static Object* RootCanvasOf(const Object& obj);

private:
    static UiFrame ChildFrame(const RectTransform& rt, const UiFrame& parent);
    static Vec2 EffectiveAnchored(const RectTransform& rt, const UiFrame& parent);
    static Vec2 AnchorReference(const RectTransform& rt, const UiFrame& parent);
    static UiFrame ScreenFrame();
    static void SyncWithin(Object& obj, const UiFrame& parentFrame, bool underCanvas);
};

}  // namespace platform
