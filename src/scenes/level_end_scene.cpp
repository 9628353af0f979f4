#include <string>

#include "anim/progress_vector_anim.h"
#include "menus/level_end.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "scenes/register_scenes.h"

namespace zarvo {

using platform::Object;
using platform::Scene;
using platform::Vec2;

namespace {

// The screen is laid out on a 1920 x 1080 design and scaled with the screen's height, as the
// result picture is: a view 12 world units high shows the pictures (ppu 90) texel for texel.
constexpr float kCameraSize = 6;
constexpr float kDesignHeight = 1080;  // pixels
constexpr float kPixelsPerUnit = 90;   // of the menu art at the design height

// The result panel sits on the right, clear of the rider on the left of every picture.
constexpr Vec2 kPanelAt{480, 30};  // design pixels from the screen centre
constexpr Vec2 kPanelScale{2.0f, 2.6f};
constexpr Vec2 kStarsAt{480, 80};
constexpr float kStarsScale = 1.4f;
constexpr Vec2 kMoneyAt{480, -45};
constexpr Vec2 kMoneySize{700, 110};
constexpr float kMoneyFont = 84;
constexpr int kPanelOrder = 1;
constexpr int kStarsOrder = 2;

constexpr Vec2 kButtonSize{376, 116};
constexpr Vec2 kLeftButtonAt{270, -220};  // replay or next level
constexpr Vec2 kQuitAt{690, -220};
constexpr Vec2 kContinueAt{480, -220};
constexpr Vec2 kShareAt{480, -360};
constexpr Vec2 kHomeSize{116, 116};
constexpr Vec2 kHomeAt{860, -440};

constexpr Vec2 kCardSize{1000, 560};
constexpr Vec2 kMessageAt{0, -130};  // on the card's band for text
constexpr Vec2 kMessageSize{900, 180};
constexpr float kMessageFont = 44;
constexpr Vec2 kNoticeAt{0, -490};
constexpr Vec2 kNoticeSize{1800, 70};
constexpr float kNoticeFont = 36;
constexpr float kOutline = 0.12f;

constexpr float kClosingVolume = 0.7f;
constexpr platform::Color kBackground{0.11f, 0.09f, 0.16f, 1};
constexpr platform::Color kPanelTint{0.3f, 0.22f, 0.42f,
                                     1};  // a dusk band, so the gold money reads on any sky
constexpr platform::Color kMoneyColor{1.0f, 0.84f, 0.2f, 1};
constexpr platform::Color kMessageColor{1, 1, 1, 1};

// The share card's text around the money and the district.
constexpr const char* kShareMessage = "I made NXXX on my okada through LXX!\nCan you beat me in Mr Zarvo HD?";

constexpr int kLevels = LevelEnd::kLevels;
constexpr int kClosingStrips = 4;

float Scale() {
    return static_cast<float>(platform::Screen::height()) / kDesignHeight;
}

// A design position (pixels from the centre) in world units.
platform::Vec3 World(Vec2 design) {
    return {design.x / kPixelsPerUnit, design.y / kPixelsPerUnit, 0};
}

platform::RectTransform& Place(Object& obj, Vec2 at, Vec2 size) {
    auto& rt = obj.AddComponent<platform::RectTransform>();
    const float k = Scale();
    rt.anchoredPosition = {at.x * k, at.y * k};
    rt.sizeDelta = {size.x * k, size.y * k};
    return rt;
}

platform::Label& AddLabel(Scene& scene, Object& canvas, const char* name, Vec2 at, Vec2 size, float font,
                          platform::Color color, const std::string& text) {
    Object& obj = scene.CreateObject(name, &canvas);
    Place(obj, at, size);
    auto& label = obj.AddComponent<platform::Label>();
    label.text = text;
    label.fontSize = font * Scale();
    label.color = color;
    label.outlineWidth = kOutline;
    return label;
}

void AddButton(Scene& scene, Object& canvas, const char* name, const char* sprite, Vec2 at, Vec2 size) {
    Object& obj = scene.CreateObject(name, &canvas);
    Place(obj, at, size);
    obj.AddComponent<platform::UiImage>().sprite = platform::Resources::LoadSprite(sprite);
    obj.AddComponent<platform::Button>();
}

Object& AddSprite(Scene& scene, const char* name, const char* sprite, Vec2 at, Vec2 scale, int order) {
    Object& obj = scene.CreateObject(name);
    obj.transform().SetPosition(World(at));
    obj.transform().SetLocalScale({scale.x, scale.y, 1});
    auto& r = obj.AddComponent<platform::SpriteRenderer>();
    if (sprite) r.sprite = platform::Resources::LoadSprite(sprite);
    r.sortingOrder = order;
    return obj;
}

void BuildLevelEnd(Scene& scene) {
    scene.cameraSize = kCameraSize;
    scene.background = kBackground;
    Object& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<platform::Camera>();
    camera.orthographicSize = kCameraSize;
    camera.backgroundColor = kBackground;

    AddSprite(scene, "panel", "UI/container", kPanelAt, kPanelScale, kPanelOrder)
        .GetComponent<platform::SpriteRenderer>()
        ->color = kPanelTint;
    Object& stars =
        AddSprite(scene, "level_stars", nullptr, kStarsAt, {kStarsScale, kStarsScale}, kStarsOrder);
    auto& gauge = stars.AddComponent<ProgressVectorAnim>();
    gauge.animName = "level_stars";
    gauge.spritePath = "level_stars";
    gauge.firstFrame = 1;
    gauge.lastFrame = 4;

    Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    AddLabel(scene, canvas, "score", kMoneyAt, kMoneySize, kMoneyFont, kMoneyColor, "N0");

    AddButton(scene, canvas, "ReplayButton", "UI/button_replay", kLeftButtonAt, kButtonSize);
    AddButton(scene, canvas, "NextButton", "UI/button_nextlevel", kLeftButtonAt, kButtonSize);
    AddButton(scene, canvas, "QuitButton", "UI/quit", kQuitAt, kButtonSize);
    AddButton(scene, canvas, "ContinueButton", "UI/button_continue", kContinueAt, kButtonSize);
    AddButton(scene, canvas, "ShareButton", "UI/button_share", kShareAt, kButtonSize);
    AddButton(scene, canvas, "HomeButton", "UI/home", kHomeAt, kHomeSize);

    Object& card = scene.CreateObject("shareImage", &canvas);
    Place(card, {0, 0}, kCardSize);
    card.AddComponent<platform::UiImage>().sprite = platform::Resources::LoadSprite("UI/share_card");
    AddLabel(scene, canvas, "shareMessage", kMessageAt, kMessageSize, kMessageFont, kMessageColor,
             kShareMessage);
    AddLabel(scene, canvas, "shareNotice", kNoticeAt, kNoticeSize, kNoticeFont, {1, 1, 1, 0}, "");

    Object& screen = scene.CreateObject("LevelEnd");
    auto& music = screen.AddComponent<platform::AudioSource>();
    music.clip = platform::AudioClips::Load("closing");
    music.loop = true;
    music.volume = kClosingVolume;
    screen.AddComponent<LevelEnd>();
}

// A full-screen picture as an object template whose root is named name.
void RegisterPicture(const std::string& path, const std::string& name, const std::string& sprite) {
    platform::Resources::RegisterTemplate(path, name, [sprite](platform::Template& t) {
        t.root().AddComponent<platform::SpriteRenderer>().sprite = platform::Resources::LoadSprite(sprite);
    });
}

}  // namespace

void RegisterLevelEndScene() {
    for (int level = 1; level <= kLevels; ++level)
        for (const char* outcome : {"Success", "Fail"}) {
            const std::string picture = "LevelEnd/" + std::to_string(level) + "/" + outcome;
            RegisterPicture(picture + "/1", "1", picture);
        }
    for (int strip = 1; strip <= kClosingStrips; ++strip) {
        const std::string path = "LevelEnd/8/End/" + std::to_string(strip);
        RegisterPicture(path, std::to_string(strip), path);
    }
    platform::SceneManager::Register("LevelEndScene", BuildLevelEnd);
}

}  // namespace zarvo
