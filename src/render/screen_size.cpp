/*
 * Both sizes double a coordinate of viewport point (1, 1) in the world: x 5 gives width 10.
 */
#include "render/screen_size.h"

#include "platform/gfx/camera.h"

namespace zarvo {

namespace {
platform::Vec3 TopRight() {
    return platform::Camera::main()->ViewportToWorldPoint({1, 1, 0});
}
}  // namespace

float ScreenSize::GetScreenToWorldHeight() {
    return 2 * TopRight().y;
}

float ScreenSize::GetScreenToWorldWidth() {
    return 2 * TopRight().x;
}

}  // namespace zarvo
