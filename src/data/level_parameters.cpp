/*
 * Reaches the scene's level parameters through the main camera, looking them up afresh at each
 * call and caching nothing.
 */
#include "data/level_parameters.h"

#include "platform/core/object.h"
#include "platform/gfx/camera.h"

namespace zarvo {

LevelParameters::~LevelParameters() = default;

LevelParameters* FindLevelParameters() {
    platform::Camera* camera = platform::Camera::main();
    if (!camera) return nullptr;
    return camera->object().GetComponent<LevelParameters>();
}

}  // namespace zarvo
