/*
 * With h at 10 and viewHalfHeight at 6, s is 12 / 10, so the picture is drawn 1.2 times its size.
 */
#include "menus/full_screen_picture.h"

#include "platform/core/object.h"
#include "platform/gfx/sprite_renderer.h"

namespace zarvo {

void FitToViewHeight(platform::Object& picture, float viewHalfHeight) {
    const float h = 2 * picture.GetComponent<platform::SpriteRenderer>()->bounds().extents.y;
    const float s = 2 * viewHalfHeight / h;
    picture.transform().SetLocalScale({s, s, 0});
}

}  // namespace zarvo
