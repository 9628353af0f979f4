#include "platform/ui/button.h"

namespace platform {

void Button::OnClick() {
    // A handler may add or remove handlers (or destroy the button's object at frame end):
    // run the ones present at the click.
    auto handlers = listeners_;
    for (auto& h : handlers)
        if (h) h();
}

}  // namespace platform
