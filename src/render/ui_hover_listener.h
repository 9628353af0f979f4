#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"

namespace zarvo {

/// Keeps, frame by frame, whether the pointer is over the user interface, so that a screen
/// can tell a press on a button from a swipe across the world.
class UIHoverListener : public platform::Cloneable<UIHoverListener, platform::Behaviour> {
public:
    void Update() override;

    /// As of the last frame's update.
    bool isUIOverride() const { return isUIOverride_; }

    const char* TypeName() const override { return "UIHoverListener"; }
    void Describe(platform::FieldWriter& w) const override;

private:
    bool isUIOverride_ = false;
};

}  // namespace zarvo
