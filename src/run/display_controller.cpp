/*
 * Finds the level's widgets, places them from the right edge inwards and then turns positions
 * along the road into circuit images each frame. Most lookups may come back null: the helpers
 * accept that and the layout falls back to a neighbouring position, so a scene without some widget
 * still works. Start must measure the view before it places anything, because wX and the
 * placements read screenBounds.
 */
#include "run/display_controller.h"

#include <string>

#include "anim/progress_vector_anim.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"

namespace zarvo {

using platform::Object;

namespace {

Object* FindWidget(const char* name) {
    Object* obj = platform::Find(name);
    if (!obj) platform::Log::Error(std::string("The level display has no \"") + name + "\"");
    return obj;
}

// A missing object or renderer counts as zero width, so the next widget simply moves up.
float SpriteWidth(const Object* obj) {
    const auto* r = obj ? obj->GetComponent<platform::SpriteRenderer>() : nullptr;
    return r ? r->size().x : 0;
}

void PlaceAt(Object* obj, float x, float y) {
    if (obj) obj->transform().SetPosition({x, y, 0});
}

// The icons and the life-lost sign stay hidden until the rider has something to show.
void Hide(Object* obj) {
    if (!obj) return;
    if (auto* r = obj->GetComponent<platform::SpriteRenderer>()) r->SetEnabled(false);
}

void HideWithFirstChild(Object* obj) {
    Hide(obj);
    if (obj && obj->transform().childCount() > 0) Hide(&obj->transform().GetChild(0)->object());
}

}  // namespace

// Scales by screenBounds.x over the full screen width: 60 pixels of 1200 with a bound of 10 give
// 0.5.
float DisplayController::wX(float val) const {
    return screenBounds.x * (val / static_cast<float>(platform::Screen::width()));
}

// With unitX 10 and lastFrame 45, x 2200 is half of 4400, which gives 22.5 - 1 = 21.5 and rounds
// to 22. unitX must not be zero.
int DisplayController::CircuitIndex(float x, float unitX, int lastFrame) {
    return platform::RoundToInt(x / (unitX * kCircuitLength) * static_cast<float>(lastFrame) - 1);
}

void DisplayController::Start() {
    lives = FindWidget("lives");
    circuit = FindWidget("circuit");
    circuitAnim = circuit ? circuit->GetComponent<ProgressVectorAnim>() : nullptr;
    // Looked up without the error log, as its absence is normal off the race. The rival is only
    // expected when this marker exists.
    circuitRed = platform::Find("circuit-red");
    circuitRedAnim = circuitRed ? circuitRed->GetComponent<ProgressVectorAnim>() : nullptr;
    dravik = circuitRed ? FindWidget("dravik") : nullptr;
    psg_icon = FindWidget("psg_icon");
    boost_icon = FindWidget("boost_icon");
    lifelost = FindWidget("lifelost");

    platform::Camera* cam = platform::Camera::main();
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    worldBounds = cam->ScreenToWorldPoint({w, h, cam->transform().position().z});
    screenBounds = cam->ScreenToWorldPoint({w, h, 0}).xy();
    const float sx = screenBounds.x;
    const float sy = screenBounds.y;

    transform().SetPosition({sx, sy, 0});
    // On a screen 600 pixels high with sy 5, a drop of 60 puts the widgets at 4.5.
    const float livesY = sy + sy * (-kLivesDrop / h);
    const float iconY = sy + sy * (-kIconDrop / h);
    PlaceAt(lives, sx - wX(kSideGap), livesY);
    PlaceAt(circuit, wX(kSideGap) - sx, livesY);
    if (circuit && circuitRed) circuitRed->transform().SetPosition(circuit->transform().position());
    // Each x is read back from the widget just placed, so the order lives, boost, passenger
    // matters.
    const float livesX = lives ? lives->transform().position().x : sx;
    PlaceAt(boost_icon, livesX - SpriteWidth(lives) - wX(kSideGap), iconY);
    const float boostX = boost_icon ? boost_icon->transform().position().x : livesX;
    PlaceAt(psg_icon, boostX - SpriteWidth(boost_icon) - wX(kSideGap), iconY);

    HideWithFirstChild(boost_icon);
    HideWithFirstChild(psg_icon);
    Hide(lifelost);
}

void DisplayController::Update() {
    platform::Camera* cam = platform::Camera::main();
    if (circuitAnim && cam)
        circuitAnim->Play(CircuitIndex(cam->transform().position().x, worldBounds.x, circuitAnim->lastFrame));
    // Uses the same unit and length as the rider's circuit, so the two markers can be compared
    // directly.
    if (circuitRedAnim && dravik)
        circuitRedAnim->Play(
            CircuitIndex(dravik->transform().position().x, worldBounds.x, circuitRedAnim->lastFrame));
}

}  // namespace zarvo
