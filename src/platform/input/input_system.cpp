/*
 * Turns SDL events into finger presses, gestures and actions, all working on one shared
 * InputState. Touches and the left mouse button become fingers named by a source number; for each
 * source a down opens a slot, moves update it and an up closes it. The user interface gets the
 * first say on a press; otherwise it feeds the gesture recognizer, whose events are raised at
 * once, and then the world object under it. Keys, gamepad buttons and the stick take the other
 * path, through Perform, which also asks the user interface first. Scripted clicks and key presses
 * enter through the same functions as real ones.
 */
#include "platform/input/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/lifecycle.h"
#include "platform/core/object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/window.h"
#include "platform/input/gesture_recognizer.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"

namespace platform {
namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr float kStickFullTravel = 32767.0f;  // SDL's axis range

struct FingerSlot {
    std::int64_t source;
    Finger finger;
    bool onUi = false;
    bool pressedWorld = false;
    // Kept as an id rather than a pointer, so the release can compare it without touching an
    // object destroyed since the press.
    std::uint64_t pressedObject = 0;  // Object::id() of the object the press landed on
};

struct InputState {
    GestureRecognizer recognizer;
    std::vector<FingerSlot> slots;  // in the order they went down
    Vec2 pointer;
    // This hook and the three below may be empty, so each is tested before it is called; calling
    // an empty std::function throws.
    std::function<bool(Vec2)> overUi;
    std::function<bool(int, Vec2)> uiDown;
    std::function<void(int, Vec2)> uiUp;
    std::function<bool(InputAction)> uiKeys;
    // Gives each pair of touch device and finger ids one number, counted up from 1, which keeps
    // touches clear of the negative mouse and script sources.
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> touchSources;
    std::int64_t nextTouchSource = 1;
    // True from the moment the stick swipes on this axis until it comes back near rest, so one
    // push gives one swipe.
    bool stickOutX = false;
    bool stickOutY = false;
};

InputState& S() {
    static auto* state = new InputState;
    return *state;
}

// The pointer is good only until slots changes: adding or erasing a finger can move the elements,
// so look it up again after running any callback.
FingerSlot* SlotOf(std::int64_t source) {
    for (FingerSlot& s : S().slots)
        if (s.source == source) return &s;
    return nullptr;
}

// Fingers are numbered from 0, each taking the lowest number not held by a finger down.
int FreeFingerId() {
    // With fingers 0 and 2 down, 0 is refused and 1 is free, so the new finger becomes 1.
    int id = 0;
    while (std::any_of(S().slots.begin(), S().slots.end(),
                       [&](const FingerSlot& s) { return s.finger.id == id; }))
        ++id;
    return id;
}

// Runs after each step fed to the recognizer, so handlers hear a gesture inside the finger call
// that completed it. Every kind other than Swipe is raised as a tap.
void RaiseGestures() {
    for (const GestureEvent& e : S().recognizer.TakeEvents()) {
        if (e.kind == GestureEvent::Kind::Swipe)
            Gestures::RaiseSwipe(e.finger);
        else
            Gestures::RaiseTap(e.finger);
    }
}

Object* ObjectUnder(Vec2 screen) {
    return InputSystem::ObjectAt(screen);
}

// Calls one method on each active behaviour of the object. A called behaviour may destroy or
// deactivate the object or change its components, so the loop walks by index and checks the object
// and fetches the list afresh on every round instead of holding an iterator.
void Deliver(Object* o, void (Behaviour::*method)()) {
    Lifecycle::DispatchScope scope;
    for (std::size_t k = 0;; ++k) {
        if (!Object::IsAlive(o) || !o->activeInHierarchy()) return;
        const auto& comps = o->components();
        if (k >= comps.size()) return;
        auto* behaviour = dynamic_cast<Behaviour*>(comps[k].get());
        if (behaviour && behaviour->isActiveAndEnabled()) (behaviour->*method)();
    }
}

float Seconds(Uint32 sdlTimestampMs) {
    return static_cast<float>(sdlTimestampMs) / kMillisecondsPerSecond;
}

// The desktop keys by the names the script command `key` uses; the first name of a keycode is
// the one its key event carries.
struct KeyName {
    const char* name;
    SDL_Keycode keycode;
    std::optional<InputAction> action;
};

// Order matters where entries share a keycode, because searches by keycode stop at the first
// match. Tab by keycode is "tab" with FocusNext, so "shift+tab" is reached by name alone, and the
// Return key is reported as "enter" though "return" is also accepted. An entry without an action,
// such as "f3", is still a known key.
const KeyName kKeys[] = {
    {"up", SDLK_UP, InputAction::SwipeUp},          {"w", SDLK_w, InputAction::SwipeUp},
    {"down", SDLK_DOWN, InputAction::SwipeDown},    {"s", SDLK_s, InputAction::SwipeDown},
    {"left", SDLK_LEFT, InputAction::SwipeLeft},    {"a", SDLK_a, InputAction::SwipeLeft},
    {"right", SDLK_RIGHT, InputAction::SwipeRight}, {"d", SDLK_d, InputAction::SwipeRight},
    {"space", SDLK_SPACE, InputAction::DoubleTap},  {"escape", SDLK_ESCAPE, InputAction::Back},
    {"back", SDLK_AC_BACK, InputAction::Back},      {"p", SDLK_p, InputAction::Pause},
    {"tab", SDLK_TAB, InputAction::FocusNext},      {"shift+tab", SDLK_TAB, InputAction::FocusPrevious},
    {"enter", SDLK_RETURN, InputAction::Press},     {"enter", SDLK_KP_ENTER, InputAction::Press},
    {"return", SDLK_RETURN, InputAction::Press},    {"f3", SDLK_F3, std::nullopt},
};

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const KeyName* KeyByName(const std::string& name) {
    const std::string n = Lower(name);
    for (const KeyName& k : kKeys)
        if (n == k.name) return &k;
    return nullptr;
}

// The name a key event carries: the table's, else SDL's own name in lower case.
std::string NameOfKey(SDL_Keycode key, bool shift) {
    // Has to come before the table search, which would stop at plain "tab" for the same keycode.
    if (key == SDLK_TAB && shift) return "shift+tab";
    for (const KeyName& k : kKeys)
        if (k.keycode == key) return k.name;
    return Lower(SDL_GetKeyName(key));
}

Vec2 MouseToScreen(int x, int y, const Window* window) {
    if (window) return window->WindowToScreen(static_cast<float>(x), static_cast<float>(y));
    // Mouse y grows downwards and screen y upwards, so it is flipped: on a screen 720 high, a
    // mouse y of 20 becomes 700.
    return {static_cast<float>(x), static_cast<float>(Screen::height() - y)};
}

Vec2 TouchToScreen(float nx, float ny, const Window* window) {
    if (window) return window->NormalizedToScreen(nx, ny);
    // Touch positions arrive as fractions from the top-left: on a 1280 by 720 screen, (0.25, 0.25)
    // becomes (320, 540).
    return {nx * static_cast<float>(Screen::width()), (1 - ny) * static_cast<float>(Screen::height())};
}

std::int64_t TouchSource(SDL_TouchID touch, SDL_FingerID finger) {
    InputState& s = S();
    // An existing pair keeps its number, so the down, motion and up of one finger agree on the
    // source; the counter advances only when a pair is new.
    auto [it, added] = s.touchSources.try_emplace({touch, finger}, s.nextTouchSource);
    if (added) ++s.nextTouchSource;
    return it->second;
}

// The gap between the two thresholds stops a stick trembling near one of them from swiping
// repeatedly. A value of 20000 is about 0.61 of full travel and swipes once; nothing more happens
// until the value falls under 0.3, for example 9000 at about 0.27.
void Stick(float value, bool& out, InputAction negative, InputAction positive) {
    float v = value / kStickFullTravel;
    if (!out && std::abs(v) > InputSystem::kStickSwipeFraction) {
        out = true;
        InputSystem::Perform(v < 0 ? negative : positive);
    } else if (out && std::abs(v) < InputSystem::kStickRestFraction) {
        out = false;
    }
}

std::optional<InputAction> ActionForButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return InputAction::SwipeUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return InputAction::SwipeDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return InputAction::SwipeLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return InputAction::SwipeRight;
        case SDL_CONTROLLER_BUTTON_A:
            return InputAction::Confirm;
        case SDL_CONTROLLER_BUTTON_START:
            return InputAction::Pause;
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_B:
            return InputAction::Back;
        default:
            return std::nullopt;
    }
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(S().slots.size());
}

