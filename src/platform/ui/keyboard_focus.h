#pragma once

#include <optional>
#include <vector>

#include "platform/ui/rect_transform.h"

namespace platform {

class Object;
enum class InputAction;

/// Keyboard (and gamepad) navigation of the screen on the desktop: a visible focus moves between
/// what a press could reach, and Enter presses it by the same path as a click or a touch.
/// Main thread only.
///
/// What the focus can reach: every interactable Selectable (buttons, dropdowns) with navigable
/// set, and every active object with an enabled Focusable and a collider, provided a press on
/// its centre would land on it now (it is on screen, and nothing drawn over it takes the press).
/// Tab order is the order the objects were made in.
///
/// Keys (InputSystem offers its actions here first):
///   Tab / Shift+Tab: the next / previous one, round the end; the first / last when no focus shows.
///   Arrows (and the gamepad's d-pad and stick): the nearest one that way. They move the focus
///     only while one shows, or when nothing listens to swipes; otherwise they stay swipes, so
///     the rider keeps its keys. With no focus showing, the first one takes it.
///   Enter: presses the focused one; with no focus showing, shows it on the first one.
///   A gamepad's A: presses the focused one while a focus shows; otherwise it stays a double tap.
/// A touch or a mouse press hides the focus, and so does the focused object going out of reach
/// (a scene load, a page turned, a button hidden).
class KeyboardFocus {
public:
    /// What the focus can reach now, in Tab order.
    static std::vector<Object*> Reachable();
    /// The focused object while a focus shows, else nullptr.
    static Object* focused();
    /// Shows the focus on obj; false (and nothing changes) when obj is out of reach.
    static bool Focus(const Object& obj);
    /// Hides the focus.
    static void Clear();
    /// Where the focus is drawn: the focused widget's rectangle, or the screen rectangle of the
    /// focused object's sprite (pixels from the bottom-left). nullopt while no focus shows.
    static std::optional<RectTransform::Rect> FocusRect();
    /// Presses the focused object as a click on it would; false while no focus shows.
    static bool PressFocused();
    /// The input system's hook (see InputSystem::SetUiKeys): whether the focus took the action.
    static bool HandleAction(InputAction action);
    /// Whether the focus itself is pressing (its own press does not hide it).
    static bool pressing();
};

}  // namespace platform
