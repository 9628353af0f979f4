#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace platform {
class Object;
}

namespace zarvo {

/// On the main camera: turns each backdrop layer into two side-by-side copies that leapfrog
/// as the camera advances, and drags far layers along with the camera for parallax.
class BackgroundLoop : public platform::Cloneable<BackgroundLoop, platform::Behaviour> {
public:
    /// Backdrop layers, each a single sprite standing at world x 0.
    std::vector<platform::Object*> levels;
    /// How much neighbouring copies overlap, world units.
    float choke = 0;
    platform::Vec2 screenBounds;
    platform::Vec3 lastScreenPosition;

    void Start() override;
    void FixedUpdate() override;

    ZARVO_DESCRIBE(BackgroundLoop, levels, choke, screenBounds, lastScreenPosition)

private:
    void loadChildObjects(platform::Object& obj);
    void repositionChildObjects(platform::Object& obj);
};

}  // namespace zarvo