Finger Input::GetTouch(int i) {
    const auto& slots = S().slots;
    if (i < 0 || i >= static_cast<int>(slots.size())) return {};
    return slots[i].finger;
}

std::vector<Finger> Input::touches() {
    std::vector<Finger> out;
    for (const FingerSlot& s : S().slots) out.push_back(s.finger);
    return out;
}

Vec2 Input::pointerPosition() {
    return S().pointer;
}

bool Input::IsOverUi(Vec2 screen) {
    const auto& query = S().overUi;
    return query && query(screen);
}

bool Input::IsPointerOverUi() {
    // The pointer is tested apart from the fingers because a mouse hovering with no button held
    // has no slot.
    if (IsOverUi(S().pointer)) return true;
    const auto& slots = S().slots;
    return std::any_of(slots.begin(), slots.end(),
                       [](const FingerSlot& s) { return IsOverUi(s.finger.position); });
}

void Input::SetPointerOverUiQuery(std::function<bool(Vec2)> query) {
    S().overUi = std::move(query);
}

void InputSystem::FingerDown(std::int64_t source, Vec2 screen, float seconds) {
    InputState& s = S();
    // A second down without an up in between first ends the earlier press in full, so a source
    // never holds two slots here.
    if (SlotOf(source)) FingerUp(source, screen, seconds);
    FingerSlot slot;
    slot.source = source;
    slot.finger.id = FreeFingerId();
    slot.finger.isActive = true;
    slot.finger.position = slot.finger.startPosition = screen;
    s.pointer = screen;
    int id = slot.finger.id;
    // Once the down hook is installed its answer alone decides, and the over-UI query is not
    // asked. The finger is not yet in slots, so touchCount() leaves it out during this call.
    slot.onUi = s.uiDown ? s.uiDown(id, screen) : Input::IsOverUi(screen);
    bool onUi = slot.onUi;
    // Stored even when the user interface took the press, so that its release can be passed on to
    // the up hook.
    s.slots.push_back(slot);
    // A press on a button belongs to the button: it neither steers the rider nor presses the
    // world behind it.
    if (onUi) return;
    s.recognizer.SetDpiScale(Screen::dpiScale());
    s.recognizer.Down(id, screen, seconds);
    RaiseGestures();
    // Looked up after the gesture handlers have run, so it reflects whatever they changed in the
    // scene.
    Object* pressed = ObjectUnder(screen);
    if (!pressed) return;
    // Gesture handlers may have altered the slots, for instance through CancelFingers, so the
    // finger is searched for again. If it is gone, OnMouseDown is still delivered but no release
    // will be matched to it.
    if (FingerSlot* again = SlotOf(source)) {
        again->pressedWorld = true;
        again->pressedObject = pressed->id();
    }
    Deliver(pressed, &Behaviour::OnMouseDown);
}

