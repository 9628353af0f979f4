#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/registry.h"

namespace platform {

/// The root of a screen-space user interface. It covers the whole logical screen (pixels from
/// the bottom-left); widgets are objects below it with a RectTransform. Canvases are drawn
/// after the world, lower sortingOrder first, and the one drawn last gets presses first.
/// The canvas object's transform is kept at the screen centre so that a widget's world
/// position is its pivot in screen pixels.
///
/// A Canvas on an object below another canvas keeps its parent's layout; with overrideSorting
/// it draws its subtree (and takes presses) at its own sortingOrder, above lower orders.
///
/// A world-space canvas (worldSpace) only groups world labels, such as the money on a level
/// card: it takes no part in the screen's layout, and its labels draw among the sprites.
class Canvas : public Cloneable<Canvas, Component>, public Registered<Canvas> {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
    bool worldSpace = false;
    ZARVO_DESCRIBE(Canvas, sortingOrder, overrideSorting, worldSpace)
};

}  // namespace platform
