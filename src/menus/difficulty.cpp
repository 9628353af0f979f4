#include "menus/difficulty.h"

#include "data/settings_keys.h"
#include "platform/core/object.h"
#include "platform/gfx/camera.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/rect_transform.h"

namespace zarvo {

void Difficulty::Start() {
    difficulty = Read(keys::difficulty, 0);
    popup = platform::Find("DiffPop")->GetComponent<platform::RectTransform>();
    platform::Find("Difficulty")->GetComponent<platform::Dropdown>()->SetValue(difficulty);
    platform::Find("OKButton")->GetComponent<platform::Button>()->AddListener([this] { ClosePopup(); });
}

void Difficulty::OnDestroy() {
    platform::Input::RemoveBackPressed(this);
}

void Difficulty::HandleInputData(int val) {
    const int show = Read(keys::showPopup, 1);
    // The open list exists only while the player is choosing: a value set by the screen itself
    // brings no notice.
    const bool listOpen = platform::Find("Dropdown List") != nullptr;
    if (val == kEasier && show == 1 && listOpen) ShowPopup();
    Write(keys::difficulty, val);
}

void Difficulty::ShowPopup() {
    // While the notice shows, back (Escape) closes it before it leaves the screen.
    platform::Input::OnBackPressed(this, [this] { ClosePopup(); });
    platform::Tween::MoveAnchoredY(popup->object(), 0, kSlideSeconds).SetEase(platform::Ease::EaseOutBack);
}

void Difficulty::ClosePopup() {
    platform::Input::RemoveBackPressed(this);
    const float out = static_cast<float>(platform::Screen::height() / 2) + 0.5f * popup->size().y;
    platform::Tween::MoveAnchoredY(popup->object(), out, kSlideSeconds).SetEase(platform::Ease::EaseInBack);
    Write(keys::showPopup, 0);
}

}  // namespace zarvo
