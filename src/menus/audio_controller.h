#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/gfx/sprite.h"

namespace platform {
class UiImage;
}  // namespace platform

namespace zarvo {

/// The sound button: on its own object with a button and the picture that shows whether the
/// game is heard. The listener's volume it sets lasts beyond the screen, until the next toggle.
class AudioController : public platform::Cloneable<AudioController, platform::Behaviour> {
public:
    const platform::Sprite* volOff = nullptr;
    const platform::Sprite* volOn = nullptr;
    /// 1 for sound on, 0 for off.
    int vol = 1;
    platform::UiImage* btnImage = nullptr;

    /// Reads the stored state, shows it on the button and makes the listener obey it, so a game
    /// muted before a restart stays muted.
    void Start() override;
    /// Sound on becomes off and off becomes on: the picture, the listener and "volume" follow.
    void ToggleAudio();

    ZARVO_DESCRIBE(AudioController, volOff, volOn, vol, btnImage)

private:
    void ShowState();
};

}  // namespace zarvo
