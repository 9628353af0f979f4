#pragma once

#include <string>

#include "data/game_data.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace platform {
class Animator;
class AudioSource;
class Button;
class CanvasGroup;
class Object;
class RectTransform;
}  // namespace platform

namespace zarvo {

/// The title screen, on the main camera: restores the clock and sound after a paused level,
/// signs the player in, writes the first-start record, keeps the view alongside the rider who
/// rides on for ever, opens with the circle mask and the menu, and leaves for level select.
class Intro : public platform::Cloneable<Intro, platform::Behaviour> {
public:
    static constexpr int kTargetFrameRate = 300;  // frames per second
    static constexpr float kRiderSpeed = 30;      // world units per second
    static constexpr float kMusicVolume = 0.53f;  // of the title music's full volume
    static constexpr float kMusicFadeSeconds = 1.0f;
    static constexpr float kMenuFadeDelay = 1.0f;  // seconds after the sign-in answer
    static constexpr float kMenuFadeInSeconds = 0.5f;
    static constexpr float kMenuFadeOutSeconds = 0.5f;
    static constexpr float kPanelSlideSeconds = 0.5f;

    /// This object's position minus the rider's, taken at the start; only x is used.
    platform::Vec3 offset;
    /// The rider on the title screen (with a rigid body).
    platform::Object* player = nullptr;
    /// The record written on the very first start (empty until then).
    GameData defaultData;
    /// The leaderboard the phone's games service shows.
    std::string leaderboardId = "mr_zarvo_hd_leaderboard";

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    void OpenLeaderboard();
    /// Waits the length of the animator's current state, then loads level select.
    platform::Routine WaitForAnimation(platform::Animator* anim);

    void SelectLevel();
    void ShowInstructions();
    void HideInstructions();
    void NextInstruction();
    /// The games service's answer to the sign-in.
    void OnAuthenticated(bool success);
    /// Back (Escape): closes the instructions, or else leaves the game.
    void Back();

    ZARVO_DESCRIBE(Intro, offset, player, defaultData, leaderboardId)

private:
    platform::Animator* circleMask_ = nullptr;
    platform::CanvasGroup* canvasGroup_ = nullptr;
    platform::Button* selectLevel_ = nullptr;
    platform::Button* help_ = nullptr;
    platform::Button* leaderboard_ = nullptr;
    platform::AudioSource* music_ = nullptr;
    platform::RectTransform* instructions_ = nullptr;
    platform::Object* page1_ = nullptr;
    platform::Object* page2_ = nullptr;
    bool instructionsOpen_ = false;
    bool leaving_ = false;
};

}  // namespace zarvo