void InputSystem::FingerMove(std::int64_t source, Vec2 screen, float seconds) {
    InputState& s = S();
    s.pointer = screen;
    FingerSlot* slot = SlotOf(source);
    // Motion of a source that is not down moves the pointer and nothing else.
    if (!slot) return;
    slot->finger.position = screen;
    if (slot->onUi) return;
    s.recognizer.Move(slot->finger.id, screen, seconds);
    RaiseGestures();
}

void InputSystem::FingerUp(std::int64_t source, Vec2 screen, float seconds) {
    InputState& s = S();
    s.pointer = screen;
    FingerSlot* found = SlotOf(source);
    if (!found) return;
    // The finger being lifted still counts as a touch while its release is handled, so a card
    // pressed and released by the mouse or a finger sees the touch that pressed it.
    found->finger.isActive = false;
    found->finger.position = screen;
    // A copy, because the callbacks below may change slots and leave found dangling. The slot is
    // removed by source at the end, which does no harm if it has already gone.
    const FingerSlot slot = *found;
    auto release = [&] { std::erase_if(s.slots, [&](const FingerSlot& f) { return f.source == source; }); };
    // Where the press began decides who hears the release: a finger that slid off the user
    // interface still ends there and never clicks the world.
    if (slot.onUi) {
        if (s.uiUp) s.uiUp(slot.finger.id, screen);
        release();
        return;
    }
    s.recognizer.Up(slot.finger.id, screen, seconds);
    RaiseGestures();
    if (slot.pressedWorld) {
        Object* released = ObjectUnder(screen);
        // Press and release must meet the same object, so sliding off a card before letting go
        // cancels the click.
        if (released && released->id() == slot.pressedObject)
            Deliver(released, &Behaviour::OnMouseUpAsButton);
    }
    release();
}

