#include "scenes/level_scenes.h"

#include <memory>
#include <string>

#include "anim/progress_vector_anim.h"
#include "anim/rider_vector_anim.h"
#include "anim/vector_anim.h"
#include "data/level_manager.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "run/auto_pilot.h"
#include "run/background_loop.h"
#include "run/camera_controller.h"
#include "run/countdown.h"
#include "run/deploy_items.h"
#include "run/deploy_road_blocks.h"
#include "run/deploy_vehicles.h"
#include "run/display_controller.h"
#include "run/fps_display.h"
#include "run/pause_controller.h"
#include "run/player_controller.h"
#include "run/vehicle_controller.h"
#include "scenes/level_display.h"
#include "scenes/level_templates.h"
#include "scenes/register_scenes.h"
#include "scenes/road_view.h"

namespace zarvo {

using platform::Object;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

namespace {

using namespace road_view;

constexpr float kBackdropChoke = 0;  // the layers are drawn to join edge to edge

// The rider's body: a box over the bike whose bottom edge is the wheels' line. The rider's
// sprite is drawn 1.3 units ahead of its position (so that a rider on the view's left edge shows
// the whole bike), and the box sits over the drawn bike.
constexpr Vec2 kRiderColliderSize{3.0f, 1.2f};
constexpr Vec2 kRiderColliderOffset{1.3f, 0.6f};
// The ground under the rider: its top edge is the lane's wheel line.
constexpr Vec2 kGroundColliderSize{8.0f, 1.0f};
constexpr Vec2 kGroundColliderOffset{0, -0.5f};
constexpr int kRivalFrames = 141;
constexpr int kRivalLane = 2;  // Dravik races along the far lane, drawn behind a rider there

constexpr float kMusicVolume = 0.6f;
constexpr float kEngineVolume = 0.35f;
constexpr platform::Color kOverlayColor{0, 0, 0, 0.55f};
constexpr platform::Color kCountdownColor{1.0f, 0.84f, 0.2f, 1};

// Traffic speeds, world units per second: the rival's road is busier and faster, and on the
// last road the traffic stands in a jam that the rider threads through on turbo.
constexpr float kTraffic = 10;
constexpr float kRaceTraffic = 12;
constexpr float kJammedTraffic = 0;
constexpr int kLastRoadBonus = 10000;  // Naira for bringing the last ride home

// Money to make, road to ride and traffic rise together. Each minimum lies a good stretch below
// what a careful rider who keeps their lives makes on the road (the built-in player's worst runs of
// seeds 1 to 6 clear it by 350 or more), and far above what a rider makes who crashes away fares and turbos.
// The race is won by riding most of it on turbo, so its road carries boosts above all, and fewer
// waves of traffic get in the way; the last road pays its bonus only above its minimum.
constexpr const char* kCollect = "Collect NXXX to complete level";
const std::array<LevelSetting, 8> kLevels{{
    // level, district, music, minScore, worldLength, instruction,
    // racesRival, ridesOnTurbo, sewersBite, completionBonus, trafficSpeed, trafficWaves
    {1, "Oshodi Express", "level1", 3000, 220, kCollect, false, false, false, 0, kTraffic, 2.2f},
    {2, "Lagos Island", "level2", 3000, 250, kCollect, false, false, false, 0, kTraffic, 2.0f},
    {3, "Victoria Island", "level3", 3500, 280, kCollect, false, false, false, 0, kTraffic, 1.9f},
    {4, "Lekki", "level4", 4000, 310, kCollect, false, false, false, 0, kTraffic, 1.8f},
    {5, "Ikorodu", "level5", 4000, 340, kCollect, false, false, false, 0, kTraffic, 1.7f},
    {6, "3rd Mainland", "level6", 4500, 370, kCollect, false, false, false, 0, kTraffic, 1.6f},
    {7, "Allen Avenue", "level7", 10000, 300, kCollect, true, false, false, 0, kRaceTraffic, 2.4f},
    {8, "Magodo", "level8", 4000, 440, kCollect, false, true, true, kLastRoadBonus, kJammedTraffic, 2.0f},
}};

Object& MakeSprite(Scene& scene, const std::string& name, const std::string& sprite, Vec3 at, int order) {
    Object& obj = scene.CreateObject(name);
    obj.transform().SetPosition(at);
    auto& r = obj.AddComponent<platform::SpriteRenderer>();
    r.sprite = platform::Resources::LoadSprite(sprite);
    r.sortingOrder = order;
    return obj;
}

void StretchToParent(platform::RectTransform& rt) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    rt.anchoredPosition = {0, 0};
}

platform::Label& MakeLabel(Scene& scene, Object& canvas, const std::string& name, Vec2 anchor, Vec2 size,
                           const std::string& text) {
    Object& obj = scene.CreateObject(name, &canvas);
    auto& rt = obj.AddComponent<platform::RectTransform>();
    rt.anchorMin = anchor;
    rt.anchorMax = anchor;
    rt.sizeDelta = size;
    auto& label = obj.AddComponent<platform::Label>();
    label.text = text;
    label.outlineWidth = 0.2f;
    label.alignment = platform::TextAlignment::Center;
    return label;
}

// The level's traffic: the templates of the kinds its definitions name.
std::vector<platform::Template*> TrafficOf(int level) {
    std::vector<std::string> types;
    for (const Vehicle& v : LevelManager::Load().GetLevel(level).vehicles) types.push_back(v.type);
    return VehicleTemplates(types);
}

// The level's progress circuits along the top of the view: the rider's, and on the race the
// rival's marker over it, riding with the camera; and the display placer that lays them and the
// rider's widgets out when the level starts.
constexpr int kCircuitImages = 32;
constexpr int kCircuitOrder = 100;  // with the rest of the display, in front of the road

void AddDisplay(Scene& scene, Object& camera, bool racesRival) {
    Object& placer = scene.CreateObject("DisplayPlacer", &camera);
    auto makeCircuit = [&](const char* name, int order) {
        Object& obj = scene.CreateObject(name, &camera);
        auto& r = obj.AddComponent<platform::SpriteRenderer>();
        r.sprite = platform::Resources::LoadSprite(std::string("Sprites/") + name + "_1");
        r.sortingOrder = order;
        auto& anim = obj.AddComponent<ProgressVectorAnim>();
        anim.animName = name;
        anim.spritePath = name;
        anim.firstFrame = 1;
        anim.lastFrame = kCircuitImages;
    };
    makeCircuit("circuit", kCircuitOrder);
    if (racesRival) makeCircuit("circuit-red", kCircuitOrder + 1);
    placer.AddComponent<DisplayController>();
}

// The pause menu, in screen pixels scaled with the screen's height from its art at 1080 lines:
// the pause button on the top row right of the circuit, level with its bar, and the pause overlay (a shade
// over the road, the panel and its three buttons) waiting out of sight above the screen.
constexpr float kArtLines = 1080;           // screen height the menu's art is drawn for
constexpr Vec2 kPanelTexels{768, 528};      // the "PAUSED" panel
constexpr Vec2 kMenuButtonTexels{301, 93};  // resume, restart, quit, at four fifths of their art
constexpr float kResumeY = -20;             // texels from the panel's centre
constexpr float kRestartQuitY = -150;
constexpr float kRestartQuitX = 160;
constexpr float kPauseButtonTexels = 76;
constexpr float kCircuitBarTexels = 40;  // the circuit's bar below its top edge: the button's middle
constexpr float kPauseButtonGap = 24;    // texels right of the circuit
constexpr float kSideGapPixels = 30;     // where the display placer puts the circuit's left end
constexpr int kPauseMenuOrder = 50;      // over the countdown and the display's labels
constexpr platform::Color kPauseShade{0.05f, 0.02f, 0.1f, 0.55f};

Object& AddUiPicture(Scene& scene, Object& parent, const std::string& name, const std::string& sprite,
                     Vec2 at, Vec2 size) {
    Object& obj = scene.CreateObject(name, &parent);
    auto& rt = obj.AddComponent<platform::RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    auto& image = obj.AddComponent<platform::UiImage>();
    image.sprite = platform::Resources::LoadSprite(sprite);
    image.preserveAspect = true;
    return obj;
}

void AddMenuButton(Scene& scene, Object& parent, const char* name, const char* sprite, Vec2 at, float u) {
    Object& obj = AddUiPicture(scene, parent, name, sprite, at * u, kMenuButtonTexels * u);
    obj.AddComponent<platform::Button>();
}

void AddPauseMenu(Scene& scene, Object& canvas) {
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    const float u = h / kArtLines;

    // Right of the circuit's far end, as the display placer will lay it out.
    const platform::Sprite* bar = platform::Resources::LoadSprite("Sprites/circuit_1");
    const float pixelsPerUnit = h / (2 * kCameraSize);
    const float barEnd = bar ? (1 - bar->pivot.x) * bar->w / bar->pixelsPerUnit * pixelsPerUnit : 0;
    Object& button = AddUiPicture(scene, canvas, "pausebtn", "UI/pausebtn",
                                  {kSideGapPixels + barEnd + kPauseButtonGap * u,
                                   -(kSideGapPixels + (kCircuitBarTexels - kPauseButtonTexels / 2) * u)},
                                  {kPauseButtonTexels * u, kPauseButtonTexels * u});
    auto& buttonRect = *button.GetComponent<platform::RectTransform>();
    buttonRect.anchorMin = buttonRect.anchorMax = {0, 1};
    buttonRect.pivot = {0, 1};
    button.AddComponent<platform::Button>();

    Object& overlay = scene.CreateObject("pause-overlay", &canvas);
    overlay.AddComponent<platform::RectTransform>().sizeDelta = kPanelTexels * u;
    auto& layer = overlay.AddComponent<platform::Canvas>();
    layer.overrideSorting = true;
    layer.sortingOrder = kPauseMenuOrder;
    // The shade hangs from the panel up out of sight: it darkens the whole screen, and takes
    // every press there, only while the panel is in.
    Object& shade = scene.CreateObject("pause-shade", &overlay);
    auto& shadeRect = shade.AddComponent<platform::RectTransform>();
    shadeRect.sizeDelta = {w + 2, 3 * h};
    shadeRect.pivot = {0.5f, 1.0f / 6};
    shade.AddComponent<platform::UiImage>().color = kPauseShade;
    AddUiPicture(scene, overlay, "pause-panel", "UI/pause_overlay", {0, 0}, kPanelTexels * u);
    AddMenuButton(scene, overlay, "PauseButton", "UI/resume", {0, kResumeY}, u);
    AddMenuButton(scene, overlay, "RestartButton", "UI/restart", {-kRestartQuitX, kRestartQuitY}, u);
    AddMenuButton(scene, overlay, "QuitButton", "UI/quit", {kRestartQuitX, kRestartQuitY}, u);

    scene.CreateObject("PauseController").AddComponent<PauseController>();
}

// The frame-rate figure in the bottom-left corner, hidden until F3 asks for it.
constexpr float kFpsFontPerHeight = 0.03f;  // of the screen height in pixels
constexpr Vec2 kFpsTexels{220, 50};
constexpr Vec2 kFpsMarginTexels{20, 15};

void AddFrameRateLabel(Scene& scene, Object& canvas) {
    const float h = static_cast<float>(platform::Screen::height());
    const float u = h / kArtLines;
    Object& obj = scene.CreateObject("fps", &canvas);
    auto& rt = obj.AddComponent<platform::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = kFpsMarginTexels * u;
    rt.sizeDelta = kFpsTexels * u;
    auto& label = obj.AddComponent<platform::Label>();
    label.fontSize = kFpsFontPerHeight * h;
    label.outlineWidth = 0.2f;
    label.alignment = platform::TextAlignment::Left;
    label.wordWrap = false;
    obj.AddComponent<FPSDisplay>().fpsText = &label;
}

}  // namespace

