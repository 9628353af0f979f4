#include "run/pause_controller.h"

#include <functional>
#include <string>

#include "data/rider_state.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace zarvo {

namespace {

void Bind(const char* name, std::function<void()> action) {
    platform::Object* obj = platform::Find(name);
    auto* button = obj ? obj->GetComponent<platform::Button>() : nullptr;
    if (!button) {
        platform::Log::Error(std::string("The pause menu has no button \"") + name + "\"");
        return;
    }
    button->AddListener(std::move(action));
}

float ScreenHeight() {
    return static_cast<float>(platform::Screen::height());
}

}  // namespace

void PauseController::Start() {
    // A reloaded level always starts running.
    platform::Time::SetTimeScale(1);
    platform::AudioListener::SetPause(false);

    platform::Object* panel = platform::Find("pause-overlay");
    overlay = panel ? panel->GetComponent<platform::RectTransform>() : nullptr;
    if (!overlay) platform::Log::Error("The pause menu has no \"pause-overlay\"");
    if (overlay) {
        const platform::Vec3 p = overlay->transform().position();
        overlay->transform().SetPosition({p.x, 2 * ScreenHeight(), 0});
    }

    Bind("pausebtn", [this] { PauseGame(); });
    Bind("RestartButton",
         [] { platform::SceneManager::LoadScene(platform::SceneManager::ActiveScene().name()); });
    Bind("QuitButton", [] { platform::SceneManager::LoadScene("IntroScene"); });
    Bind("PauseButton", [this] { ResumeGame(); });

    platform::Input::OnPausePressed(this, [this] { TogglePause(); });
    platform::Input::OnFocusChanged(this, [this](bool focused) { FocusChanged(focused); });
}

void PauseController::OnDestroy() {
    platform::Input::RemovePausePressed(this);
    platform::Input::RemoveFocusChanged(this);
    // Leaving the level from its pause menu leaves nothing frozen behind.
    platform::Time::SetTimeScale(1);
    platform::AudioListener::SetPause(false);
}

void PauseController::PauseGame() {
    paused = true;
    if (overlay) {
        // A slide still on its way out must not set the game going under the overlay.
        platform::Tween::Cancel(overlay->object());
        platform::Tween::MoveAnchoredY(overlay->object(), 0, kSlideSeconds)
            .SetEase(platform::Ease::EaseOutBack)
            .SetIgnoreTimeScale();
    }
    platform::Time::SetTimeScale(0);
    platform::AudioListener::SetPause(true);
}

void PauseController::ResumeGame() {
    paused = false;
    if (!overlay) {
        platform::Time::SetTimeScale(1);
        platform::AudioListener::SetPause(false);
        return;
    }
    platform::Tween::Cancel(overlay->object());
    platform::Tween::MoveAnchoredY(overlay->object(), 2 * ScreenHeight(), kSlideSeconds)
        .SetEase(platform::Ease::EaseInBack)
        .SetIgnoreTimeScale()
        .SetOnComplete([] {
            platform::Time::SetTimeScale(1);
            platform::AudioListener::SetPause(false);
        });
}

void PauseController::TogglePause() {
    if (paused)
        ResumeGame();
    else
        PauseGame();
}

void PauseController::FocusChanged(bool focused) {
    // A player called away finds the pause menu on coming back and goes on when ready; once the
    // run is over the way to the result screen is left running.
    if (focused) return;
    const RiderState* rider = FindRiderState();
    if (rider && rider->ended) return;
    PauseGame();
}

}  // namespace zarvo
