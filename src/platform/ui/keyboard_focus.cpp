/*
 * Finds what a press could reach now, remembers one such object as the focus, and presses it.
 * HandleAction is the way in for keys: it re-checks the stored focus, then presses it, moves it or
 * declines the action. The shared state holds an object id, and focused() looks that id up in the
 * active scene and tests its reach on each call. So a focus that has gone out of reach reads as
 * none, even before its id is cleared.
 */
#include "platform/ui/keyboard_focus.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/gestures.h"
#include "platform/input/input_system.h"
#include "platform/ui/focusable.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"

namespace platform {

namespace {

// The keyboard's presses on widgets come from a finger no touch screen reports.
constexpr int kKeyboardFingerId = 9001;
// A world object with no sprite is outlined this far round its press point (pixels).
constexpr float kBareObjectHalfSize = 40;

// Keeping an id instead of a pointer means a destroyed object is simply not found at the next
// lookup.
struct FocusState {
    std::uint64_t objectId = 0;  // 0: no focus shows
    bool pressing = false;
};

FocusState& F() {
    static FocusState state;
    return state;
}

bool OnScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width()) &&
           p.y <= static_cast<float>(Screen::height());
}

// A widget is in reach when a press on its centre would click it now.
bool WidgetInReach(const Object& o, const Selectable& sel) {
    // Without a root screen canvas the rectangle has no place on the screen, so such a widget is
    // refused.
    if (!sel.navigable || !sel.IsInteractable() || !UiLayout::RootCanvasOf(o)) return false;
    const auto* rect = o.GetComponent<RectTransform>();
    if (!rect) return false;
    const Vec2 centre = rect->ScreenRect().center();
    // The hit test must return this very widget: one covered at its centre by another Selectable
    // is out of reach.
    return OnScreen(centre) && Ui::SelectableAt(centre) == &sel;
}

// A pressable world object is in reach when a touch on its collider's centre would reach it.
bool ObjectInReach(const Object& o) {
    const auto* marker = o.GetComponent<Focusable>();
    if (!marker || !marker->enabled() || !o.activeInHierarchy()) return false;
    const std::optional<Vec2> at = InputSystem::PressPoint(o);
    return at && OnScreen(*at) && !Ui::IsPointerOverUi(*at) && InputSystem::ObjectAt(*at) == &o;
}

// An enabled Selectable decides alone; its object's Focusable is consulted only when the
// Selectable is absent or disabled.
bool InReach(const Object& o) {
    if (!o.activeInHierarchy()) return false;
    if (const auto* sel = o.GetComponent<Selectable>(); sel && sel->enabled()) return WidgetInReach(o, *sel);
    return ObjectInReach(o);
}

Vec2 CentreOf(const Object& o) {
    if (const auto* rect = o.GetComponent<RectTransform>(); rect && UiLayout::RootCanvasOf(o))
        return rect->ScreenRect().center();
    // The zero fallback is not met for objects that passed ObjectInReach, which requires a press
    // point.
    return InputSystem::PressPoint(o).value_or(Vec2{});
}

// The nearest reachable object that way: the most in line and the closest (alignment over
// distance), as a player reading the screen would expect.
Object* Nearest(const std::vector<Object*>& reach, const Object& from, Vec2 dir) {
    const Vec2 origin = CentreOf(from);
    Object* best = nullptr;
    float bestScore = 0;
    for (Object* o : reach) {
        if (o == &from) continue;
        const Vec2 v = CentreOf(*o) - origin;
        const float along = v.x * dir.x + v.y * dir.y;
        // Drops what lies behind or exactly sideways, and also a zero v, which would divide by
        // zero below.
        if (along <= 0) continue;
        // This is the cosine of the angle divided by the distance. Going right, an offset of (100,
        // 0) scores 100/10000 = 0.01 and (60, 80), equally far, scores 60/10000 = 0.006. On a tie
        // the earlier object stays.
        const float score = along / (v.x * v.x + v.y * v.y);
        if (score > bestScore) {
            bestScore = score;
            best = o;
        }
    }
    return best;
}

bool Show(Object* o) {
    if (!o) return false;
    F().objectId = o->id();
    return true;
}

bool IsArrow(InputAction a) {
    return InputSystem::SwipeOf(a) != SwipeDirection::None;
}

}  // namespace

