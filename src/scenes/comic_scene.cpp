/*
 * Builds the comic scene and registers the panel templates that go with it. RegisterComicScene
 * hands the builder to the scene manager under "ComicScene" and registers one template per panel,
 * keyed by level and panel number. The builder adds no panels itself: it sets up the camera with
 * its music, an object carrying Comic and a large press area, and a hint on a canvas.
 */
#include <array>
#include <string>

#include "menus/comic.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/collider2d.h"
#include "platform/resources/resources.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "scenes/menu_scenes.h"
#include "scenes/menu_widgets.h"

namespace zarvo {

using platform::Object;
using platform::Scene;

namespace {

// A full-screen page (1920 x 1080 at ppu 90) is 12 world units high: the view's height here.
constexpr float kCameraSize = 6;
constexpr float kMusicVolume = 0.45f;
// Panels of each level's comic, level 1 first.
constexpr std::array<int, 8> kPanels{3, 3, 2, 3, 2, 3, 4, 4};
// The press area covers the view on any shape of screen.
constexpr float kPressArea = 200;  // world units each way
constexpr platform::Color kPaper{0.1f, 0.07f, 0.09f, 1};

void BuildComicScene(Scene& scene) {
    Object& cameraObj = menu::MakePictureCamera(scene, kCameraSize, kPaper);
    auto& music = cameraObj.AddComponent<platform::AudioSource>();
    music.clip = platform::AudioClips::Load("title");
    music.loop = true;
    music.volume = kMusicVolume;
    music.playOnAwake = true;

    Object& comic = scene.CreateObject("Comic");
    auto& press = comic.AddComponent<platform::BoxCollider2D>();
    press.isTrigger = true;
    press.size = {kPressArea, kPressArea};
    comic.AddComponent<Comic>().tamvel = platform::AudioClips::Load("tamvel");
    menu::AddAutoPilot(scene, {"Comic"});

    // The way on, on a dark pill that reads over any strip.
    Object& canvas = menu::MakeCanvas(scene, 1);
    Object& hint = menu::MakeWidget(scene, canvas, "hint", menu::kBottom, {0, 96}, {340, 64});
    auto& pill = hint.AddComponent<platform::UiImage>();
    pill.color = {kPaper.r, kPaper.g, kPaper.b, 0.8f};
    // The pill is decoration, so it is kept out of UI hit testing.
    pill.raycastTarget = false;
    Object& text = menu::MakeWidget(scene, hint, "hintText", menu::kCentre, {0, 0}, {340, 64});
    auto& label = text.AddComponent<platform::Label>();
    label.text = "Tap to ride";
    // The font size is multiplied by the UI scale here, while the sizes handed to MakeWidget go in
    // unscaled.
    label.fontSize = 36 * menu::UiScale();
    label.color = {1, 0.86f, 0.25f, 1};
}

}  // namespace

void RegisterComicScene() {
    platform::SceneManager::Register("ComicScene", BuildComicScene);
    // Levels and panels count from 1 but the array from 0. Level 3 has two panels, so it yields
    // "Comic/3/1" and "Comic/3/2".
    for (int level = 1; level <= static_cast<int>(kPanels.size()); ++level) {
        for (int panel = 1; panel <= kPanels[static_cast<size_t>(level - 1)]; ++panel) {
            const std::string path = "Comic/" + std::to_string(level) + "/" + std::to_string(panel);
            // The same path keys the template and names its sprite, so the two must stay in step.
            // It is captured by copy because the string ends with this loop pass, while the
            // callback can be kept for later.
            platform::Resources::RegisterTemplate(path, std::to_string(panel), [path](platform::Template& t) {
                t.root().AddComponent<platform::SpriteRenderer>().sprite =
                    platform::Resources::LoadSprite(path);
            });
        }
    }
}

}  // namespace zarvo
