#include "platform/input/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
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
    std::uint64_t pressedObject = 0;  // Object::id() of the object the press landed on
};

struct PauseSubscription {
    const void* owner;
    std::function<void()> handler;
    bool live = true;
};

struct InputState {
    GestureRecognizer recognizer;
    std::vector<FingerSlot> slots;  // in the order they went down
    Vec2 pointer;
    std::function<bool(Vec2)> overUi;
    std::function<bool(int, Vec2)> uiDown;
    std::function<void(int, Vec2)> uiUp;
    std::vector<std::shared_ptr<PauseSubscription>> pause;
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> touchSources;
    std::int64_t nextTouchSource = 1;
    bool stickOutX = false;
    bool stickOutY = false;
};

InputState& S() {
    static auto* state = new InputState;
    return *state;
}

FingerSlot* SlotOf(std::int64_t source) {
    for (FingerSlot& s : S().slots)
        if (s.source == source) return &s;
    return nullptr;
}

// Fingers are numbered from 0, each taking the lowest number not held by a finger down.
int FreeFingerId() {
    int id = 0;
    while (std::any_of(S().slots.begin(), S().slots.end(),
                       [&](const FingerSlot& s) { return s.finger.id == id; }))
        ++id;
    return id;
}

void RaiseGestures() {
    for (const GestureEvent& e : S().recognizer.TakeEvents()) {
        if (e.kind == GestureEvent::Kind::Swipe)
            Gestures::RaiseSwipe(e.finger);
        else
            Gestures::RaiseTap(e.finger);
    }
}

Object* ObjectUnder(Vec2 screen) {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    std::vector<Collider2D*> hits = PhysicsWorld::OverlapPoint(world.xy());
    return hits.empty() ? nullptr : &hits.front()->object();
}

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

Vec2 ScreenCentre() {
    return {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
}

void Swipe(Vec2 direction) {
    Finger f;
    f.isActive = true;
    f.startPosition = ScreenCentre();
    f.swipeScaledDelta = direction * InputSystem::kKeySwipeDp;
    f.position = f.startPosition + f.swipeScaledDelta * Screen::dpiScale();
    Gestures::RaiseSwipe(f);
}

Vec2 MouseToScreen(int x, int y, const Window* window) {
    if (window) return window->WindowToScreen(static_cast<float>(x), static_cast<float>(y));
    return {static_cast<float>(x), static_cast<float>(Screen::height() - y)};
}

Vec2 TouchToScreen(float nx, float ny, const Window* window) {
    if (window) return window->NormalizedToScreen(nx, ny);
    return {nx * static_cast<float>(Screen::width()), (1 - ny) * static_cast<float>(Screen::height())};
}

std::int64_t TouchSource(SDL_TouchID touch, SDL_FingerID finger) {
    InputState& s = S();
    auto [it, added] = s.touchSources.try_emplace({touch, finger}, s.nextTouchSource);
    if (added) ++s.nextTouchSource;
    return it->second;
}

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
            return InputAction::DoubleTap;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_B:
            return InputAction::Pause;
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
    if (IsOverUi(S().pointer)) return true;
    const auto& slots = S().slots;
    return std::any_of(slots.begin(), slots.end(),
                       [](const FingerSlot& s) { return IsOverUi(s.finger.position); });
}

void Input::SetPointerOverUiQuery(std::function<bool(Vec2)> query) {
    S().overUi = std::move(query);
}

void Input::OnPausePressed(const void* owner, std::function<void()> handler) {
    RemovePausePressed(owner);
    S().pause.push_back(std::make_shared<PauseSubscription>(PauseSubscription{owner, std::move(handler)}));
}

void Input::RemovePausePressed(const void* owner) {
    auto& list = S().pause;
    for (auto& p : list)
        if (p->owner == owner) p->live = false;
    std::erase_if(list, [](const auto& p) { return !p->live; });
}

void Input::RaisePausePressed() {
    auto snapshot = S().pause;
    Lifecycle::DispatchScope scope;
    for (const auto& p : snapshot) {
        if (!p->live) continue;
        auto handler = p->handler;
        handler();
    }
}