const std::array<LevelSetting, 8>& LevelSettings() {
    return kLevels;
}

void BuildLevelScene(Scene& scene, const LevelSetting& setting) {
    scene.cameraSize = kCameraSize;

    Object& cameraObj = scene.CreateObject("Main Camera");
    cameraObj.tag = "MainCamera";
    cameraObj.transform().SetPosition({0, 0, kCameraZ});
    auto& camera = cameraObj.AddComponent<platform::Camera>();
    camera.orthographicSize = kCameraSize;
    auto& follower = cameraObj.AddComponent<CameraController>();
    follower.level = setting.level;
    follower.minScore = setting.minScore;
    follower.worldLength = setting.worldLength;
    follower.racesRival = setting.racesRival;
    follower.ridesOnTurbo = setting.ridesOnTurbo;
    follower.sewersBite = setting.sewersBite;
    follower.completionBonus = setting.completionBonus;
    follower.trafficSpeed = setting.trafficSpeed;
    auto& backdrop = cameraObj.AddComponent<BackgroundLoop>();
    backdrop.choke = kBackdropChoke;
    // The item spawner rides with the view: it makes each item as the view comes near it.
    auto& items = cameraObj.AddComponent<deployItems>();
    items.itemPrefabs = ItemTemplates();
    auto& music = cameraObj.AddComponent<platform::AudioSource>();
    music.clip = platform::AudioClips::Load(setting.music);
    music.loop = true;
    music.volume = kMusicVolume;

    const std::string folder = std::string("Backdrops/") + setting.district + "/";
    backdrop.levels = {
        &MakeSprite(scene, "sky", folder + "sky", {0, 0, kSkyZ}, kSkyOrder),
        &MakeSprite(scene, "skyline", folder + "skyline", {0, kSkylineY, kSkylineZ}, kSkylineOrder),
        &MakeSprite(scene, "street", folder + "street", {0, 0, kStreetZ}, kStreetOrder),
    };

    Object& ground = scene.CreateObject("ground");
    auto& groundBox = ground.AddComponent<platform::BoxCollider2D>();
    groundBox.size = kGroundColliderSize;
    groundBox.offset = kGroundColliderOffset;
    groundBox.SetEnabled(false);

    Object& zarvo = scene.CreateObject("zarvo");
    zarvo.AddComponent<platform::SpriteRenderer>();
    auto& body = zarvo.AddComponent<platform::Rigidbody2D>();
    body.gravityScale = 0;
    body.freezeRotation = true;
    auto& riderBox = zarvo.AddComponent<platform::BoxCollider2D>();
    riderBox.size = kRiderColliderSize;
    riderBox.offset = kRiderColliderOffset;
    riderBox.sharedMaterial = std::make_shared<platform::PhysicsMaterial2D>();
    auto& riderAnim = zarvo.AddComponent<VectorAnim>();
    riderAnim.animName = "zarvo";
    riderAnim.spritePath = "zarvo";
    riderAnim.firstFrame = 1;
    riderAnim.lastFrame = kRiderFrames;
    auto& engine = zarvo.AddComponent<platform::AudioSource>();
    engine.clip = platform::AudioClips::Load("engine");
    engine.loop = true;
    engine.volume = kEngineVolume;
    auto& riding = zarvo.AddComponent<platform::AudioSource>();
    riding.clip = platform::AudioClips::Load("ride");
    riding.loop = true;
    auto& rider = zarvo.AddComponent<PlayerController>();
    rider.ground = &ground;
    rider.crash = platform::AudioClips::Load("crash");
    rider.turboSnd = platform::AudioClips::Load("turbo");
    rider.ching = platform::AudioClips::Load("ching");
    zarvo.transform().SetPosition({0, rider.lanesPos[0], 0});
    follower.player = &zarvo;
    if (Switches().autoplay) zarvo.AddComponent<AutoPilot>();

    const float halfViewWidth = kCameraSize * static_cast<float>(platform::Screen::width()) /
                                static_cast<float>(platform::Screen::height());
    if (setting.racesRival) {
        Object& dravik = scene.CreateObject("dravik");
        dravik.transform().SetPosition({-halfViewWidth, rider.lanesPos[kRivalLane], 0});
        const float s = rider.lanesScale[kRivalLane];
        dravik.transform().SetLocalScale({s, s, 1});
        dravik.AddComponent<platform::SpriteRenderer>().sortingOrder = rider.depth[kRivalLane] - 1;
        auto& rivalBody = dravik.AddComponent<platform::Rigidbody2D>();
        rivalBody.gravityScale = 0;
        auto& rival = dravik.AddComponent<RiderVectorAnim>();
        rival.animName = "dravik";
        rival.spritePath = "dravik";
        rival.firstFrame = 1;
        rival.lastFrame = kRivalFrames;
        // At rest on his first riding image until the countdown lets him go.
        rival.startFrame = 1;
        rival.endFrame = 1;
        rival.awake = true;
    }

    // Where the rider's run ends depends on the view, so the finish line is placed by the rider.
    MakeSprite(scene, "finishline", "Road/finishline", {0, rider.lanesPos[1], 0}, rider.depth[2] - 2);

    Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::RectTransform>();

    Object& overlay = scene.CreateObject("overlay", &canvas);
    StretchToParent(overlay.AddComponent<platform::RectTransform>());
    auto& shade = overlay.AddComponent<platform::UiImage>();
    shade.color = kOverlayColor;
    shade.raycastTarget = false;
    overlay.AddComponent<platform::CanvasGroup>().blocksRaycasts = false;

    platform::Label& count = MakeLabel(scene, canvas, "countdown", {0.5f, 0.55f}, {900, 400}, "");
    count.color = kCountdownColor;
    count.outlineWidth = 0.25f;
    auto& beep = count.object().AddComponent<platform::AudioSource>();
    beep.clip = platform::AudioClips::Load("beep");
    MakeLabel(scene, canvas, "instruction", {0.5f, 0.25f}, {1600, 200}, setting.instruction);

    BuildLevelDisplay(scene, cameraObj, canvas);

    Object& traffic = scene.CreateObject("traffic");
    auto& waves = traffic.AddComponent<deployVehicles>();
    waves.vehiclePrefabs = TrafficOf(setting.level);
    waves.respawnTime = setting.trafficWaves;
    Object& roadBlocks = scene.CreateObject("roadblocks");
    roadBlocks.AddComponent<deployRoadBlocks>().roadBlockPrefab = RoadBlockTemplate();

    Object& countdownObj = scene.CreateObject("Countdown");
    auto& countdown = countdownObj.AddComponent<Countdown>();
    countdown.letsGo = platform::AudioClips::Load("letsgo");

    AddDisplay(scene, cameraObj, setting.racesRival);
    AddPauseMenu(scene, canvas);
    AddFrameRateLabel(scene, canvas);
}

void RegisterLevelScenes() {
    for (const LevelSetting& setting : kLevels) {
        platform::SceneManager::Register("Level" + std::to_string(setting.level) + "Scene",
                                         [setting](Scene& scene) { BuildLevelScene(scene, setting); });
    }
}

}  // namespace zarvo
