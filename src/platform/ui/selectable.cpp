/*
 * Decides whether a widget takes clicks: its own state is tested first, then any enabled
 * CanvasGroup on it or its ancestors can refuse.
 */
#include "platform/ui/selectable.h"

#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"

namespace platform {

bool Selectable::IsInteractable() const {
    if (!interactable || !enabled() || !object().activeInHierarchy()) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto* group : t->object().GetComponents<CanvasGroup>())
            if (group->enabled() && !group->interactable) return false;
    return true;
}

}  // namespace platform
