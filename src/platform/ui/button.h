#pragma once

#include <functional>
#include <vector>

#include "platform/core/describe.h"
#include "platform/ui/selectable.h"

namespace platform {

/// A clickable widget. Its object needs a RectTransform; an Image on it draws the button.
class Button : public Cloneable<Button, Selectable> {
public:
    /// Handlers run in the order added, on the main loop, when a click lands on the button.
    /// Copies of the button (Instantiate) carry the handlers.
    void AddListener(std::function<void()> handler) { listeners_.push_back(std::move(handler)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    ZARVO_DESCRIBE(Button, interactable)

private:
    void OnClick() override;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
