/*
 * Once a frame, compares the lower edge of the rider's sprite with the top of the view and, while
 * the rider is wholly above it, places the label at the rider's screen x.
 */
#include "run/jump_marker.h"

#include "platform/core/object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/ui/label.h"

namespace zarvo {

void JumpMarker::Start() {
    rider = platform::Find("zarvo")->GetComponent<platform::SpriteRenderer>();
    mark = object().GetComponent<platform::Label>();
    mark->SetEnabled(false);
}

void JumpMarker::Update() {
    platform::Camera* cam = platform::Camera::main();
    // orthographicSize is half the view's height, so this is the top edge.
    const float viewTop = cam->transform().position().y + cam->orthographicSize;
    showing = rider->bounds().Min().y > viewTop;
    mark->SetEnabled(showing);
    if (!showing) return;
    const platform::Vec3 at = cam->WorldToScreenPoint(rider->transform().position());
    transform().SetPosition({at.x, static_cast<float>(platform::Screen::height()) - kEdgeGap, 0});
}

}  // namespace zarvo
