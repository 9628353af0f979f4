#include "run/background_loop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/sprite_renderer.h"

namespace zarvo {

namespace {
float SpriteWidth(const platform::Object& obj) {
    const auto* r = obj.GetComponent<platform::SpriteRenderer>();
    return r ? r->bounds().extents.x * 2 : 0;
}

// The last piece of a layer's tree in depth-first order: down the last child to the bottom.
platform::Transform& LastInTree(platform::Transform& t) {
    platform::Transform* at = &t;
    while (!at->children().empty()) at = at->children().back();
    return *at;
}
}  // namespace

void BackgroundLoop::Start() {
    // The viewport's top-right corner; its x doubles as a margin of one world unit.
    screenBounds = {1, 1};
    for (platform::Object* layer : levels) loadChildObjects(*layer);
    lastScreenPosition = transform().position();
}

void BackgroundLoop::loadChildObjects(platform::Object& obj) {
    const float w = SpriteWidth(obj);
    platform::Object& spare = platform::Instantiate(obj);
    const platform::Vec3 p = obj.transform().position();
    for (int i = 0; i < 2; ++i) {
        platform::Object& copy = platform::Instantiate(spare);
        copy.transform().SetParent(&obj.transform());
        copy.transform().SetPosition({(w - choke) * static_cast<float>(i), p.y, p.z});
        copy.name = obj.name + std::to_string(i);
    }
    // It goes at the frame's end: hidden now, so the first frame does not draw the layer twice.
    spare.SetActive(false);
    platform::Destroy(spare);
    if (auto* r = obj.GetComponent<platform::SpriteRenderer>()) obj.RemoveComponent(*r);
}

void BackgroundLoop::repositionChildObjects(platform::Object& obj) {
    // Looked at every step, so without gathering the tree into a list.
    if (obj.transform().children().empty()) return;
    platform::Transform& first = *obj.transform().children().front();
    platform::Transform& last = LastInTree(obj.transform());
    const float h = SpriteWidth(last.object()) / 2 - choke;
    const float camX = transform().position().x;
    const platform::Vec3 f = first.position();
    const platform::Vec3 l = last.position();
    if (camX + screenBounds.x > l.x) {
        first.SetAsLastSibling();
        first.SetPosition({l.x + 2 * h, l.y, l.z});
    } else if (camX - screenBounds.x < f.x - h) {
        last.SetAsFirstSibling();
        last.SetPosition({f.x - 2 * h, f.y, f.z});
    }
}

void BackgroundLoop::FixedUpdate() {
    const platform::Vec3 cam = transform().position();
    for (platform::Object* layer : levels) {
        repositionChildObjects(*layer);
        const float layerZ = layer->transform().position().z;
        // A layer at z 0 stays put in the world; the farther a layer, the more it rides along.
        const float ratio = layerZ == 0 ? 1.0f : std::clamp(std::fabs(cam.z / layerZ), 0.0f, 1.0f);
        const float follow = 1 - ratio;
        platform::Vec3 p = layer->transform().position();
        p.x += (cam.x - lastScreenPosition.x) * follow;
        layer->transform().SetPosition(p);
    }
    lastScreenPosition = cam;
}

}  // namespace zarvo
