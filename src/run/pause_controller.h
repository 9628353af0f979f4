#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/ui/rect_transform.h"

namespace zarvo {

/// The level's pause: "pausebtn" (or Escape, P, a gamepad's start, or the game losing the
/// player's attention) slides the "pause-overlay" in from above and freezes everything on game
/// time and the sound at once; "PauseButton" (or the same keys again) slides it away and the game
/// goes on once the slide is over. "RestartButton" plays the level again, "QuitButton" goes to
/// the title. The slides run on real time, since game time stands still under them.
class PauseController : public platform::Cloneable<PauseController, platform::Behaviour> {
public:
    static constexpr float kSlideSeconds = 0.5f;  // real seconds

    /// The pause panel, kept out of sight above the screen until the game pauses.
    platform::RectTransform* overlay = nullptr;
    /// Whether the player has paused: from PauseGame until ResumeGame (read only).
    bool paused = false;

    void Start() override;
    void OnDestroy() override;

    /// Slides the overlay in and freezes game time and sound now.
    void PauseGame();
    /// Slides the overlay out; game time and sound go on when the slide is over.
    void ResumeGame();

    ZARVO_DESCRIBE(PauseController, overlay, paused)

private:
    void TogglePause();
    void FocusChanged(bool focused);
};

}  // namespace zarvo
