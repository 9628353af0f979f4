#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace platform {

class Scene;

/// An orthographic camera looking down -z at its object's x, y. The view is 2 * orthographicSize
/// world units high and as wide as the logical screen's aspect. Screen pixels count from the
/// bottom-left of the logical screen (default 1920x1080).
class Camera : public Cloneable<Camera, Component> {
public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    float orthographicSize = 5;
    Color backgroundColor{0, 0, 0, 1};

    /// The first enabled camera of the active scene tagged "MainCamera"; nullptr when none.
    static Camera* main();
    /// The same for a given scene.
    static Camera* MainOf(Scene& scene);

    /// Screen pixel (x, y) to world; the result's z is the camera's z + depth.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// Viewport (0..1, 0..1) to world; z as above.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    /// World to screen pixels; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float aspect() const;

    ZARVO_DESCRIBE(Camera, orthographicSize)
};

/// The logical screen size in pixels (--screen; 1920x1080 by default) and its density scale.
class Screen {
public:
    static int width();
    static int height();
    /// Pixels per density-independent pixel (1 on a desktop at 160 dpi).
    static float dpiScale();
    /// The part of the screen safe from notches, in screen pixels: x, y, width, height.
    struct Rect {
        float x, y, width, height;
    };
    static Rect safeArea();
    static void Configure(int width, int height, float dpiScale);
};

/// The dump's form of a rectangle: x, y, width, height.
void to_json(nlohmann::ordered_json& j, const Screen::Rect& r);

}  // namespace platform
