#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace platform {

/// Layout of a user-interface object inside its parent's rectangle, in screen pixels.
/// The anchors are fractions of the parent's rectangle; anchoredPosition places the pivot
/// relative to the anchor point. Objects under a Canvas use this instead of world positions.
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
    };
    Rect ScreenRect() const;

    ZARVO_DESCRIBE(RectTransform, anchoredPosition, sizeDelta, pivot, anchorMin, anchorMax)
};

}  // namespace platform
