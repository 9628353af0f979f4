/*
 * Builds a plain title screen: a title, a hint and a centred row of buttons, one for each entry of
 * LevelSettings. The builder sets up the camera and canvas first, then passes the canvas to
 * AddCentredText and AddRoadButton, which hang their objects under it. A press on a button loads a
 * level scene by a name made from the level's number. The builder runs through the scene manager,
 * where it is registered as "IntroScene".
 */
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "scenes/level_scenes.h"
#include "scenes/register_scenes.h"

namespace zarvo {

namespace {

constexpr float kTitleFontSize = 120;   // pixels
constexpr float kHintFontSize = 40;     // pixels
constexpr float kTitleRise = 80;        // pixels above the screen centre
constexpr float kHintDrop = 120;        // pixels below the screen centre
constexpr float kLineWidth = 1600;      // pixels
constexpr float kTitleOutline = 0.5f;   // fraction of the font size
constexpr float kRoadButtonSize = 150;  // pixels
constexpr float kRoadButtonGap = 30;    // pixels
constexpr float kRoadButtonDrop = 300;  // pixels below the screen centre
constexpr float kRoadFontSize = 60;     // pixels
constexpr platform::Color kRoadButtonColor{0.16f, 0.12f, 0.1f, 1};
constexpr platform::Color kRoadLabelColor{1, 0.84f, 0.2f, 1};

void AddCentredText(platform::Scene& scene, platform::Object& canvas, const char* name, const char* text,
                    float fontSize, float y, platform::Color color, float outline) {
    platform::Object& obj = scene.CreateObject(name, &canvas);
    auto& rect = obj.AddComponent<platform::RectTransform>();
    // Both anchors sit at the parent's centre, so y counts from there: positive is up, and the
    // hint passes a negative value to go down.
    rect.anchorMin = {0.5f, 0.5f};
    rect.anchorMax = {0.5f, 0.5f};
    rect.anchoredPosition = {0, y};
    // The box is half as tall again as the font: 180 pixels for the title's 120.
    rect.sizeDelta = {kLineWidth, fontSize * 1.5f};
    auto& label = obj.AddComponent<platform::Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.outlineWidth = outline;
}

void AddRoadButton(platform::Scene& scene, platform::Object& canvas, int level, platform::Vec2 at) {
    const std::string number = std::to_string(level);
    platform::Object& obj = scene.CreateObject("Road" + number, &canvas);
    auto& rect = obj.AddComponent<platform::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = {kRoadButtonSize, kRoadButtonSize};
    obj.AddComponent<platform::UiImage>().color = kRoadButtonColor;
    // Level 3 gives "Level3Scene". The level's scene has to be registered under exactly this name
    // for the button to find it.
    const std::string sceneName = "Level" + number + "Scene";
    obj.AddComponent<platform::Button>().AddListener(
        [sceneName] { platform::SceneManager::LoadScene(sceneName); });

    platform::Object& caption = scene.CreateObject("Road" + number + "Label", &obj);
    auto& captionRect = caption.AddComponent<platform::RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta stretch the caption over the whole button,
    // so it follows any change to kRoadButtonSize.
    captionRect.anchorMin = {0, 0};
    captionRect.anchorMax = {1, 1};
    captionRect.sizeDelta = {0, 0};
    auto& label = caption.AddComponent<platform::Label>();
    label.text = number;
    label.fontSize = kRoadFontSize;
    label.color = kRoadLabelColor;
}

void BuildIntroPlaceholder(platform::Scene& scene) {
    scene.background = {0.98f, 0.76f, 0.12f, 1};
    platform::Object& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    // The camera clears to the same colour as the scene's background, so the two agree.
    cam.AddComponent<platform::Camera>().backgroundColor = scene.background;

    platform::Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    AddCentredText(scene, canvas, "Title", "Mr Zarvo HD", kTitleFontSize, kTitleRise, {1, 1, 1, 1},
                   kTitleOutline);
    AddCentredText(scene, canvas, "Hint", "Pick a road. Swipe or use the arrow keys to change lane.",
                   kHintFontSize, -kHintDrop, {0.2f, 0.12f, 0.05f, 1}, 0);

    // One button a level until the level-select screen takes over.
    const auto& levels = LevelSettings();
    const float pitch = kRoadButtonSize + kRoadButtonGap;
    // Centres the row on x = 0. The pitch is 180, so three levels would stand at -180, 0 and 180.
    // The count is turned into a float before 1 is taken away, because an unsigned zero would wrap
    // round on an empty list.
    const float firstX = -(static_cast<float>(levels.size()) - 1) * pitch / 2;
    for (size_t i = 0; i < levels.size(); ++i)
        AddRoadButton(scene, canvas, levels[i].level,
                      {firstX + static_cast<float>(i) * pitch, -kRoadButtonDrop});
}

}  // namespace

void RegisterIntroPlaceholderScene() {
    // RegisterIntroScene uses this same name for its own builder, so the two functions are
    // alternatives for "IntroScene".
    platform::SceneManager::Register("IntroScene", BuildIntroPlaceholder);
}

}  // namespace zarvo
