/*
 * Turns a release over a card into a scene change, once its guards have passed.
 */
#include "menus/level_button.h"

#include <string>

#include "data/settings_keys.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace zarvo {

void LevelButton::OnMouseUpAsButton() {
    if (platform::Input::touchCount() == 0) return;
    if (platform::Input::IsOverUi(platform::Input::GetTouch(0).position)) return;
    platform::Transform* container = transform().Find("container");
    // LevelSelect::MakeCard keeps the container active just on unlocked cards, so its state serves
    // as the lock test.
    if (!container || !container->object().activeSelf()) return;
    Write(keys::level, level);
    SaveSettings();
    platform::SceneManager::LoadScene("ComicScene");
}

}  // namespace zarvo
