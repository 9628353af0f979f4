#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace platform {

struct Sprite;

/// The user-interface picture: shows a sprite (or a plain colour when sprite is nullptr) in
/// its object's rectangle.
class UiImage : public Cloneable<UiImage, Component> {
public:
    /// Owned by the resource cache.
    const Sprite* sprite = nullptr;
    Color color;
    /// Fit the sprite inside the rectangle keeping its width-to-height ratio, centred.
    bool preserveAspect = false;
    /// Whether the image takes presses (and hides what lies under it from them).
    bool raycastTarget = true;

    ZARVO_TYPE_NAME(UiImage)
    void Describe(FieldWriter& w) const override;
};

}  // namespace platform
