/*
 * A repeating timer tries the names in order until one takes a click, first through the UI, then
 * through the input system, so one try presses at most one thing.
 */
#include "menus/menu_auto_pilot.h"

#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui.h"

namespace zarvo {

void MenuAutoPilot::Start() {
    InvokeRepeating(&MenuAutoPilot::Retry, kFirstPressSeconds, kRetrySeconds);
}

void MenuAutoPilot::Retry() {
    PressNext();
}

bool MenuAutoPilot::PressNext() {
    for (const std::string& name : presses)
        if (platform::Ui::Click(name) ||
            platform::InputSystem::ClickObject(name, platform::Time::unscaledTime()))
            return true;
    return false;
}

}  // namespace zarvo
