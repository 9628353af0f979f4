#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"

namespace zarvo {

/// Scales its object, when it starts, to the width of the world the main camera shows.
class ScaleDivider : public platform::Cloneable<ScaleDivider, platform::Behaviour> {
public:
    void Start() override;

    ZARVO_TYPE_NAME(ScaleDivider)
};

}  // namespace zarvo
