#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "scenes/register_scenes.h"

namespace zarvo {

namespace {

constexpr float kTitleFontSize = 120;  // pixels
constexpr float kHintFontSize = 40;    // pixels
constexpr float kTitleRise = 80;       // pixels above the screen centre
constexpr float kHintDrop = 120;       // pixels below the screen centre
constexpr float kLineWidth = 1600;     // pixels
constexpr float kTitleOutline = 0.5f;  // fraction of the font size

void AddCentredText(platform::Scene& scene, platform::Object& canvas, const char* name, const char* text,
                    float fontSize, float y, platform::Color color, float outline) {
    platform::Object& obj = scene.CreateObject(name, &canvas);
    auto& rect = obj.AddComponent<platform::RectTransform>();
    rect.anchorMin = {0.5f, 0.5f};
    rect.anchorMax = {0.5f, 0.5f};
    rect.anchoredPosition = {0, y};
    rect.sizeDelta = {kLineWidth, fontSize * 1.5f};
    auto& label = obj.AddComponent<platform::Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.outlineWidth = outline;
}

void BuildIntroPlaceholder(platform::Scene& scene) {
    scene.background = {0.98f, 0.76f, 0.12f, 1};
    platform::Object& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<platform::Camera>().backgroundColor = scene.background;

    platform::Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    AddCentredText(scene, canvas, "Title", "Mr Zarvo HD", kTitleFontSize, kTitleRise, {1, 1, 1, 1},
                   kTitleOutline);
    AddCentredText(scene, canvas, "Hint", "The road to Oshodi opens soon. Close the window to leave.",
                   kHintFontSize, -kHintDrop, {0.2f, 0.12f, 0.05f, 1}, 0);
}

}  // namespace

void RegisterIntroPlaceholderScene() {
    platform::SceneManager::Register("IntroScene", BuildIntroPlaceholder);
}

}  // namespace zarvo
