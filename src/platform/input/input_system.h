#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/input/gestures.h"

union SDL_Event;

namespace platform {

class Object;
class Window;

/// The desktop mapping of keys and gamepad buttons onto what a finger would do, the pause and
/// back presses, and the keyboard focus of the user interface.
///   Swipe*: arrows, WASD, a gamepad's d-pad and left stick (they move the focus instead while
///     the user interface takes them, see SetUiKeys).
///   DoubleTap: Space. Confirm: a gamepad's A, which presses the focused widget while a focus
///     shows and is a double tap otherwise.
///   Pause: P, a gamepad's Start. Back: Escape, Android's back key, a gamepad's B or Back; it
///     raises the back press and then the pause press.
///   FocusNext / FocusPrevious: Tab / Shift+Tab. Press: Enter (also the keypad's).
enum class InputAction {
    SwipeUp,
    SwipeDown,
    SwipeLeft,
    SwipeRight,
    DoubleTap,
    Confirm,
    Pause,
    Back,
    FocusNext,
    FocusPrevious,
    Press
};

/// Turns SDL events into fingers, gestures, presses on world objects and the pause press.
/// Main thread only. Gesture and press callbacks run inside these calls (the frame's event step).
class InputSystem {
public:
    /// The finger source for the mouse (SDL finger sources are touch device and finger ids).
    static constexpr std::int64_t kMouseSource = -1;
    /// The finger source of ClickObject's touch.
    static constexpr std::int64_t kScriptSource = -2;
    /// How long ClickObject's touch stays down (seconds): a tap.
    static constexpr float kClickSeconds = 0.05f;
    /// A gamepad stick pushed past this (of full travel) swipes once...
    static constexpr float kStickSwipeFraction = 0.6f;
    /// ...and must come back under this before it swipes again.
    static constexpr float kStickRestFraction = 0.3f;

    /// Handles one SDL event: touch fingers; the left mouse button as a finger (mouse events SDL
    /// makes from touches are dropped, else one tap would count twice); keys and gamepad buttons
    /// through the desktop mapping (key repeats ignored); gamepads plugged in are opened (the
    /// caller inits SDL_INIT_GAMECONTROLLER). window maps positions onto the logical screen; with
    /// nullptr the window is taken to be the logical screen. Returns whether the event was input.
    static bool HandleEvent(const SDL_Event& e, const Window* window);

    /// A finger of a source went down, moved, or came up at a screen pixel (from the bottom-left)
    /// at a time in seconds (any clock, the same for every call). The runner and tests use these.
    /// Down offers the press to the user interface first; a press that lands there neither makes
    /// gestures nor reaches world objects. Otherwise a press on a collider calls OnMouseDown on
    /// its object's behaviours, and its release over the same object OnMouseUpAsButton.
    static void FingerDown(std::int64_t source, Vec2 screen, float seconds);
    static void FingerMove(std::int64_t source, Vec2 screen, float seconds);
    static void FingerUp(std::int64_t source, Vec2 screen, float seconds);
    /// Presses and releases, with a touch, the screen point over the centre of the collider of
    /// the active object named name (the runner's click on a pressable object). False when there
    /// is no such object with a collider, or no main camera.
    static bool ClickObject(const std::string& name, float seconds);
    /// The same press and release on an object (the keyboard's Enter on a focused card).
    static bool PressObject(const Object& o, float seconds);
    /// The screen point a press on the object lands on: its collider's centre through the main
    /// camera. nullopt without a collider or a main camera.
    static std::optional<Vec2> PressPoint(const Object& o);
    /// The world object a press at a screen pixel lands on (the collider nearest the camera);
    /// nullptr over none, or without a main camera. The user interface is not asked.
    static Object* ObjectAt(Vec2 screen);
    /// Lets go of every finger without a gesture or a release (focus lost, scene load).
    static void CancelFingers();

    /// Does what the desktop mapping says: offers the action to the user interface's keys hook
    /// first; otherwise swipes (Gestures::Swipe), double taps (Gestures::Tap), or raises the
    /// back and pause presses.
    static void Perform(InputAction action);
    /// The swipe of an arrow's action; None for an action that is no swipe.
    static SwipeDirection SwipeOf(InputAction action);
    /// The action of a key by SDL keycode, or by name ("up", "w", "space", "escape", "p",
    /// "tab", "shift+tab", "enter", ...); nullopt for a key with none (such as "f3").
    static std::optional<InputAction> ActionForKey(int sdlKeycode);
    static std::optional<InputAction> ActionForKey(const std::string& name);
    /// Whether a key name is known: up down left right w a s d space escape back p tab
    /// shift+tab enter return f3 (any case).
    static bool IsKeyName(const std::string& name);
    /// A key press by name, as a key down from the keyboard: raises Input's key event, then
    /// performs the key's action. False for an unknown name.
    static bool PressKey(const std::string& name);

    /// The user interface's keyboard hook: it is offered every action first and returns whether
    /// it took it (moving or pressing its focus). Without it every action does its default.
    static void SetUiKeys(std::function<bool(InputAction)> handler);

    /// The user interface's pointer entry points (Ui::PointerDown returns whether the press
    /// landed on it, Ui::PointerUp). Without them the over-UI query decides and nothing is told.
    static void SetUiPointer(std::function<bool(int fingerId, Vec2 screen)> down,
                             std::function<void(int fingerId, Vec2 screen)> up);

    /// Tests only: forgets fingers, presses, the tap count, Input's event handlers and hooks.
    static void Reset();
};

}  // namespace platform
