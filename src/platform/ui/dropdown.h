#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/ui/selectable.h"

namespace platform {

class Object;

/// A choice among text options. A click opens the list: a child object named "Dropdown List"
/// with one button per option (and a full-screen "Blocker" under the canvas that closes the
/// list when clicked). Choosing an option sets the value, fires the value-changed handlers
/// while the list still exists, and closes the list (its objects go at the end of the frame).
class Dropdown : public Cloneable<Dropdown, Selectable> {
public:
    std::vector<std::string> options;
    /// Height of one option row of the open list, pixels.
    float itemHeight = 60;
    float fontSize = 32;

    int value() const { return value_; }
    /// Sets the value (clamped to the options) and, when it changed, calls the handlers.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    /// Handlers get the new value; they run on the main loop.
    void AddListener(std::function<void(int)> handler) { listeners_.push_back(std::move(handler)); }
    void RemoveAllListeners() { listeners_.clear(); }

    void Show();
    void Hide();
    bool IsExpanded() const { return list_ != nullptr; }

    Dropdown() = default;
    /// A copy starts closed.
    Dropdown(const Dropdown& other);

    ZARVO_TYPE_NAME(Dropdown)
    void Describe(FieldWriter& w) const override;

private:
    void OnClick() override;
    void Choose(int index);

    int value_ = 0;
    std::vector<std::function<void(int)>> listeners_;
    Object* list_ = nullptr;
    Object* blocker_ = nullptr;
};

}  // namespace platform
