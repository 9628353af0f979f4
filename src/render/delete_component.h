#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"

namespace zarvo {

/// Removes a chosen component of a scene, and then itself, as soon as its object starts: a
/// scene can drop what it only needed while being built.
class DeleteComponent : public platform::Cloneable<DeleteComponent, platform::Behaviour> {
public:
    /// The component to remove (any object's); nullptr removes only this behaviour.
    platform::Component* componentReference = nullptr;

    void Start() override;

    ZARVO_DESCRIBE(DeleteComponent, componentReference)
};

}  // namespace zarvo
