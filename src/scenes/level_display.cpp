#include "scenes/level_display.h"

#include <string>

#include "anim/other_vector_anim.h"
#include "anim/progress_vector_anim.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "run/jump_marker.h"

namespace zarvo {

using platform::Object;
using platform::Vec3;

namespace {

// The pop-ups are drawn at 90 texels a unit; the level view shows 67.5 pixels a unit, so this
// scale puts one texel on one screen pixel. The lives and icons are drawn at the view's own 67.5
// and keep scale 1, so the display placer's gaps, which go by their sprites' sizes, hold.
constexpr float kPopupScale = 90.0f / 67.5f;
constexpr float kWidgetScale = 1;
constexpr int kDisplayOrder = 100;  // in front of everything on the road

// Places relative to the camera (world units; the view is 16 high and 28.4 wide). The lives and
// icons start at the camera and are laid out along the top by the display placer.
constexpr Vec3 kPlacedLater{0, 0, 10};
constexpr Vec3 kLifeLostAt{10.4f, 5.0f, 10};
constexpr Vec3 kPopupAt{0, 5.4f, 10};

constexpr int kLivesImages = 6;
constexpr int kPsgTimerImages = 100;
constexpr int kBoostTimerImages = 80;
constexpr int kPopupImages = 12;

constexpr float kPointsFontPerWidth = 0.033f;  // of the screen width in pixels
constexpr platform::Color kPointsColor{1.0f, 0.84f, 0.2f, 1};
constexpr platform::Color kMarkColor{1.0f, 0.84f, 0.2f, 1};
constexpr float kMarkFontPerWidth = 0.025f;  // of the screen width in pixels

Object& MakeWidget(platform::Scene& scene, Object& parent, const std::string& name, const std::string& sprite,
                   Vec3 at, int order, float scale = kPopupScale) {
    Object& obj = scene.CreateObject(name, &parent);
    obj.transform().SetLocalPosition(at);
    obj.transform().SetLocalScale({scale, scale, 1});
    auto& r = obj.AddComponent<platform::SpriteRenderer>();
    r.sprite = platform::Resources::LoadSprite("Sprites/" + sprite + "_1");
    r.sortingOrder = order;
    return obj;
}

// A picture sequence that plays once when asked; hidden until then.
OtherVectorAnim& PlayOnce(Object& obj, const char* stem, int images) {
    auto& anim = obj.AddComponent<OtherVectorAnim>();
    anim.animName = stem;
    anim.spritePath = stem;
    anim.firstFrame = 1;
    anim.lastFrame = images;
    anim.Move = {1, images};
    anim.loop = false;
    anim.awake = false;
    obj.GetComponent<platform::SpriteRenderer>()->SetEnabled(false);
    return anim;
}

// An icon with its timer ring as first child, both hidden until the rider shows them.
void MakeIcon(platform::Scene& scene, Object& parent, const char* name, const char* ring, int images) {
    Object& icon = MakeWidget(scene, parent, name, name, kPlacedLater, kDisplayOrder, kWidgetScale);
    icon.GetComponent<platform::SpriteRenderer>()->SetEnabled(false);
    Object& timer = scene.CreateObject(ring, &icon);
    timer.AddComponent<platform::SpriteRenderer>().sprite =
        platform::Resources::LoadSprite(std::string("Sprites/") + ring + "_1");
    timer.GetComponent<platform::SpriteRenderer>()->sortingOrder = kDisplayOrder + 1;
    PlayOnce(timer, ring, images);
}

}  // namespace

void BuildLevelDisplay(platform::Scene& scene, Object& camera, Object& canvas) {
    Object& display = scene.CreateObject("Display", &camera);

    Object& lives = MakeWidget(scene, display, "lives", "lives", kPlacedLater, kDisplayOrder, kWidgetScale);
    auto& livesAnim = lives.AddComponent<ProgressVectorAnim>();
    livesAnim.animName = "lives";
    livesAnim.spritePath = "lives";
    livesAnim.firstFrame = 1;
    livesAnim.lastFrame = kLivesImages;

    MakeIcon(scene, display, "boost_icon", "boost_timer", kBoostTimerImages);
    MakeIcon(scene, display, "psg_icon", "psg_timer", kPsgTimerImages);

    Object& lifelost = MakeWidget(scene, display, "lifelost", "lifelost", kLifeLostAt, kDisplayOrder + 2);
    PlayOnce(lifelost, "lifelost", kPopupImages);
    lifelost.AddComponent<platform::AudioSource>().clip = platform::AudioClips::Load("lifelost");
    Object& boostUp = MakeWidget(scene, display, "boost_up", "boost_up", kPopupAt, kDisplayOrder + 2);
    PlayOnce(boostUp, "boost_up", kPopupImages);
    Object& psgUp = MakeWidget(scene, display, "psg_up", "psg_up", kPopupAt, kDisplayOrder + 2);
    PlayOnce(psgUp, "psg_up", kPopupImages);

    Object& points = scene.CreateObject("points", &canvas);
    auto& pointsRect = points.AddComponent<platform::RectTransform>();
    pointsRect.anchorMin = pointsRect.anchorMax = {0.5f, 1};
    pointsRect.anchoredPosition = {0, -60};
    pointsRect.sizeDelta = {500, 90};
    auto& money = points.AddComponent<platform::Label>();
    money.text = "N0";
    money.fontSize = kPointsFontPerWidth * static_cast<float>(platform::Screen::width());
    money.color = kPointsColor;
    money.outlineWidth = 0.2f;

    Object& mark = scene.CreateObject("jumpmarker", &canvas);
    auto& markRect = mark.AddComponent<platform::RectTransform>();
    markRect.sizeDelta = {80, 80};
    auto& arrow = mark.AddComponent<platform::Label>();
    arrow.text = "\u25B2";
    arrow.fontSize = kMarkFontPerWidth * static_cast<float>(platform::Screen::width());
    arrow.color = kMarkColor;
    arrow.outlineWidth = 0.15f;
    mark.AddComponent<JumpMarker>();
}

}  // namespace zarvo
