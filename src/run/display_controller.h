#pragma once

#include "anim/progress_vector_anim.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace platform {
class Object;
}

namespace zarvo {

/// Lays the level's widgets out along the top of the view when the level starts (the lives at
/// the top right with the turbo and passenger icons to their left, the progress circuit at the
/// top left), hides the icons that only show later, and every frame shows on the circuits how far
/// along the road the view and, on the race, the rival have come. The widgets ride with the view
/// as children of the main camera; their places are set once, for the camera at its start.
class DisplayController : public platform::Cloneable<DisplayController, platform::Behaviour> {
public:
    /// The road length the circuits measure, in units of worldBounds.x, whatever the level's own length.
    static constexpr float kCircuitLength = 440;
    /// Gaps from the view's sides and between widgets (screen pixels, through wX).
    static constexpr float kSideGap = 60;
    /// How far below the top the lives and circuit, and the icons, sit: that many screen pixels
    /// as a fraction of the screen height, times the view's half height.
    static constexpr float kLivesDrop = 60;
    static constexpr float kIconDrop = 30;

    platform::Object* lives = nullptr;
    platform::Object* circuit = nullptr;
    ProgressVectorAnim* circuitAnim = nullptr;
    /// The rival's marker over the rider's circuit; only on the race.
    platform::Object* circuitRed = nullptr;
    ProgressVectorAnim* circuitRedAnim = nullptr;
    platform::Object* dravik = nullptr;
    platform::Object* psg_icon = nullptr;
    platform::Object* boost_icon = nullptr;
    platform::Object* lifelost = nullptr;
    /// World position of the screen's top-right corner at depth 0, taken at start.
    platform::Vec2 screenBounds;
    /// The same corner at the camera's depth; its x is the unit of the road's length.
    platform::Vec3 worldBounds;

    void Start() override;
    void Update() override;

    /// A length in screen pixels as world units across the view.
    float wX(float val) const;
    /// The circuit image for a position x along the road: x over kCircuitLength road units of
    /// unitX, times lastFrame, less one, to the nearest integer (halves to even). -1 at the start.
    static int CircuitIndex(float x, float unitX, int lastFrame);

    ZARVO_DESCRIBE(DisplayController, lives, circuit, circuitAnim, circuitRed, circuitRedAnim, dravik,
                   psg_icon, boost_icon, lifelost, screenBounds, worldBounds)
};

}  // namespace zarvo
