/*
 * Registers and builds a plain text result screen for a finished level. The builder reads the
 * stored level, score, minimum, stars and lives lost once, works out win or loss from them, and
 * turns them into fixed lines of text on a canvas. Nothing is written back, so the stored values
 * stay as they were when the next scene loads.
 */
#include <string>

#include "data/settings_keys.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "scenes/register_scenes.h"

namespace zarvo {

namespace {

constexpr float kHeadlineFontSize = 110;  // pixels
constexpr float kLineFontSize = 56;       // pixels
constexpr float kHintFontSize = 40;       // pixels
constexpr float kLineWidth = 1600;        // pixels
constexpr platform::Color kBackground{0.12f, 0.1f, 0.16f, 1};
constexpr platform::Color kWinColor{1.0f, 0.84f, 0.2f, 1};
constexpr platform::Color kLossColor{1.0f, 0.45f, 0.4f, 1};
constexpr platform::Color kTextColor{1, 1, 1, 1};

// Anchors stay at their defaults, so y alone places a line. The box is 1.5 times the font size
// high: the 56-pixel font gets an 84-pixel box.
void AddLine(platform::Scene& scene, platform::Object& canvas, const char* name, const std::string& text,
             float fontSize, float y, platform::Color color) {
    platform::Object& obj = scene.CreateObject(name, &canvas);
    auto& rect = obj.AddComponent<platform::RectTransform>();
    rect.anchoredPosition = {0, y};
    rect.sizeDelta = {kLineWidth, fontSize * 1.5f};
    auto& label = obj.AddComponent<platform::Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.outlineWidth = 0.15f;
}

// The run's result as the level end left it; a press anywhere goes back to the title.
void BuildLevelEndPlaceholder(platform::Scene& scene) {
    scene.background = kBackground;
    platform::Object& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<platform::Camera>().backgroundColor = kBackground;

    // The fallback of 5 lives lost makes a run with no stored count read as failed, whatever its
    // score.
    const int level = Read(keys::level, 1);
    const int score = Read(keys::score);
    const int minScore = Read(keys::minScore, 0);
    const int livesLost = Read(keys::livesLost, 5);
    const int stars = Read(keys::stars, 0);
    // Both conditions must hold, and a score equal to the minimum is enough: 3000 of 3000 with 4
    // lives lost wins, while 9000 of 3000 with 5 lost fails.
    const bool won = livesLost < 5 && score >= minScore;

    platform::Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::RectTransform>();

    AddLine(scene, canvas, "result", "Level " + std::to_string(level) + (won ? " complete!" : " failed"),
            kHeadlineFontSize, 220, won ? kWinColor : kLossColor);
    AddLine(scene, canvas, "money", "N" + std::to_string(score) + " of N" + std::to_string(minScore),
            kLineFontSize, 40, kTextColor);
    // Only a count of exactly 1 takes the singular, so 0 and 1 give "0 stars, 1 life lost".
    AddLine(scene, canvas, "stars",
            std::to_string(stars) + (stars == 1 ? " star" : " stars") + ", " + std::to_string(livesLost) +
                (livesLost == 1 ? " life" : " lives") + " lost",
            kLineFontSize, -60, kTextColor);
    AddLine(scene, canvas, "hint", "Press anywhere to continue", kHintFontSize, -260, kTextColor);

    // Anchors at opposite corners with a zero sizeDelta stretch the button over the whole canvas;
    // its image has zero alpha, so the text stays visible.
    platform::Object& press = scene.CreateObject("continue", &canvas);
    auto& rect = press.AddComponent<platform::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    press.AddComponent<platform::UiImage>().color = {0, 0, 0, 0};
    press.AddComponent<platform::Button>().AddListener(
        [] { platform::SceneManager::LoadScene("IntroScene"); });
}

}  // namespace

// RegisterLevelEndScene uses the same scene name, so code that loads "LevelEndScene" stays the
// same with either one registered.
void RegisterLevelEndPlaceholderScene() {
    platform::SceneManager::Register("LevelEndScene", BuildLevelEndPlaceholder);
}

}  // namespace zarvo
