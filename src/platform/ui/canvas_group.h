#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace platform {

/// Multiplies the alpha of every widget below it; blocksRaycasts false lets presses through.
class CanvasGroup : public Cloneable<CanvasGroup, Component> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    ZARVO_DESCRIBE(CanvasGroup, alpha, interactable, blocksRaycasts)
};

}  // namespace platform