void InputSystem::FingerDown(std::int64_t source, Vec2 screen, float seconds) {
    InputState& s = S();
    if (SlotOf(source)) FingerUp(source, screen, seconds);
    FingerSlot slot;
    slot.source = source;
    slot.finger.id = FreeFingerId();
    slot.finger.isActive = true;
    slot.finger.position = slot.finger.startPosition = screen;
    s.pointer = screen;
    int id = slot.finger.id;
    slot.onUi = s.uiDown ? s.uiDown(id, screen) : Input::IsOverUi(screen);
    bool onUi = slot.onUi;
    s.slots.push_back(slot);
    // A press on a button belongs to the button: it neither steers the rider nor presses the
    // world behind it.
    if (onUi) return;
    s.recognizer.SetDpiScale(Screen::dpiScale());
    s.recognizer.Down(id, screen, seconds);
    RaiseGestures();
    Object* pressed = ObjectUnder(screen);
    if (!pressed) return;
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
    FingerSlot slot = *found;
    std::erase_if(s.slots, [&](const FingerSlot& f) { return f.source == source; });
    if (slot.onUi) {
        if (s.uiUp) s.uiUp(slot.finger.id, screen);
        return;
    }
    s.recognizer.Up(slot.finger.id, screen, seconds);
    RaiseGestures();
    if (!slot.pressedWorld) return;
    Object* released = ObjectUnder(screen);
    if (released && released->id() == slot.pressedObject) Deliver(released, &Behaviour::OnMouseUpAsButton);
}

bool InputSystem::ClickObject(const std::string& name, float seconds) {
    Object* o = Find(name);
    Camera* camera = Camera::main();
    if (!o || !camera) return false;
    Collider2D* collider = o->GetComponent<Collider2D>();
    if (!collider) return false;
    Vec3 scale = o->transform().lossyScale();
    Vec3 centre =
        o->transform().position() + Vec3{collider->offset.x * scale.x, collider->offset.y * scale.y, 0};
    Vec3 screen = camera->WorldToScreenPoint(centre);
    FingerDown(kScriptSource, screen.xy(), seconds);
    FingerUp(kScriptSource, screen.xy(), seconds + kClickSeconds);
    return true;
}

void InputSystem::CancelFingers() {
    S().slots.clear();
    S().recognizer.Cancel();
}

void InputSystem::Perform(InputAction action) {
    switch (action) {
        case InputAction::SwipeUp:
            Swipe({0, 1});
            break;
        case InputAction::SwipeDown:
            Swipe({0, -1});
            break;
        case InputAction::SwipeLeft:
            Swipe({-1, 0});
            break;
        case InputAction::SwipeRight:
            Swipe({1, 0});
            break;
        case InputAction::DoubleTap: {
            Finger f;
            f.isActive = true;
            f.position = f.startPosition = ScreenCentre();
            f.tapCount = 2;
            Gestures::RaiseTap(f);
            break;
        }
        case InputAction::Pause:
            Input::RaisePausePressed();
            break;
    }
}

std::optional<InputAction> InputSystem::ActionForKey(int key) {
    switch (key) {
        case SDLK_UP:
        case SDLK_w:
            return InputAction::SwipeUp;
        case SDLK_DOWN:
        case SDLK_s:
            return InputAction::SwipeDown;
        case SDLK_LEFT:
        case SDLK_a:
            return InputAction::SwipeLeft;
        case SDLK_RIGHT:
        case SDLK_d:
            return InputAction::SwipeRight;
        case SDLK_SPACE:
            return InputAction::DoubleTap;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return InputAction::Pause;
        default:
            return std::nullopt;
    }
}

std::optional<InputAction> InputSystem::ActionForKey(const std::string& name) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::map<std::string, InputAction> kNames = {
        {"up", InputAction::SwipeUp},       {"w", InputAction::SwipeUp},
        {"down", InputAction::SwipeDown},   {"s", InputAction::SwipeDown},
        {"left", InputAction::SwipeLeft},   {"a", InputAction::SwipeLeft},
        {"right", InputAction::SwipeRight}, {"d", InputAction::SwipeRight},
        {"space", InputAction::DoubleTap},  {"escape", InputAction::Pause},
        {"back", InputAction::Pause},
    };
    auto it = kNames.find(n);
    if (it == kNames.end()) return std::nullopt;
    return it->second;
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
            S().pointer = at;
            if (SlotOf(kMouseSource)) FingerMove(kMouseSource, at, Seconds(e.motion.timestamp));
            return true;
        }
        case SDL_KEYDOWN: {
            if (e.key.repeat) return true;
            std::optional<InputAction> action = ActionForKey(e.key.keysym.sym);
            if (!action) return false;
            Perform(*action);
            return true;
        }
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

void InputSystem::SetUiPointer(std::function<bool(int, Vec2)> down, std::function<void(int, Vec2)> up) {
    S().uiDown = std::move(down);
    S().uiUp = std::move(up);
}

void InputSystem::Reset() {
    InputState& s = S();
    s.slots.clear();
    s.recognizer.Cancel();
    s.recognizer.TakeEvents();
    s.pointer = {};
    s.overUi = nullptr;
    s.uiDown = nullptr;
    s.uiUp = nullptr;
    for (auto& p : s.pause) p->live = false;
    s.pause.clear();
    s.touchSources.clear();
    s.nextTouchSource = 1;
    s.stickOutX = s.stickOutY = false;
}

}  // namespace platform
