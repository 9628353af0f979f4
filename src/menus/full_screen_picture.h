#pragma once

namespace platform {
class Object;
}

namespace zarvo {

/// Scales a full-screen picture (a comic strip, a level-end picture or strip) uniformly so that
/// it is as high as the view, whatever its art size or the screen's shape: on a screen narrower
/// than the picture its sides lie beyond the view. viewHalfHeight is the world y of the view's
/// top edge; the picture's sprite renderer is measured as it is now.
void FitToViewHeight(platform::Object& picture, float viewHalfHeight);

}  // namespace zarvo
