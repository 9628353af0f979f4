#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

/// A widget that takes clicks (button, dropdown). A click is a press and a release inside the
/// same widget; it does nothing while the widget, or a CanvasGroup above it, is not interactable.
/// The widget's own UiImage is tinted while a finger holds it down and while it is not interactable.
class Selectable : public Component {
public:
    bool interactable = true;
    /// Whether the keyboard focus may stop here (a screen-wide blocker that closes a list is no
    /// place for it).
    bool navigable = true;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable itself and under no non-interactable CanvasGroup; enabled and active.
    bool IsInteractable() const;

protected:
    Selectable() = default;
    Selectable(const Selectable& other)
        : Component(other),
          interactable(other.interactable),
          navigable(other.navigable),
          pressedTint(other.pressedTint),
          disabledTint(other.disabledTint) {}

private:
    friend class Ui;
    /// Runs on the main loop during input dispatch, only for interactable widgets.
    virtual void OnClick() = 0;
};

}  // namespace platform