// Runs a hit test for each candidate, so the result holds only for the present layout and scene.
std::vector<Object*> KeyboardFocus::Reachable() {
    std::vector<Object*> out;
    for (Object* o : SceneManager::ActiveScene().Objects())
        if (InReach(*o)) out.push_back(o);
    return out;
}

Object* KeyboardFocus::focused() {
    if (F().objectId == 0) return nullptr;
    for (Object* o : SceneManager::ActiveScene().Objects())
        if (o->id() == F().objectId) return InReach(*o) ? o : nullptr;
    // The id belongs to no object of the active scene, as after a scene change.
    return nullptr;
}

bool KeyboardFocus::Focus(const Object& obj) {
    if (!InReach(obj)) return false;
    F().objectId = obj.id();
    return true;
}

void KeyboardFocus::Clear() {
    F().objectId = 0;
}

bool KeyboardFocus::pressing() {
    return F().pressing;
}

std::optional<RectTransform::Rect> KeyboardFocus::FocusRect() {
    Object* o = focused();
    if (!o) return std::nullopt;
    if (const auto* rect = o->GetComponent<RectTransform>(); rect && UiLayout::RootCanvasOf(*o))
        return rect->ScreenRect();
    const Camera* camera = Camera::main();
    if (const auto* sprite = o->GetComponent<SpriteRenderer>(); sprite && camera) {
        const Bounds b = sprite->bounds();
        // The projected corners may come out in either order, hence the min and abs below.
        const Vec3 lo = camera->WorldToScreenPoint(b.Min());
        const Vec3 hi = camera->WorldToScreenPoint(b.Max());
        return RectTransform::Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                                   std::abs(hi.y - lo.y)};
    }
    const Vec2 c = CentreOf(*o);
    return RectTransform::Rect{c.x - kBareObjectHalfSize, c.y - kBareObjectHalfSize, 2 * kBareObjectHalfSize,
                               2 * kBareObjectHalfSize};
}

bool KeyboardFocus::PressFocused() {
    Object* o = focused();
    if (!o) return false;
    // Set around the whole press, so that code run by it can tell the focus's own press from a
    // player's touch.
    F().pressing = true;
    if (o->GetComponent<Selectable>()) {
        const Vec2 centre = CentreOf(*o);
        // Down and up at the same point make a complete click, and leave no finger held on the
        // widget.
        Ui::PointerDown(kKeyboardFingerId, centre);
        Ui::PointerUp(kKeyboardFingerId, centre);
    } else {
        InputSystem::PressObject(*o, Time::unscaledTime());
    }
    // The press may have run game code that removed the object, so o is not used after it.
    F().pressing = false;
    return true;
}

bool KeyboardFocus::HandleAction(InputAction action) {
    Object* current = focused();
    // Forgets a focus that went out of reach; otherwise it would reappear by itself once the
    // object could be reached again.
    if (!current) F().objectId = 0;
    // With no focus showing, Confirm is declined and stays free for other listeners.
    if (action == InputAction::Confirm) return current && PressFocused();
    const bool navigation = IsArrow(action) || action == InputAction::FocusNext ||
                            action == InputAction::FocusPrevious || action == InputAction::Press;
    if (!navigation) return false;
    // While nothing shows, arrows belong to whoever listens to swipes.
    if (IsArrow(action) && !current && Gestures::HasSwipeHandlers()) return false;
    const std::vector<Object*> reach = Reachable();
    if (reach.empty()) return false;
    // The first key only shows the focus: even Press does not press here, it needs a second
    // stroke.
    if (!current) return Show(action == InputAction::FocusPrevious ? reach.back() : reach.front());
    if (action == InputAction::Press) return PressFocused();
    if (IsArrow(action)) {
        // With nothing that way the focus stays put, yet the arrow still counts as taken.
        if (Object* next = Nearest(reach, *current, UnitOf(InputSystem::SwipeOf(action)))) Show(next);
        return true;
    }
    auto it = std::find(reach.begin(), reach.end(), current);
    const auto n = static_cast<std::ptrdiff_t>(reach.size());
    const std::ptrdiff_t i = it - reach.begin();
    // Stepping back is adding n - 1, which keeps the remainder from going negative: with 4
    // objects, from 0 back gives (0 + 3) % 4 = 3.
    const std::ptrdiff_t step = action == InputAction::FocusNext ? 1 : n - 1;
    return Show(reach[static_cast<std::size_t>((i + step) % n)]);
}

}  // namespace platform
