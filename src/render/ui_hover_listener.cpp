/*
 * Polls the input once per frame and stores the answer for later readers.
 */
#include "render/ui_hover_listener.h"

#include "platform/input/input.h"

namespace zarvo {

void UIHoverListener::Update() {
    isUIOverride_ = platform::Input::IsPointerOverUi();
}

void UIHoverListener::Describe(platform::FieldWriter& w) const {
    w.Field("isUIOverride", isUIOverride_);
}

}  // namespace zarvo
