#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace platform {

/// Lets the keyboard focus reach a pressable world object (a sprite with a collider whose
/// behaviours take OnMouseDown / OnMouseUpAsButton, such as a level card). Enter presses it
/// with a touch on its collider's centre, as a finger would. Buttons and dropdowns need no
/// Focusable: every interactable one can take the focus.
class Focusable : public Cloneable<Focusable, Component> {
public:
    ZARVO_TYPE_NAME(Focusable)
};

}  // namespace platform
