/*
 * Smooths the real frame time into a rate and lets a key press show or hide its label.
 */
#include "run/fps_display.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/label.h"

namespace zarvo {

namespace {
// Kept outside the class so that it outlasts any one label.
bool gShown = false;
constexpr const char* kToggleKey = "f3";
}  // namespace

bool FPSDisplay::shown() {
    return gShown;
}

void FPSDisplay::SetShown(bool on) {
    gShown = on;
}

std::string FPSDisplay::Text(float deltaTime) {
    // Written this way round, the test also rejects NaN.
    if (!(deltaTime > 0)) return "";
    return std::to_string(static_cast<long long>(std::ceil(1.0f / deltaTime))) + "FPS";
}

void FPSDisplay::Start() {
    if (fpsText) fpsText->SetEnabled(gShown);
    platform::Input::OnKeyPressed(this, [this](const std::string& key) {
        if (key != kToggleKey) return;
        gShown = !gShown;
        if (fpsText) fpsText->SetEnabled(gShown);
    });
}

void FPSDisplay::Update() {
    // Moves a tenth of the way each frame. From 0, a first frame of 0.016 gives 0.0016, so early
    // figures read far too high.
    deltaTime += (platform::Time::unscaledDeltaTime() - deltaTime) * kSmoothing;
    if (fpsText) fpsText->text = Text(deltaTime);
}

void FPSDisplay::OnDestroy() {
    // The key handler captures this object, so it must go before the object does.
    platform::Input::RemoveKeyPressed(this);
}

}  // namespace zarvo
