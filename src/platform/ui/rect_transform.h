#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace platform {

/// Layout of a user-interface object inside its parent's rectangle, in screen pixels.
/// The anchors are fractions of the parent's rectangle; anchoredPosition places the pivot
/// relative to the anchor point. Objects under a Canvas use this instead of world positions.
///
/// The object's transform follows the layout: its world position is the pivot in screen
/// pixels, and its local scale scales the rectangle about the pivot. A move through the
/// transform (SetPosition, SetLocalPosition, position tweens) is taken into anchoredPosition
/// at the next layout; when both change between layouts, the transform's move wins.
class RectTransform : public Cloneable<RectTransform, Component> {
public:
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};

    /// The rectangle on the logical screen, pixels from the bottom-left: x, y, width, height.
    struct Rect {
        float x, y, width, height;
        bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
        Vec2 center() const { return {x + width / 2, y + height / 2}; }
    };
    /// Where the widget is drawn and hit: the layout rectangle with the scales of the object
    /// and its parents applied about their pivots.
    Rect ScreenRect() const;
    /// Width and height of the layout rectangle before any scale (pixels).
    Vec2 size() const;

    ZARVO_DESCRIBE(RectTransform, anchoredPosition, sizeDelta, pivot, anchorMin, anchorMax)

private:
    friend class UiLayout;
    /// The local position the last layout wrote, to tell whether the game moved the transform since.
    Vec2 syncedLocal_;
};

}  // namespace platform