Object* InputSystem::ObjectAt(Vec2 screen) {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    std::vector<Collider2D*> hits = PhysicsWorld::OverlapPoint(world.xy());
    // The first hit wins, so which of several overlapping colliders is pressed follows the order
    // OverlapPoint returns.
    return hits.empty() ? nullptr : &hits.front()->object();
}

std::optional<Vec2> InputSystem::PressPoint(const Object& o) {
    Camera* camera = Camera::main();
    Collider2D* collider = o.GetComponent<Collider2D>();
    if (!camera || !collider) return std::nullopt;
    Vec3 scale = o.transform().lossyScale();
    // The collider's offset is in the object's own units, so it is scaled first: an offset of (1,
    // 0.5) under a scale of 2 moves the centre by (2, 1).
    Vec3 centre =
        o.transform().position() + Vec3{collider->offset.x * scale.x, collider->offset.y * scale.y, 0};
    return camera->WorldToScreenPoint(centre).xy();
}

bool InputSystem::ClickObject(const std::string& name, float seconds) {
    Object* o = Find(name);
    return o && PressObject(*o, seconds);
}

// True means the touch was sent, not that this object heard it: the user interface or another
// collider over the same point may take it. The point is worked out once, before the press, so the
// object is not read again after a handler may have destroyed it.
bool InputSystem::PressObject(const Object& o, float seconds) {
    std::optional<Vec2> at = PressPoint(o);
    if (!at) return false;
    FingerDown(kScriptSource, *at, seconds);
    FingerUp(kScriptSource, *at, seconds + kClickSeconds);
    return true;
}

// Neither the up hook nor OnMouseUpAsButton is called. When the real finger lifts later, FingerUp
// finds no slot and just updates the pointer.
void InputSystem::CancelFingers() {
    S().slots.clear();
    S().recognizer.Cancel();
}

SwipeDirection InputSystem::SwipeOf(InputAction action) {
    switch (action) {
        case InputAction::SwipeUp:
            return SwipeDirection::Up;
        case InputAction::SwipeDown:
            return SwipeDirection::Down;
        case InputAction::SwipeLeft:
            return SwipeDirection::Left;
        case InputAction::SwipeRight:
            return SwipeDirection::Right;
        default:
            return SwipeDirection::None;
    }
}

void InputSystem::Perform(InputAction action) {
    // The user interface's keyboard focus goes first: arrows move it while it shows.
    if (const auto& ui = S().uiKeys; ui && ui(action)) return;
    switch (action) {
        case InputAction::SwipeUp:
        case InputAction::SwipeDown:
        case InputAction::SwipeLeft:
        case InputAction::SwipeRight:
            Gestures::Swipe(SwipeOf(action));
            break;
        case InputAction::DoubleTap:
        case InputAction::Confirm:
            Gestures::Tap(2);
            break;
        case InputAction::Back:
            // Back leaves a menu; in a level, where nothing goes back, it pauses like Escape does.
            Input::RaiseBackPressed();
            // Raised whether or not a back handler heard the press, since the result of the call
            // above is not used.
            Input::RaisePausePressed();
            break;
        case InputAction::Pause:
            Input::RaisePausePressed();
            break;
        case InputAction::FocusNext:
        case InputAction::FocusPrevious:
        case InputAction::Press:
            break;  // only the user interface's focus does something with them
    }
}

// By keycode alone Shift cannot be seen, so Tab gives FocusNext here. An unknown key and a known
// key without an action both give nullopt; IsKeyName tells names apart.
std::optional<InputAction> InputSystem::ActionForKey(int key) {
    for (const KeyName& k : kKeys)
        if (k.keycode == key) return k.action;
    return std::nullopt;
}

