/*
 * Keeps the button's picture, the listener's volume and the stored setting in step: Start takes
 * the stored value over, and each click flips it and writes it back.
 */
#include "menus/audio_controller.h"

#include "data/settings_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"

namespace zarvo {

void AudioController::Start() {
    // Read gives 0 for an absent key, so without this a first start would be silent.
    if (!Has(keys::volume)) Write(keys::volume, vol);
    btnImage = object().GetComponent<platform::UiImage>();
    vol = Read(keys::volume);
    ShowState();
    if (auto* button = object().GetComponent<platform::Button>())
        button->AddListener([this] { ToggleAudio(); });
}

void AudioController::ToggleAudio() {
    vol = vol == 1 ? 0 : 1;
    ShowState();
    Write(keys::volume, vol);
}

void AudioController::ShowState() {
    if (btnImage) btnImage->sprite = vol == 1 ? volOn : volOff;
    platform::AudioListener::SetVolume(static_cast<float>(vol));
}

}  // namespace zarvo
