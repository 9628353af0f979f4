/*
 * Plays a level's comic and then opens the level's scene. Start picks the strips by the stored
 * level number and starts a repeating timer; each tick lays one more strip on top and fades it in.
 * A click, Enter or Space leads to StartLevel at any moment, even before the last strip.
 */
#include "menus/comic.h"

#include <string>

#include "data/settings_keys.h"
#include "menus/full_screen_picture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"

namespace zarvo {

void Comic::OnEnable() {
    // On the desktop: Enter or Space is the press, back (Escape) returns to the level cards.
    platform::Input::OnKeyPressed(this, [this](const std::string& key) {
        if (key == "enter" || key == "return" || key == "space") StartLevel();
    });
    platform::Input::OnBackPressed(this, [] { platform::SceneManager::LoadScene("LevelSelectScene"); });
}

// The handlers capture this object, so they must not outlive its enabled time.
void Comic::OnDisable() {
    platform::Input::RemoveKeyPressed(this);
    platform::Input::RemoveBackPressed(this);
}

void Comic::Start() {
    // Without a stored level the read below would give 0, and with it the folder "Comic/0" and the
    // scene "Level0Scene".
    if (!Has(keys::level)) Write(keys::level, 1);
    platform::Camera* cam = platform::Camera::main();
    bounds = cam->ScreenToWorldPoint({static_cast<float>(platform::Screen::width()),
                                      static_cast<float>(platform::Screen::height()), 0})
                 .xy();
    level = Read(keys::level);
    if (level == kMusicLevel) {
        if (auto* music = cam->object().GetComponent<platform::AudioSource>()) {
            music->clip = tamvel;
            music->Play();
        }
    }
    strips = platform::Resources::LoadTemplateFolder("Comic/" + std::to_string(level));
    InvokeRepeating(&Comic::ShowNextStrip, 0, kStripSeconds);
}

void Comic::ShowNextStrip() {
    // With three strips the timer shows them at 0, 4 and 8 seconds, and the call at 12 seconds
    // stops it; an empty folder stops it at the first call.
    if (count >= static_cast<int>(strips.size())) {
        CancelInvoke(&Comic::ShowNextStrip);
        return;
    }
    platform::Object& strip = platform::Instantiate(*strips[static_cast<size_t>(count)]);
    auto* renderer = strip.GetComponent<platform::SpriteRenderer>();
    platform::Material& material = renderer->material();
    const platform::Color shown = material.color;
    // Starts fully transparent but keeps the strip's own tint, which the fade below reuses while
    // raising alpha from 0 to 1.
    material.color = {shown.r, shown.g, shown.b, 0};
    FitToViewHeight(strip, bounds.y);
    // Later strips get a higher order, so each covers those before it.
    renderer->sortingOrder = count;
    platform::Tween::Value(&strip, 0, 1, kFadeSeconds).SetOnUpdate([renderer, shown](float v) {
        renderer->material().color = {shown.r, shown.g, shown.b, v};
    });
    ++count;
}

void Comic::OnMouseDown() {
    StartLevel();
}

void Comic::StartLevel() {
    // A running fade holds a plain pointer to its strip's renderer, so fades and timer end before
    // the scene changes.
    platform::Tween::CancelAll();
    CancelInvoke(&Comic::ShowNextStrip);
    platform::SceneManager::LoadScene("Level" + std::to_string(level) + "Scene");
}

}  // namespace zarvo
