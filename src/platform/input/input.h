#pragma once

#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/gestures.h"

namespace platform {

/// What the game may ask of input: the fingers on the screen (the mouse counts as one while its
/// button is held), whether a point is over the user interface, and the pause (back) button.
class Input {
public:
    /// Fingers down now, in the order they went down.
    static int touchCount();
    /// The i-th finger down (0 <= i < touchCount()); a default finger when out of range.
    static Finger GetTouch(int i);
    static std::vector<Finger> touches();
    /// Where the pointer was last seen: the mouse, or the last finger (screen pixels).
    static Vec2 pointerPosition();

    /// Whether a press at the point would land on the user interface.
    static bool IsOverUi(Vec2 screen);
    /// Whether the pointer or any finger down is over the user interface.
    static bool IsPointerOverUi();
    /// Installed by the user interface; without it nothing is over the user interface.
    static void SetPointerOverUiQuery(std::function<bool(Vec2 screen)> query);

    /// The pause (back) button was pressed: Escape, a gamepad's start or back button, Android's
    /// back key. Handlers are keyed by owner, one each; removing one during the call is safe.
    static void OnPausePressed(const void* owner, std::function<void()> handler);
    static void RemovePausePressed(const void* owner);
    /// Raises the pause press (input system, scenario runner, tests).
    static void RaisePausePressed();
};

}  // namespace platform
