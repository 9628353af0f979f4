/*
 * Does its work once, in Start: the target goes first, itself last.
 */
#include "render/delete_component.h"

#include "platform/core/object.h"

namespace zarvo {

void DeleteComponent::Start() {
    if (componentReference) {
        platform::Component* doomed = componentReference;
        // Cleared beforehand so the field never refers to a removed component.
        componentReference = nullptr;
        doomed->object().RemoveComponent(*doomed);
    }
    object().RemoveComponent(*this);
}

}  // namespace zarvo
