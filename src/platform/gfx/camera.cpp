/*
 * Keeps the logical screen's size and converts between screen pixels, viewport fractions and world
 * positions for an orthographic view. The conversions read one shared screen state on each call,
 * so a later Configure changes their results at once. They use only the position of the camera's
 * transform, not its rotation or scale. MainOf searches a scene for its main camera, and main
 * applies it to the active scene.
 */
#include "platform/gfx/camera.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace platform {

namespace {

constexpr int kDefaultScreenWidth = 1920;   // pixels
constexpr int kDefaultScreenHeight = 1080;  // pixels

struct ScreenState {
    int width = kDefaultScreenWidth;
    int height = kDefaultScreenHeight;
    float dpiScale = 1;
};

ScreenState& TheScreen() {
    static ScreenState s;
    return s;
}

}  // namespace

int Screen::width() {
    return TheScreen().width;
}
int Screen::height() {
    return TheScreen().height;
}
float Screen::dpiScale() {
    return TheScreen().dpiScale;
}

void to_json(nlohmann::ordered_json& j, const Screen::Rect& r) {
    j = {{"x", FieldWriter::ToJson(r.x)},
         {"y", FieldWriter::ToJson(r.y)},
         {"width", FieldWriter::ToJson(r.width)},
         {"height", FieldWriter::ToJson(r.height)}};
}

Screen::Rect Screen::safeArea() {
    // A desktop window has no notch: the whole logical screen is safe.
    return {0, 0, static_cast<float>(width()), static_cast<float>(height())};
}

// Each value falls back by itself: (0, 720, 0) gives 1920x720 at scale 1. Width and height thus
// stay above zero, which the divisions in aspect and ScreenToWorldPoint need.
void Screen::Configure(int width, int height, float dpiScale) {
    ScreenState& s = TheScreen();
    s.width = width > 0 ? width : kDefaultScreenWidth;
    s.height = height > 0 ? height : kDefaultScreenHeight;
    s.dpiScale = dpiScale > 0 ? dpiScale : 1;
}

Camera::Camera() = default;
// Fields are listed by hand, so one added to the class must be added here too, or a copy gets its
// default.
Camera::Camera(const Camera& other)
    : Cloneable(other), orthographicSize(other.orthographicSize), backgroundColor(other.backgroundColor) {}
Camera::~Camera() = default;

Camera* Camera::main() {
    return MainOf(SceneManager::ActiveScene());
}

Camera* Camera::MainOf(Scene& scene) {
    Camera* found = nullptr;
    scene.FirstObject([&found](const Object& o) {
        if (!o.CompareTag("MainCamera") || !o.activeInHierarchy()) return false;
        // The first camera is remembered by the object; the others are looked at only if it is off.
        Camera* first = o.GetComponent<Camera>();
        if (!first) return false;
        if (first->enabled()) return (found = first) != nullptr;
        for (Camera* c : o.GetComponents<Camera>())
            if (c->enabled()) return (found = c) != nullptr;
        // A tagged object whose cameras are all off is no match, so a later one can still be
        // found.
        return false;
    });
    return found;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// With size 5 on 1920x1080 and the camera at the origin, viewport (1, 0.5) gives x 8.89 and y 0.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Vec3 c = transform().position();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    return {c.x + (viewport.x * 2 - 1) * halfW, c.y + (viewport.y * 2 - 1) * halfH, c.z + viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(Screen::width()),
                                 screen.y / static_cast<float>(Screen::height()), screen.z});
}

// Undoes ScreenToWorldPoint, z included. orthographicSize must not be zero, as both half extents
// are divisors. With size 5 on 1920x1080, a point 4.44 to the right of the camera gives vx 0.75,
// pixel 1440.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 c = transform().position();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    const float vx = ((world.x - c.x) / halfW + 1) / 2;
    const float vy = ((world.y - c.y) / halfH + 1) / 2;
    return {vx * static_cast<float>(Screen::width()), vy * static_cast<float>(Screen::height()),
            world.z - c.z};
}

}  // namespace platform
