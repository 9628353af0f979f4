#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"

namespace platform {
class Label;
class SpriteRenderer;
}  // namespace platform

namespace zarvo {

/// A small mark at the top edge of the screen over the rider while a jump has carried it
/// wholly above the view, so the player never loses sight of where it is.
class JumpMarker : public platform::Cloneable<JumpMarker, platform::Behaviour> {
public:
    static constexpr float kEdgeGap = 30;  // pixels between the mark's centre and the top edge

    platform::SpriteRenderer* rider = nullptr;
    platform::Label* mark = nullptr;
    bool showing = false;

    void Start() override;
    void Update() override;

    ZARVO_DESCRIBE(JumpMarker, showing)
};

}  // namespace zarvo
