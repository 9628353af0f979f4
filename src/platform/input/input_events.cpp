/*
 * Keeps the subscribers of the pause, back, focus and key events in one shared record and forwards
 * each Input call to the matching handler list. Back reaches the newest handler alone, while the
 * other three reach every handler. The focus flag lives beside the lists, so a repeated state can
 * be told from a change.
 */
#include <utility>

#include "platform/input/handler_list.h"
#include "platform/input/input.h"

namespace platform {

namespace {

struct Events {
    HandlerList<> pause;
    HandlerList<> back;
    HandlerList<bool> focus;
    HandlerList<const std::string&> key;
    bool focused = true;
};

Events& E() {
    // Created on first use and never deleted, so it outlives statics that still remove handlers at
    // exit.
    static auto* events = new Events;
    return *events;
}

}  // namespace

void Input::OnPausePressed(const void* owner, std::function<void()> handler) {
    E().pause.Add(owner, std::move(handler));
}
void Input::RemovePausePressed(const void* owner) {
    E().pause.Remove(owner);
}
void Input::RaisePausePressed() {
    E().pause.Raise();
}

void Input::OnBackPressed(const void* owner, std::function<void()> handler) {
    E().back.Add(owner, std::move(handler));
}
void Input::RemoveBackPressed(const void* owner) {
    E().back.Remove(owner);
}
bool Input::RaiseBackPressed() {
    return E().back.RaiseNewest();
}

void Input::OnFocusChanged(const void* owner, std::function<void(bool)> handler) {
    E().focus.Add(owner, std::move(handler));
}
void Input::RemoveFocusChanged(const void* owner) {
    E().focus.Remove(owner);
}
void Input::RaiseFocusChanged(bool focused) {
    if (E().focused == focused) return;
    // Stored before the raise, so handlers calling hasFocus() see the new state.
    E().focused = focused;
    E().focus.Raise(focused);
}
bool Input::hasFocus() {
    return E().focused;
}

void Input::OnKeyPressed(const void* owner, std::function<void(const std::string&)> handler) {
    E().key.Add(owner, std::move(handler));
}
void Input::RemoveKeyPressed(const void* owner) {
    E().key.Remove(owner);
}
void Input::RaiseKeyPressed(const std::string& key) {
    E().key.Raise(key);
}

void Input::ResetEvents() {
    Events& e = E();
    e.pause.Clear();
    e.back.Clear();
    e.focus.Clear();
    e.key.Clear();
    e.focused = true;
}

}  // namespace platform
