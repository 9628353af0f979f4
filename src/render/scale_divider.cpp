/*
 * Sets a uniform local scale from the view's world width, read once.
 */
#include "render/scale_divider.h"

#include "platform/core/object.h"
#include "render/screen_size.h"

namespace zarvo {

void ScaleDivider::Start() {
    const float w = ScreenSize::GetScreenToWorldWidth();
    transform().SetLocalScale({w, w, w});
}

}  // namespace zarvo
