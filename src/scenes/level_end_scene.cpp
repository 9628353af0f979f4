#include <string>

#include "menus/level_end.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "render/blend_modes.h"
#include "scenes/menu_scenes.h"
#include "scenes/menu_widgets.h"

namespace zarvo {

using platform::Object;
using platform::Scene;
using platform::Vec2;

namespace {

// The screen is laid out on a 1920 x 1080 design and scaled with the screen's height, as the
// result picture is: a view 12 world units high shows the pictures (ppu 90) texel for texel.
constexpr float kCameraSize = 6;
constexpr float kPixelsPerUnit = 90;  // of the menu art at the design height

// The result panel sits on the right, clear of the rider on the left of every picture.
constexpr Vec2 kPanelAt{480, 30};  // design pixels from the screen centre
constexpr Vec2 kPanelScale{2.0f, 2.6f};
constexpr Vec2 kStarsAt{480, 80};
constexpr float kStarsScale = 1.4f;
constexpr Vec2 kMoneyAt{480, -45};
constexpr Vec2 kMoneySize{700, 110};
constexpr float kMoneyFont = 84;
constexpr int kLightOrder = 1;  // over the result picture, under the panel
constexpr int kPanelOrder = 2;
constexpr int kStarsOrder = 3;

// A won road's picture glows where its sun (or Magodo's moon) stands, in design pixels from the
// centre, lightened in with the Screen blend so the dark of the light leaves the picture as it is.
constexpr Vec2 kSunAt{-615, 324};
constexpr float kSunScale = 1.25f;
constexpr platform::Color kSunlight{1, 1, 1, 0.6f};
constexpr Vec2 kMoonAt{384, 302};
constexpr float kMoonScale = 0.7f;
constexpr platform::Color kMoonlight{0.55f, 0.65f, 1, 0.6f};
constexpr int kNightLevel = 8;

constexpr Vec2 kLeftButtonAt{270, -220};  // replay or next level
constexpr Vec2 kQuitAt{690, -220};
constexpr Vec2 kContinueAt{480, -220};
constexpr Vec2 kShareAt{480, -360};
constexpr Vec2 kHomeAt{860, -440};

constexpr Vec2 kMessageAt{-90, -130};  // on the card's band for text, left of its rider
constexpr Vec2 kMessageSize{700, 200};
constexpr float kMessageFont = 40;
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
constexpr const char* kShareMessage = "I made NXXX on my okada through LXX!\nCan you beat me?";

constexpr int kLevels = LevelEnd::kLevels;
constexpr int kClosingStrips = 4;

// A design position (pixels from the centre) in world units.
platform::Vec3 World(Vec2 design) {
    return {design.x / kPixelsPerUnit, design.y / kPixelsPerUnit, 0};
}

platform::Label& AddLabel(Scene& scene, Object& canvas, const char* name, Vec2 at, Vec2 size, float font,
                          platform::Color color, const std::string& text) {
    Object& obj = menu::MakeWidget(scene, canvas, name, menu::kCentre, at, size);
    auto& label = obj.AddComponent<platform::Label>();
    label.text = text;
    label.fontSize = font * menu::UiScale();
    label.color = color;
    label.outlineWidth = kOutline;
    return label;
}

void BuildLevelEnd(Scene& scene) {
    menu::MakePictureCamera(scene, kCameraSize, kBackground);

    Object& stars = menu::MakeStars(scene, nullptr, World(kStarsAt), kStarsOrder, kStarsScale);
    // The panel belongs to the stars: it goes with them when the share card or the closing
    // strips take the screen.
    Object& panel = menu::MakeSprite(scene, "panel", platform::Resources::LoadSprite("UI/container"),
                                     World(kPanelAt), kPanelOrder);
    panel.GetComponent<platform::SpriteRenderer>()->color = kPanelTint;
    panel.transform().SetLocalScale({kPanelScale.x, kPanelScale.y, 1});
    panel.transform().SetParent(&stars.transform());

    Object& canvas = menu::MakeCanvas(scene, 1);
    AddLabel(scene, canvas, "score", kMoneyAt, kMoneySize, kMoneyFont, kMoneyColor, "N0");

    menu::MakeButton(scene, canvas, "ReplayButton", "UI/button_replay", menu::kCentre, kLeftButtonAt);
    menu::MakeButton(scene, canvas, "NextButton", "UI/button_nextlevel", menu::kCentre, kLeftButtonAt);
    menu::MakeButton(scene, canvas, "QuitButton", "UI/quit", menu::kCentre, kQuitAt);
    menu::MakeButton(scene, canvas, "ContinueButton", "UI/button_continue", menu::kCentre, kContinueAt);
    menu::MakeButton(scene, canvas, "ShareButton", "UI/button_share", menu::kCentre, kShareAt);
    menu::MakeButton(scene, canvas, "HomeButton", "UI/home", menu::kCentre, kHomeAt);

    // The card's rectangle is what the share captures.
    menu::MakePicture(scene, canvas, "shareImage", "UI/share_card", menu::kCentre, {0, 0});
    AddLabel(scene, canvas, "shareMessage", kMessageAt, kMessageSize, kMessageFont, kMessageColor,
             kShareMessage);
    AddLabel(scene, canvas, "shareNotice", kNoticeAt, kNoticeSize, kNoticeFont, {1, 1, 1, 0}, "");

    Object& screen = scene.CreateObject("LevelEnd");
    auto& music = screen.AddComponent<platform::AudioSource>();
    music.clip = platform::AudioClips::Load("closing");
    music.loop = true;
    music.volume = kClosingVolume;
    screen.AddComponent<LevelEnd>();
    // The built-in player, on a game played from the title, goes on to the next road, tries a
    // lost one again, and after the last road watches the closing strips.
    menu::AddAutoPilot(scene, {"ContinueButton", "NextButton", "ReplayButton"}, true);
}

// The light of a won road, a child of its picture so it comes and goes with it. It is cut to the
// picture, so on a screen wider than the picture the glow ends at the picture's edge instead of
// spilling over the dark band beside it.
void AddLight(platform::Template& t, const platform::Sprite& picture, int level) {
    const bool night = level == kNightLevel;
    platform::Object& light = t.CreateObject("light");
    const platform::Vec3 at = World(night ? kMoonAt : kSunAt);
    light.transform().SetLocalPosition(at);
    const float scale = night ? kMoonScale : kSunScale;
    light.transform().SetLocalScale({scale, scale, 1});
    const Vec2 pictureMin{-picture.pivot.x * picture.size().x, -picture.pivot.y * picture.size().y};
    const Vec2 pictureMax = pictureMin + picture.size();
    const Vec2 lightAt{at.x, at.y};
    auto& r = light.AddComponent<platform::SpriteRenderer>();
    r.sprite = menu::CroppedSprite("LevelEnd/light", (pictureMin - lightAt) * (1 / scale),
                                   (pictureMax - lightAt) * (1 / scale));
    r.color = night ? kMoonlight : kSunlight;
    r.sortingOrder = kLightOrder;
    light.AddComponent<BlendModes>().blendModeOption = BlendModes::BlendModeOption::Screen;
}

// A full-screen picture as an object template whose root is named name; a won road's carries
// its light.
void RegisterPicture(const std::string& path, const std::string& name, const std::string& sprite,
                     int lightLevel = 0) {
    platform::Resources::RegisterTemplate(path, name, [sprite, lightLevel](platform::Template& t) {
        const platform::Sprite* picture = platform::Resources::LoadSprite(sprite);
        t.root().AddComponent<platform::SpriteRenderer>().sprite = picture;
        if (picture && lightLevel > 0) AddLight(t, *picture, lightLevel);
    });
}

}  // namespace

void RegisterLevelEndScene() {
    for (int level = 1; level <= kLevels; ++level)
        for (const char* outcome : {"Success", "Fail"}) {
            const std::string picture = "LevelEnd/" + std::to_string(level) + "/" + outcome;
            RegisterPicture(picture + "/1", "1", picture, outcome == std::string("Success") ? level : 0);
        }
    for (int strip = 1; strip <= kClosingStrips; ++strip) {
        const std::string path = "LevelEnd/8/End/" + std::to_string(strip);
        RegisterPicture(path, std::to_string(strip), path);
    }
    platform::SceneManager::Register("LevelEndScene", BuildLevelEnd);
}

}  // namespace zarvo
