#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"

namespace zarvo {

/// The built-in player's way through the screens around the level run (--autoplay): a while
/// after its screen opens it presses the first of its names that the screen shows, a button or
/// a pressable object, as a finger would, and tries again every so often while the screen stays.
class MenuAutoPilot : public platform::Cloneable<MenuAutoPilot, platform::Behaviour> {
public:
    static constexpr float kFirstPressSeconds = 1.5f;  // a screen's fade-ins are over by then
    static constexpr float kRetrySeconds = 1.0f;

    /// What to press, in order of preference (a screen shows some of them).
    std::vector<std::string> presses;

    void Start() override;
    /// Presses the first of the names the screen shows; false when it shows none.
    bool PressNext();

    ZARVO_DESCRIBE(MenuAutoPilot, presses)

private:
    void Retry();
};

}  // namespace zarvo
