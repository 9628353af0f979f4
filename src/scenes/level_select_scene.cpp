/*
 * Registers the level select scene and one card template per level. The scene builder sets up the
 * camera, the looping music, the header, the breadcrumb and the user interface. It places no cards
 * itself: they are templates under "Prefabs/UI/", built by MakeCard when their builder runs. The
 * card size travels through the header's collider, whose height is worked out from the screen.
 * Screen-dependent sizes are read while the scene is being built, so they hold for the screen size
 * of that moment.
 */
#include <algorithm>
#include <string>

#include "anim/progress_vector_anim.h"
#include "data/game_data.h"
#include "menus/difficulty.h"
#include "menus/level_button.h"
#include "menus/level_select.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/collider2d.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/focusable.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "render/ui_hover_listener.h"
#include "scenes/menu_scenes.h"
#include "scenes/menu_widgets.h"

namespace zarvo {

using platform::Object;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

namespace {

// One texel of the menu pictures (ppu 90) is one pixel of a 1080-pixel-high screen.
constexpr float kCameraSize = 6;
constexpr float kMusicVolume = 0.53f;
// A clear Lagos sky behind the cards.
constexpr platform::Color kSky{0.62f, 0.84f, 0.98f, 1};

// The cards, in their own units (ppu 90) from their top-left corner, 4.44 x 3.56 at scale 1.
constexpr Vec2 kTopLeftPivot{0, 1};
// The base of the card's stacking: container +1, points plate +2, stars and number +3, the
// disabled cover +4 and the lock +5. A new part of the card has to stay below +4 if the cover is
// to hide it.
constexpr int kCardOrder = 10;
// Measured from the card's top-left corner. A card 400 x 320 texels at ppu 90 is 4.444 x 3.556, so
// its centre is at (2.222, -1.778). The container sits 0.158 above that centre, while kDisabledAt
// lies right on it.
constexpr Vec3 kContainerAt{2.222f, -1.62f, 0};
constexpr Vec3 kStarsAt{-1.02f, 0, 0};
constexpr float kStarsScale = 0.68f;
constexpr Vec3 kPointsAt{1.05f, 0, 0};
constexpr float kPointsBackScale = 0.8f;
constexpr float kPointsFont = 40;  // world units x 100
constexpr Vec3 kDisabledAt{2.222f, -1.778f, 0};
constexpr Vec3 kLockAt{0, 0.25f, 0};

// The header banner and the breadcrumb under the cards.
constexpr float kCrumbsClearance = 0.3f;  // world units between the lower cards and the breadcrumb
// Width over height, 1.25. HeaderColliderHeight uses it to turn a limit on width into one on
// height, so it has to follow the card pictures if their shape changes.
constexpr float kCardAspect = 400.0f / 320.0f;
constexpr int kColumnsInView = 3;  // the strip shows three columns on the first page

// Builds one card with its root at the card's top-left corner. The container and the disabled
// cover are placed from that corner; the plate, number and stars are placed from the container.
void MakeCard(platform::Template& t, int level) {
    Object& card = t.root();
    const std::string n = std::to_string(level);
    auto& r = card.AddComponent<platform::SpriteRenderer>();
    r.sprite = menu::PivotedSprite("UI/card_" + n, kTopLeftPivot);
    r.sortingOrder = kCardOrder;
    const Vec2 size = r.size();
    auto& box = card.AddComponent<platform::BoxCollider2D>();
    box.size = size;
    // The picture reaches right and down from its top-left pivot, so the box's centre is half a
    // size away: for 4.44 x 3.56 the offset is (2.22, -1.78). Without it the box would cover only
    // a quarter of the card.
    box.offset = {size.x / 2, -size.y / 2};
    card.AddComponent<LevelButton>().level = level;
    card.AddComponent<platform::Focusable>();

    Object& container = menu::MakeSprite(t, "container", platform::Resources::LoadSprite("UI/container"),
                                         kContainerAt, kCardOrder + 1, &card);
    Object& back = menu::MakeSprite(t, "points-back", platform::Resources::LoadSprite("UI/points-back"),
                                    kPointsAt, kCardOrder + 2, &container);
    back.transform().SetLocalScale({kPointsBackScale, kPointsBackScale, 1});
    Object& labels = t.CreateObject("Canvas", &container);
    labels.AddComponent<platform::Canvas>().worldSpace = true;
    Object& points = t.CreateObject("points", &labels);
    // The same offset as the plate's, so the number lies over it; move both together.
    points.transform().SetLocalPosition(kPointsAt);
    auto& label = points.AddComponent<platform::Label>();
    label.text = "N0";
    label.fontSize = kPointsFont;
    label.color = {1, 0.86f, 0.25f, 1};
    label.outlineWidth = 0.15f;
    label.sortingOrder = kCardOrder + 3;
    menu::MakeStars(t, platform::Resources::LoadSprite("Sprites/level_stars_1"), kStarsAt, kCardOrder + 3,
                    kStarsScale, &container);

    Object& disabled = menu::MakeSprite(t, "disabled", platform::Resources::LoadSprite("UI/disabled"),
                                        kDisabledAt, kCardOrder + 4, &card);
    // The cover starts off. The lock is its child, so switching this one object shows or hides
    // both.
    disabled.SetActive(false);
    menu::MakeSprite(t, "lock", platform::Resources::LoadSprite("UI/lock"), kLockAt, kCardOrder + 5,
                     &disabled);
}

// The card height the screen can take: two rows between the header and the breadcrumb, and no
// more than three columns across the view. The header's collider carries it (the level select
// sizes its cards from that collider).
float HeaderColliderHeight(float headerHeight) {
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    const float by = kCameraSize, bx = kCameraSize * w / h;
    // bx / w equals by / h, so wX and the "* by / h" terms apply the same factor: 6 / 1080 on a
    // 1920 x 1080 screen.
    auto wX = [&](float px) { return bx * px / w; };
    const float topRow = by - headerHeight - LevelSelect::kCardsDrop * by / h;
    const float bottom = -LevelSelect::kCrumbsDrop * by + kCrumbsClearance;
    const float rowGap = LevelSelect::kCardGap * by / h;
    const float byHeight = (topRow - bottom - rowGap) / LevelSelect::kRows;
    // Solves 3 card widths + 4 gaps = view width for the card height. At 1920 x 1080 the view is
    // 21.33 wide, so before gaps are taken off the limit is 21.33 / 3.75 = 5.69.
    const float byWidth =
        (2 * bx - (kColumnsInView + 1) * wX(LevelSelect::kCardGap)) / (kColumnsInView * kCardAspect);
    const float cardHeight = std::min(byHeight, byWidth);
    // What is returned is the collider's height, not the card's: a reader gets the card height
    // back as by - inset - collider height. A taller collider therefore means smaller cards.
    return by - wX(LevelSelect::kHeaderInset) - cardHeight;
}

// A design offset that lands at a world height on the screen.
float DesignY(float worldY) {
    // World units become pixels, then design units. The division by UiScale cancels the
    // multiplication in MakeWidget. On a 1080-pixel-high screen with a UiScale of 1, -0.5 gives
    // -0.5 * 1080 / 12 = -45.
    return worldY * static_cast<float>(platform::Screen::height()) / (2 * kCameraSize) / menu::UiScale();
}

void MakeInterface(Scene& scene) {
    // The canvas group starts at alpha 0, so the whole interface is transparent until something
    // raises it.
    Object& canvas = menu::MakeCanvas(scene, 0);
    // Whether the pointer is over the user interface, for whoever asks (a card under a button is not
    // pressed).
    canvas.AddComponent<UIHoverListener>();
    const float between = DesignY(-0.5f);  // between the two rows of cards
    menu::MakeButton(scene, canvas, "NextButton", "UI/next", menu::kRight, {-90, between});
    menu::MakeButton(scene, canvas, "PrevButton", "UI/previous", menu::kLeft, {90, between});
    menu::MakeButton(scene, canvas, "HomeButton", "UI/home", menu::kTopRight, {-100, -100});
    menu::MakeSoundButton(scene, canvas, menu::kTopRight, {-240, -100});

    Object& drop = menu::MakeWidget(scene, canvas, "Difficulty", menu::kTopRight, {-520, -100}, {300, 90});
    drop.AddComponent<platform::UiImage>().color = {0.16f, 0.12f, 0.2f, 0.92f};
    auto& dropdown = drop.AddComponent<platform::Dropdown>();
    dropdown.options = {"Normal", "Easy"};
    // MakeWidget scales only the position and size passed to it. Item heights and font sizes are
    // set directly, so they need UiScale here.
    dropdown.itemHeight = 80 * menu::UiScale();
    dropdown.fontSize = 40 * menu::UiScale();
    Object& caption = scene.CreateObject("Label", &drop);
    auto& captionRect = caption.AddComponent<platform::RectTransform>();
    // Anchors on opposite corners with no extra size make the caption fill the dropdown, whatever
    // size that has.
    captionRect.anchorMin = {0, 0};
    captionRect.anchorMax = {1, 1};
    captionRect.sizeDelta = {0, 0};
    auto& captionLabel = caption.AddComponent<platform::Label>();
    captionLabel.text = dropdown.options[0];
    captionLabel.fontSize = 44 * menu::UiScale();
    captionLabel.color = {1, 0.86f, 0.25f, 1};

    // The notice waits above the top edge.
    Object& pop = menu::MakePicture(scene, canvas, "DiffPop", "UI/difficulty_notice", menu::kCentre, {0, 0});
    auto& popRect = *pop.GetComponent<platform::RectTransform>();
    // Measured from the screen's centre, half the screen plus half the notice puts its lower edge
    // on the top edge: 540 + 200 = 740 for a notice 400 pixels tall on a 1080-pixel screen.
    // sizeDelta is already scaled, so UiScale must not be applied again.
    popRect.anchoredPosition.y =
        static_cast<float>(platform::Screen::height() / 2) + 0.5f * popRect.sizeDelta.y;
    menu::MakeButton(scene, pop, "OKButton", "UI/button_ok", menu::kCentre, {0, -165});

    Object& screen = scene.CreateObject("LevelSelect");
    screen.AddComponent<LevelSelect>();
    auto& difficulty = screen.AddComponent<Difficulty>();
    // The listener holds a reference, so the Difficulty component has to live as long as the
    // dropdown can call it. Both belong to this scene.
    dropdown.AddListener([&difficulty](int value) { difficulty.HandleInputData(value); });
}

void BuildLevelSelectScene(Scene& scene) {
    scene.cameraSize = kCameraSize;
    Object& cameraObj = scene.CreateObject("Main Camera");
    cameraObj.tag = "MainCamera";
    cameraObj.transform().SetPosition({0, 0, -10});
    scene.background = kSky;
    auto& camera = cameraObj.AddComponent<platform::Camera>();
    camera.orthographicSize = kCameraSize;
    camera.backgroundColor = kSky;
    auto& music = cameraObj.AddComponent<platform::AudioSource>();
    music.clip = platform::AudioClips::Load("title");
    music.loop = true;
    music.volume = kMusicVolume;
    music.playOnAwake = true;

    scene.CreateObject("LevelHolder");

    Object& header =
        menu::MakeSprite(scene, "header", menu::PivotedSprite("UI/header", kTopLeftPivot), {}, 0);
    const Vec2 headerSize = header.GetComponent<platform::SpriteRenderer>()->size();
    auto& headerBox = header.AddComponent<platform::BoxCollider2D>();
    headerBox.size = {headerSize.x, HeaderColliderHeight(headerSize.y)};
    // The box hangs from the header's top edge, where its pivot is. Its height is the computed one
    // and need not match the picture's.
    headerBox.offset = {headerSize.x / 2, -headerBox.size.y / 2};

    Object& crumbs = menu::MakeSprite(scene, "crumbs", platform::Resources::LoadSprite("Sprites/crumbs_1"),
                                      {}, kCardOrder);
    auto& crumbsAnim = crumbs.AddComponent<ProgressVectorAnim>();
    crumbsAnim.animName = "crumbs";
    crumbsAnim.spritePath = "crumbs";
    crumbsAnim.firstFrame = 1;
    crumbsAnim.lastFrame = 2;

    MakeInterface(scene);
    menu::AddAutoPilot(scene, {"1(Clone)"});  // the first road; each later one follows from its level end
}

}  // namespace

void RegisterLevelSelectScene() {
    platform::SceneManager::Register("LevelSelectScene", BuildLevelSelectScene);
    for (int level = 1; level <= GameData::levelCount; ++level) {
        const std::string n = std::to_string(level);
        // The level is captured by value because the builder can run after the loop has ended. The
        // template's name matters too: the autopilot's "1(Clone)" is built on it.
        platform::Resources::RegisterTemplate("Prefabs/UI/" + n, n,
                                              [level](platform::Template& t) { MakeCard(t, level); });
    }
}

}  // namespace zarvo
