/*
 * Provides the building blocks of the menu screens: cameras, canvases, widgets and altered copies
 * of sprites. The widget helpers stack: a sound button is a button, a button is a picture, and a
 * picture is a widget, where design units are scaled to the screen. Callers therefore pass
 * unscaled numbers, but what they later read or set on the returned object's rectangle is in
 * scaled units. The sprite helpers share a cache that lasts as long as the process and takes no
 * lock, so they must not be called from several threads at once.
 */
#include "scenes/menu_widgets.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// The smaller ratio wins, so the whole design fits on the screen: at twice the design width and
// 1.5 times its height the scale is 1.5.
float UiScale() {
    return std::min(static_cast<float>(platform::Screen::width()) / kDesignWidth,
                    static_cast<float>(platform::Screen::height()) / kDesignHeight);
}

Object& MakePictureCamera(platform::Scene& scene, float size, platform::Color background) {
    // Size and background go to both the scene and the camera; change them together so that the
    // two agree.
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
    // Opposite corners as anchors and no extra size stretch the canvas rectangle over its whole
    // area.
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
    // With both anchors on one point, sizeDelta is the widget's full size rather than an addition
    // to its parent's. At a scale of 1.5, an offset of -100 becomes -150.
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition = at * s;
    rect.sizeDelta = size * s;
    return obj;
}

Object& MakePicture(platform::Scene& scene, Object& parent, const std::string& name,
                    const std::string& sprite, Vec2 anchor, Vec2 at, float scale) {
    const platform::Sprite* picture = platform::Resources::LoadSprite(sprite);
    // A picture that can't be loaded still gets a widget, 100 x 100 design units whatever the
    // scale argument, so callers can go on using the returned object.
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
    // Kept for the whole process: once the title scene has called this with autoplay on, it stays
    // true. A run that starts in another scene leaves it false, and calls with onlyFromTitle then
    // add nothing.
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

namespace {

// A copy of the sprite at path, changed by change, that lives as long as the process; one per
// path, kind of change and its values. Taken afresh each time, so a reloaded atlas is followed.
const platform::Sprite* ChangedSprite(const std::string& path, char kind, std::vector<float> values,
                                      const std::function<void(platform::Sprite&)>& change) {
    using Key = std::tuple<std::string, char, std::vector<float>>;
    // Each sprite has its own allocation, so pointers handed out earlier stay valid as the map
    // grows.
    static std::map<Key, std::unique_ptr<platform::Sprite>> cache;
    const platform::Sprite* original = platform::Resources::LoadSprite(path);
    if (!original) return nullptr;
    // The values are part of the key, so two pivots or crops of one picture don't overwrite each
    // other. They are compared exactly, and each new set of values adds an entry that is never
    // removed.
    auto& slot = cache[Key{path, kind, std::move(values)}];
    if (!slot) slot = std::make_unique<platform::Sprite>();
    *slot = *original;
    // Works on a fresh copy of the original, so repeated calls don't crop a sprite twice. The
    // object is refilled in place, and holders of an earlier pointer see the new contents.
    change(*slot);
    return slot.get();
}

}  // namespace

// The pivot is a fraction of the picture's size from its bottom-left corner, so {0, 1} is the top
// left.
const platform::Sprite* PivotedSprite(const std::string& path, Vec2 pivot) {
    return ChangedSprite(path, 'p', {pivot.x, pivot.y}, [pivot](platform::Sprite& s) { s.pivot = pivot; });
}

// The kept rectangle is in world units from the pivot, y upwards. For a 180 x 90 sprite at ppu 90
// with a central pivot, keeping x from -0.5 to 1 cuts -45 + 90 = 45 texels on the left and none on
// the right. The width becomes 135 and the pivot's x (90 - 45) / 135 = 0.33.
const platform::Sprite* CroppedSprite(const std::string& path, Vec2 keepMin, Vec2 keepMax) {
    return ChangedSprite(path, 'c', {keepMin.x, keepMin.y, keepMax.x, keepMax.y}, [=](platform::Sprite& s) {
        // Texels from the pivot to the region's left and bottom sides.
        const float left = -s.pivot.x * s.w;
        const float bottom = -s.pivot.y * s.h;
        const float ppu = s.pixelsPerUnit;
        // Parts of texels too, so the cut edge lies where the rectangle's does.
        auto cut = [](float over) { return std::max(0.0f, over); };
        // A side of the rectangle beyond the picture cuts nothing. The opposite cut is limited to
        // what this one leaves, so a size can reach zero but not go below it.
        const float cutLeft = std::min(cut(keepMin.x * ppu - left), s.w);
        const float cutRight = std::min(cut(left + s.w - keepMax.x * ppu), s.w - cutLeft);
        const float cutBottom = std::min(cut(keepMin.y * ppu - bottom), s.h);
        const float cutTop = std::min(cut(bottom + s.h - keepMax.y * ppu), s.h - cutBottom);
        const float w = s.w - cutLeft - cutRight;
        const float h = s.h - cutBottom - cutTop;
        // What is left keeps its place about the pivot.
        s.pivot = {w > 0 ? (s.pivot.x * s.w - cutLeft) / w : 0,
                   h > 0 ? (s.pivot.y * s.h - cutBottom) / h : 0};
        s.x += cutLeft;
        s.y += cutTop;  // the region's top-left corner, from the page's top
        // The size is replaced last because the pivot's sums above still need the uncut one.
        s.w = w;
        s.h = h;
    });
}

}  // namespace zarvo::menu
