/*
 * Writes the picture's settings as named fields, the sprite by its name or as JSON null without
 * one.
 */
#include "platform/ui/ui_image.h"

#include "platform/gfx/sprite.h"

namespace platform {

void UiImage::Describe(FieldWriter& w) const {
    w.Field("sprite", sprite ? nlohmann::ordered_json(sprite->name) : nlohmann::ordered_json());
    w.Field("color", color);
    w.Field("preserveAspect", preserveAspect);
    w.Field("raycastTarget", raycastTarget);
}

}  // namespace platform
