/*
 * Runs the title scene from set-up to departure. Start finds the scene's objects by name, asks for
 * the sign-in and wires the buttons, while the menu's fade-in waits for the sign-in's answer in
 * OnAuthenticated. The handlers for the panel and for leaving start tweens, which then write the
 * music volume, the menu's alpha and the panel's position over later frames. Two flags,
 * instructionsOpen_ and leaving_, tell Back which of its actions applies.
 */
#include "menus/intro.h"

#include "data/settings_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/services/application.h"
#include "platform/services/games_service.h"
#include "platform/tween/tween.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace zarvo {

using platform::Find;
using platform::Tween;

namespace {
// Gives null both when the object is missing and when it has no button. Start uses the results
// unchecked, so the scene must hold all six named buttons.
platform::Button* ButtonNamed(const char* name) {
    platform::Object* obj = Find(name);
    return obj ? obj->GetComponent<platform::Button>() : nullptr;
}
}  // namespace

// The handler captures this and is registered under it, so OnDisable has to take it away again
// with the same key.
void Intro::OnEnable() {
    platform::Input::OnBackPressed(this, [this] { Back(); });
}

void Intro::OnDisable() {
    platform::Input::RemoveBackPressed(this);
}

void Intro::Back() {
    // Once SelectLevel has begun the way out, back must neither quit nor touch the panel before
    // the next scene loads.
    if (leaving_) return;
    if (instructionsOpen_) {
        HideInstructions();
    } else {
        platform::Application::Quit();
    }
}

void Intro::Start() {
    // A level left paused may have stopped the clock and the sound.
    platform::Time::SetTimeScale(1);
    platform::AudioListener::SetPause(false);
    platform::Time::SetTargetFrameRate(kTargetFrameRate);

    // The mask and the canvas group are found before the sign-in is asked for, because
    // OnAuthenticated uses both.
    circleMask_ = Find("circlemask")->GetComponent<platform::Animator>();
    platform::Object* canvas = Find("Canvas");
    canvasGroup_ = canvas->GetComponent<platform::CanvasGroup>();

    platform::GamesService::Activate();
    // The answer may come after the player has left the screen: it is still recorded.
    platform::Object* self = &object();
    platform::GamesService::Authenticate([this, self](bool success) {
        // IsAlive comes first, as self may be gone by now. Comparing the component with this then
        // confirms that this very Intro is still there before a member is called.
        if (platform::Object::IsAlive(self) && self->GetComponent<Intro>() == this) {
            OnAuthenticated(success);
        } else {
            // Only the settings are touched here, nothing of this, which may no longer exist.
            Write(keys::loginSuccess, success ? 1 : 0);
        }
    });

    // Tested before EnsureStored: a record stored by that call would make the key present on a
    // first start too.
    if (!Has(keys::gameData)) defaultData = GameData::MakeDefault();
    GameData::EnsureStored();

    offset = transform().position() - player->transform().position();

    instructions_ = Find("Instructions")->GetComponent<platform::RectTransform>();
    selectLevel_ = ButtonNamed("SelectLevel");
    help_ = ButtonNamed("Help");
    leaderboard_ = ButtonNamed("Leaderboard");
    platform::Button* close = ButtonNamed("CloseButton");
    platform::Button* next = ButtonNamed("next");
    platform::Button* letsGo = ButtonNamed("letsgo");
    page1_ = Find("instruction1");
    page2_ = Find("instruction2");
    music_ = object().GetComponent<platform::AudioSource>();

    selectLevel_->AddListener([this] { SelectLevel(); });
    leaderboard_->AddListener([this] { OpenLeaderboard(); });
    help_->AddListener([this] { ShowInstructions(); });
    close->AddListener([this] { HideInstructions(); });
    next->AddListener([this] { NextInstruction(); });
    letsGo->AddListener([this] { HideInstructions(); });

    // The close button sits near the top-left corner of the screen, in canvas units.
    const platform::Vec2 canvasSize = canvas->GetComponent<platform::RectTransform>()->size();
    const float sw = static_cast<float>(platform::Screen::width());
    const float sh = static_cast<float>(platform::Screen::height());
    // The screen size cancels out: on a canvas of 1920 by 1080 the button goes to about x -937, y
    // 460.
    close->transform().SetLocalPosition(
        {canvasSize.x / sw * (static_cast<float>(-platform::Screen::width()) / 2.05f),
         canvasSize.y / sh * (sh / 2.35f), 0});

    Tween::Value(&object(), 0, kMusicVolume, kMusicFadeSeconds).SetOnUpdate([this](float v) {
        music_->SetVolume(v);
    });
}

