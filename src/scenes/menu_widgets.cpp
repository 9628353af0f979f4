#include "scenes/menu_widgets.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "menus/audio_controller.h"
#include "menus/menu_auto_pilot.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "scenes/register_scenes.h"

namespace zarvo::menu {

using platform::Object;
using platform::Vec2;

float UiScale() {
    return std::min(static_cast<float>(platform::Screen::width()) / kDesignWidth,
                    static_cast<float>(platform::Screen::height()) / kDesignHeight);
}

Object& MakePictureCamera(platform::Scene& scene, float size, platform::Color background) {
    scene.cameraSize = size;
    scene.background = background;
    Object& cameraObj = scene.CreateObject("Main Camera");
    cameraObj.tag = "MainCamera";
    cameraObj.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObj.AddComponent<platform::Camera>();
    camera.orthographicSize = size;
    camera.backgroundColor = background;
    return cameraObj;
}

Object& MakeCanvas(platform::Scene& scene, float alpha) {
    Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    auto& rect = canvas.AddComponent<platform::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    canvas.AddComponent<platform::CanvasGroup>().alpha = alpha;
    return canvas;
}

Object& MakeWidget(platform::Scene& scene, Object& parent, const std::string& name, Vec2 anchor, Vec2 at,
                   Vec2 size) {
    const float s = UiScale();
    Object& obj = scene.CreateObject(name, &parent);
    auto& rect = obj.AddComponent<platform::RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition = at * s;
    rect.sizeDelta = size * s;
    return obj;
}

Object& MakePicture(platform::Scene& scene, Object& parent, const std::string& name,
                    const std::string& sprite, Vec2 anchor, Vec2 at, float scale) {
    const platform::Sprite* picture = platform::Resources::LoadSprite(sprite);
    const Vec2 size = picture ? Vec2{picture->w, picture->h} * scale : Vec2{100, 100};
    Object& obj = MakeWidget(scene, parent, name, anchor, at, size);
    auto& image = obj.AddComponent<platform::UiImage>();
    image.sprite = picture;
    image.preserveAspect = true;
    return obj;
}

Object& MakeButton(platform::Scene& scene, Object& parent, const std::string& name, const std::string& sprite,
                   Vec2 anchor, Vec2 at) {
    Object& obj = MakePicture(scene, parent, name, sprite, anchor, at);
    obj.AddComponent<platform::Button>();
    return obj;
}

void AddAutoPilot(platform::Scene& scene, std::vector<std::string> presses, bool onlyFromTitle) {
    static bool fromTitle = false;
    if (!Switches().autoplay) return;
    if (scene.name() == "IntroScene") fromTitle = true;
    if (onlyFromTitle && !fromTitle) return;
    scene.CreateObject("MenuAutoPilot").AddComponent<MenuAutoPilot>().presses = std::move(presses);
}

Object& MakeSoundButton(platform::Scene& scene, Object& parent, Vec2 anchor, Vec2 at) {
    Object& obj = MakeButton(scene, parent, "SoundButton", "UI/sound_on", anchor, at);
    auto& sound = obj.AddComponent<AudioController>();
    sound.volOn = platform::Resources::LoadSprite("UI/sound_on");
    sound.volOff = platform::Resources::LoadSprite("UI/sound_off");
    return obj;
}

const platform::Sprite* PivotedSprite(const std::string& path, Vec2 pivot) {
    static std::map<std::pair<std::string, std::pair<float, float>>, std::unique_ptr<platform::Sprite>> cache;
    const platform::Sprite* original = platform::Resources::LoadSprite(path);
    if (!original) return nullptr;
    auto& slot = cache[{path, {pivot.x, pivot.y}}];
    if (!slot) slot = std::make_unique<platform::Sprite>();
    // Taken afresh each time, so a reloaded atlas is followed.
    *slot = *original;
    slot->pivot = pivot;
    return slot.get();
}

}  // namespace zarvo::menu
