#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/gestures.h"

namespace platform {

/// What the game may ask of input: the fingers on the screen (the mouse counts as one while its
/// button is held, and a finger being lifted still counts while its release is handled), whether
/// a point is over the user interface, and the pause, back, focus and key events.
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

    /// Handlers of the events below are keyed by owner (usually a behaviour's this), one each;
    /// see HandlerList for what is safe during a call and for owners the engine destroys.
    /// They run on the main loop in the frame's event step (or inside the Raise call).

    /// The pause button: Escape, P, a gamepad's Start (and the back keys below, which pause a
    /// level as they leave a menu). Every handler hears it.
    static void OnPausePressed(const void* owner, std::function<void()> handler);
    static void RemovePausePressed(const void* owner);
    static void RaisePausePressed();

    /// Back: Escape, Android's back key, a gamepad's B or Back. Only the newest handler hears
    /// it, so an overlay opened over a screen closes before the screen under it goes back.
    static void OnBackPressed(const void* owner, std::function<void()> handler);
    static void RemoveBackPressed(const void* owner);
    /// Returns whether a handler heard it.
    static bool RaiseBackPressed();

    /// The window lost focus or the app went to the background (false), or came back (true).
    /// Each change is raised once; every handler hears it.
    static void OnFocusChanged(const void* owner, std::function<void(bool focused)> handler);
    static void RemoveFocusChanged(const void* owner);
    /// Records and raises a change; repeating the current state raises nothing (the engine,
    /// which also pauses sound and saves the store on the way out).
    static void RaiseFocusChanged(bool focused);
    /// Whether the game has the player's attention (true until a focus loss).
    static bool hasFocus();

    /// A key went down on the desktop (repeats left out), by its lower-case name as the script
    /// command `key` spells it ("f3", "p", "escape", "tab", ...), before what the key does.
    static void OnKeyPressed(const void* owner, std::function<void(const std::string& key)> handler);
    static void RemoveKeyPressed(const void* owner);
    static void RaiseKeyPressed(const std::string& key);

    /// Tests only: forgets the handlers above and the focus state.
    static void ResetEvents();
};

}  // namespace platform