// Both outcomes go on to open the mask and fade the menu in, so a failed sign-in does not keep the
// player out. The menu is fully visible 1.5 seconds after the answer: one second of delay and half
// a second of fade.
void Intro::OnAuthenticated(bool success) {
    if (success) {
        platform::Log::Info("Authentication successful");
        Write(keys::loginSuccess, 1);
        const auto& user = platform::GamesService::localUser();
        platform::Log::Info("Username: " + user.userName + "\nUser ID: " + user.id +
                            "\nIsUnderage: " + (user.underage ? "True" : "False"));
    } else {
        Write(keys::loginSuccess, 0);
        platform::Log::Info("Authentication failed");
    }
    circleMask_->SetTrigger("start");
    Tween::Value(&object(), 0, 1, kMenuFadeInSeconds).SetDelay(kMenuFadeDelay).SetOnUpdate([this](float v) {
        canvasGroup_->alpha = v;
    });
}

void Intro::FixedUpdate() {
    // Set again on each physics step, so whatever slowed or lifted the rider since the last one is
    // overridden.
    if (auto* body = player->GetComponent<platform::Rigidbody2D>()) body->SetVelocity({kRiderSpeed, 0});
    platform::Vec3 p = transform().position();
    // Only x follows: with offset.x at 4 and the rider at 100 the view goes to 104, and its y and
    // z stay as they were.
    p.x = player->transform().position().x + offset.x;
    transform().SetPosition(p);
}

void Intro::SelectLevel() {
    // Set before anything else so that Back is ignored from here on. Switching the three buttons
    // off likewise keeps a second tap from starting another departure.
    leaving_ = true;
    selectLevel_->interactable = false;
    help_->interactable = false;
    leaderboard_->interactable = false;
    circleMask_->SetTrigger("reverse");
    Tween::Value(&object(), kMusicVolume, 0, kMusicFadeSeconds).SetOnUpdate([this](float v) {
        music_->SetVolume(v);
    });
    Tween::Value(&object(), 1, 0, kMenuFadeOutSeconds).SetOnUpdate([this](float v) {
        canvasGroup_->alpha = v;
    });
    StartCoroutine(WaitForAnimation(circleMask_));
}

platform::Routine Intro::WaitForAnimation(platform::Animator* anim) {
    // The length is read once, and the scene changes after that many seconds whether or not the
    // fades have finished.
    const float length = anim->GetCurrentStateLength(0);
    co_await platform::WaitForSeconds{length};
    platform::SceneManager::LoadScene("LevelSelectScene");
}

void Intro::OpenLeaderboard() {
    if (platform::Application::isAndroid()) platform::GamesService::ShowLeaderboard(leaderboardId);
    platform::GamesService::ShowLeaderboard();
}

void Intro::ShowInstructions() {
    // Set as the slide starts, so back closes the panel even while it is still coming in.
    instructionsOpen_ = true;
    Tween::MoveAnchoredX(instructions_->object(), 0, kPanelSlideSeconds).SetEase(platform::Ease::EaseOutBack);
}

void Intro::HideInstructions() {
    instructionsOpen_ = false;
    // The panel leaves to the right by its own width: one 800 units wide ends at anchored x 800.
    const float w = instructions_->size().x;
    Tween::MoveAnchoredX(instructions_->object(), w, kPanelSlideSeconds)
        .SetEase(platform::Ease::EaseInBack)
        .SetOnComplete([this] {
            // The panel opens on its first page next time.
            const float width = instructions_->size().x;
            // The zero-second moves wait for the slide to end, so the player does not see the
            // pages jump back.
            Tween::MoveLocalX(*page1_, 0, 0);
            Tween::MoveLocalX(*page2_, width, 0);
        });
}

void Intro::NextInstruction() {
    // Both pages move left together: at a width of 800 the first goes to -800 while the second
    // comes to 0.
    const float w = instructions_->size().x;
    Tween::MoveLocalX(*page1_, -w, kPanelSlideSeconds).SetEase(platform::Ease::EaseOutBack);
    Tween::MoveLocalX(*page2_, 0, kPanelSlideSeconds).SetEase(platform::Ease::EaseOutBack);
}

}  // namespace zarvo
