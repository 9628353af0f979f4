#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "anim/state_table.h"
#include "anim/vector_anim.h"
#include "menus/intro.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/resources/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "run/background_loop.h"
#include "scenes/menu_scenes.h"
#include "scenes/menu_widgets.h"
#include "scenes/road_view.h"

namespace zarvo {

using platform::Object;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

namespace {

// The title's world: the level view over Oshodi's road, the rider in the near lane.
using namespace road_view;
constexpr float kRiderLead = 8;  // world units the view's centre runs ahead of the rider
constexpr float kRiderY = -2.0f;
constexpr float kRiderScale = 0.75f;
constexpr int kRiderOrder = 6;
constexpr const char* kDistrict = "Backdrops/Oshodi Express/";

// The circle mask: frame 1 all dark, frame 16 all open; 12 world units high at scale 1.
constexpr int kMaskFrames = 16;
constexpr float kMaskHeight = 12;
constexpr float kMaskWidth = 21.333f;
constexpr float kMaskSeconds = 1.0f;
constexpr int kMaskOrder = 1000;

constexpr float kDimAlpha = 0.7f;    // the instructions' backdrop over the title
constexpr float kPanelMargin = 120;  // design pixels beyond each side of the screen

Object& MakeLayer(Scene& scene, const char* name, Vec3 at, int order) {
    return menu::MakeSprite(scene, name, platform::Resources::LoadSprite(std::string(kDistrict) + name), at,
                            order);
}

platform::AnimState MaskState(const char* name, float from, float to, float length, bool loop,
                              const std::vector<const platform::Sprite*>& frames) {
    platform::Curve curve{{{0, from}, {length, to}}};
    auto show = [frames](Object& self, float value) {
        const int i =
            std::clamp(static_cast<int>(std::lround(value)) - 1, 0, static_cast<int>(frames.size()) - 1);
        self.GetComponent<platform::SpriteRenderer>()->sprite = frames[static_cast<size_t>(i)];
    };
    return {name, length, loop, {platform::AnimTrack::Custom(curve, show)}};
}

// Opens from dark on "start", closes to dark on "reverse".
void MakeCircleMask(Scene& scene, Object& camera) {
    std::vector<const platform::Sprite*> frames;
    for (int n = 1; n <= kMaskFrames; ++n)
        frames.push_back(platform::Resources::LoadSprite("Sprites/circlemask_" + std::to_string(n)));
    Object& mask =
        menu::MakeSprite(scene, "circlemask", frames.front(), {0, 0, -kCameraZ}, kMaskOrder, &camera);
    // Cover the whole view at any shape of screen, keeping the circle round.
    const float viewHeight = 2 * kCameraSize;
    const float viewWidth = viewHeight * static_cast<float>(platform::Screen::width()) /
                            static_cast<float>(platform::Screen::height());
    const float s = std::max(viewHeight / kMaskHeight, viewWidth / kMaskWidth);
    mask.transform().SetLocalScale({s, s, 1});
    auto& anim = mask.AddComponent<platform::Animator>();
    const float dark = 1, open = kMaskFrames;
    anim.states = {MaskState("closed", dark, dark, kMaskSeconds, true, frames),
                   MaskState("open", dark, open, kMaskSeconds, false, frames),
                   MaskState("opened", open, open, kMaskSeconds, true, frames),
                   MaskState("close", open, dark, kMaskSeconds, false, frames),
                   MaskState("shut", dark, dark, kMaskSeconds, true, frames)};
    anim.transitions = {
        {"closed", "start", "open"}, {"open", "", "opened"}, {"", "reverse", "close"}, {"close", "", "shut"}};
}

void MakeMenu(Scene& scene) {
    Object& canvas = menu::MakeCanvas(scene, 0);
    menu::MakePicture(scene, canvas, "logo", "UI/logo", menu::kCentre, {0, 250});
    menu::MakeButton(scene, canvas, "SelectLevel", "UI/button_play", menu::kCentre, {0, -20});
    menu::MakeButton(scene, canvas, "Help", "UI/button_help", menu::kCentre, {0, -160});
    menu::MakeButton(scene, canvas, "Leaderboard", "UI/button_leaderboard", menu::kCentre, {0, -300});
    menu::MakeSoundButton(scene, canvas, menu::kTopRight, {-100, -100});

    // The instructions: a panel a little wider than the screen, out to the right until asked
    // for; the margin keeps the close button near its left edge out of sight too.
    const float w = static_cast<float>(platform::Screen::width()) + 2 * kPanelMargin * menu::UiScale();
    const float h = static_cast<float>(platform::Screen::height());
    Object& panel = scene.CreateObject("Instructions", &canvas);
    auto& rect = panel.AddComponent<platform::RectTransform>();
    rect.sizeDelta = {w, h};
    rect.anchoredPosition = {w, 0};
    panel.AddComponent<platform::UiImage>().color = {0.08f, 0.05f, 0.12f, kDimAlpha};

    Object& page1 = menu::MakePicture(scene, panel, "instruction1", "UI/help1", menu::kCentre, {0, 60});
    menu::MakeButton(scene, page1, "next", "UI/button_next", menu::kCentre, {0, -410});
    Object& page2 = menu::MakePicture(scene, panel, "instruction2", "UI/help2", menu::kCentre, {0, 60});
    page2.GetComponent<platform::RectTransform>()->anchoredPosition.x = w;
    menu::MakeButton(scene, page2, "letsgo", "UI/button_letsgo", menu::kCentre, {0, -410});
    Object& close = menu::MakeButton(scene, panel, "CloseButton", "UI/button_close", menu::kCentre, {0, 0});
    // The title places the close button a hair inside the screen's left edge; held by its left
    // side rather than its middle, the whole round button stays on screen.
    close.GetComponent<platform::RectTransform>()->pivot = {0, 0.5f};
}

void BuildIntroScene(Scene& scene) {
    scene.cameraSize = kCameraSize;
    Object& cameraObj = scene.CreateObject("Main Camera");
    cameraObj.tag = "MainCamera";
    cameraObj.transform().SetPosition({kRiderLead, 0, kCameraZ});
    cameraObj.AddComponent<platform::Camera>().orthographicSize = kCameraSize;
    auto& music = cameraObj.AddComponent<platform::AudioSource>();
    music.clip = platform::AudioClips::Load("title");
    music.loop = true;
    music.volume = 0;
    music.playOnAwake = true;
    auto& backdrop = cameraObj.AddComponent<BackgroundLoop>();
    backdrop.levels = {&MakeLayer(scene, "sky", {0, 0, kSkyZ}, kSkyOrder),
                       &MakeLayer(scene, "skyline", {0, kSkylineY, kSkylineZ}, kSkylineOrder),
                       &MakeLayer(scene, "street", {0, 0, kStreetZ}, kStreetOrder)};

    Object& rider = scene.CreateObject("zarvo");
    rider.transform().SetPosition({0, kRiderY, 0});
    rider.transform().SetLocalScale({kRiderScale, kRiderScale, 1});
    rider.AddComponent<platform::SpriteRenderer>().sortingOrder = kRiderOrder;
    auto& body = rider.AddComponent<platform::Rigidbody2D>();
    body.gravityScale = 0;
    auto& anim = rider.AddComponent<VectorAnim>();
    anim.animName = "zarvo";
    anim.spritePath = "zarvo";
    // The title's rider only ever rides along, so only those images (and their page) load.
    anim.trigger = "Move";
    const AnimState* riding = FindState(VectorAnim::States(), anim.trigger);
    anim.firstFrame = riding->startFrame;
    anim.lastFrame = riding->endFrame;

    auto& intro = cameraObj.AddComponent<Intro>();
    intro.player = &rider;

    MakeCircleMask(scene, cameraObj);
    MakeMenu(scene);
    menu::AddAutoPilot(scene, {"SelectLevel"});
}

}  // namespace

void RegisterIntroScene() {
    platform::SceneManager::Register("IntroScene", BuildIntroScene);
}

}  // namespace zarvo