std::optional<InputAction> InputSystem::ActionForKey(const std::string& name) {
    const KeyName* k = KeyByName(name);
    return k ? k->action : std::nullopt;
}

bool InputSystem::IsKeyName(const std::string& name) {
    return KeyByName(name) != nullptr;
}

bool InputSystem::PressKey(const std::string& name) {
    const KeyName* k = KeyByName(name);
    if (!k) return false;
    // Handlers get the table's spelling, so "F3" is heard as "f3". The event goes out before the
    // action, the same order as for a real key down.
    Input::RaiseKeyPressed(k->name);
    if (k->action) Perform(*k->action);
    return true;
}

bool InputSystem::HandleEvent(const SDL_Event& e, const Window* window) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            std::int64_t source = TouchSource(e.tfinger.touchId, e.tfinger.fingerId);
            Vec2 at = TouchToScreen(e.tfinger.x, e.tfinger.y, window);
            float seconds = Seconds(e.tfinger.timestamp);
            if (e.type == SDL_FINGERDOWN)
                FingerDown(source, at, seconds);
            else if (e.type == SDL_FINGERMOTION)
                FingerMove(source, at, seconds);
            else
                FingerUp(source, at, seconds);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports each touch as the mouse; the finger already counted it.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            Vec2 at = MouseToScreen(e.button.x, e.button.y, window);
            float seconds = Seconds(e.button.timestamp);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                FingerDown(kMouseSource, at, seconds);
            else
                FingerUp(kMouseSource, at, seconds);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Vec2 at = MouseToScreen(e.motion.x, e.motion.y, window);
            // Set for hovering too; FingerMove is called only while the left button holds a slot.
            S().pointer = at;
            if (SlotOf(kMouseSource)) FingerMove(kMouseSource, at, Seconds(e.motion.timestamp));
            return true;
        }
        case SDL_KEYDOWN: {
            if (e.key.repeat) return true;
            const std::string name = NameOfKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_SHIFT) != 0);
            Input::RaiseKeyPressed(name);
            // Looked up by name rather than keycode, so that Shift+Tab finds its own entry and
            // moves the focus backwards.
            std::optional<InputAction> action = ActionForKey(name);
            if (action) Perform(*action);
            return action.has_value();
        }
        // A controller has to be opened before SDL sends its button and axis events. Here which is
        // a device index, whereas in the removal event below it is an instance id, hence the
        // different lookup.
        case SDL_CONTROLLERDEVICEADDED:
            SDL_GameControllerOpen(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                SDL_GameControllerClose(pad);
            return true;
        case SDL_CONTROLLERBUTTONDOWN: {
            std::optional<InputAction> action = ActionForButton(e.cbutton.button);
            if (action) Perform(*action);
            return action.has_value();
        }
        // Each axis keeps its own latch, so a diagonal push can swipe once on both. Other axes are
        // reported as input but do nothing.
        case SDL_CONTROLLERAXISMOTION:
            // SDL's stick y grows downwards.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                Stick(e.caxis.value, S().stickOutX, InputAction::SwipeLeft, InputAction::SwipeRight);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                Stick(e.caxis.value, S().stickOutY, InputAction::SwipeUp, InputAction::SwipeDown);
            return true;
        default:
            return false;
    }
}

void InputSystem::SetUiKeys(std::function<bool(InputAction)> handler) {
    S().uiKeys = std::move(handler);
}

void InputSystem::SetUiPointer(std::function<bool(int, Vec2)> down, std::function<void(int, Vec2)> up) {
    S().uiDown = std::move(down);
    S().uiUp = std::move(up);
}

void InputSystem::Reset() {
    InputState& s = S();
    s.slots.clear();
    s.recognizer.Cancel();
    // Takes the events still waiting and drops them, so no gesture from before the reset is raised
    // later.
    s.recognizer.TakeEvents();
    s.pointer = {};
    s.overUi = nullptr;
    s.uiDown = nullptr;
    s.uiUp = nullptr;
    s.uiKeys = nullptr;
    Input::ResetEvents();
    s.touchSources.clear();
    // Numbering may restart only because the map was emptied just above; otherwise two touches
    // could share a source.
    s.nextTouchSource = 1;
    s.stickOutX = s.stickOutY = false;
}

}  // namespace platform
