#pragma once

#include <string>
#include <vector>

#include "anim/progress_vector_anim.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/gfx/sprite_renderer.h"

namespace platform {
class Scene;
struct Sprite;
}  // namespace platform

namespace zarvo::menu {

/// The menus are drawn for a 1920 x 1080 screen; on any other screen a design pixel becomes
/// UiScale() screen pixels, the largest scale at which the whole design still fits.
inline constexpr float kDesignWidth = 1920;   // pixels
inline constexpr float kDesignHeight = 1080;  // pixels
float UiScale();

/// Anchors: where a widget's offset is measured from, as fractions of its parent.
inline constexpr platform::Vec2 kCentre{0.5f, 0.5f};
inline constexpr platform::Vec2 kTopLeft{0, 1};
inline constexpr platform::Vec2 kTopRight{1, 1};
inline constexpr platform::Vec2 kLeft{0, 0.5f};
inline constexpr platform::Vec2 kRight{1, 0.5f};
inline constexpr platform::Vec2 kBottom{0.5f, 0};

/// The "Main Camera" of a screen of full-screen pictures: at the origin, size world units to
/// half the view's height, clearing to background (which the scene takes too).
platform::Object& MakePictureCamera(platform::Scene& scene, float size, platform::Color background);

/// The screen's user-interface root "Canvas", with a group alpha and a rectangle over the screen.
platform::Object& MakeCanvas(platform::Scene& scene, float alpha);
/// A widget under parent at a design offset from an anchor, design size (both scaled by UiScale).
platform::Object& MakeWidget(platform::Scene& scene, platform::Object& parent, const std::string& name,
                             platform::Vec2 anchor, platform::Vec2 at, platform::Vec2 size);
/// A picture widget as large as its sprite's texels (one texel a design pixel) times scale.
platform::Object& MakePicture(platform::Scene& scene, platform::Object& parent, const std::string& name,
                              const std::string& sprite, platform::Vec2 anchor, platform::Vec2 at,
                              float scale = 1);
/// A picture that is a button.
platform::Object& MakeButton(platform::Scene& scene, platform::Object& parent, const std::string& name,
                             const std::string& sprite, platform::Vec2 anchor, platform::Vec2 at);
/// With --autoplay, an object that presses the first of these names the screen shows (the
/// built-in player's way on); nothing otherwise. The title's marks the game as played from the
/// start: a screen with onlyFromTitle gets one only then, so a run started on a road rides that
/// road alone and stays on its level end.
void AddAutoPilot(platform::Scene& scene, std::vector<std::string> presses, bool onlyFromTitle = false);

/// The sound on/off button.
platform::Object& MakeSoundButton(platform::Scene& scene, platform::Object& parent, platform::Vec2 anchor,
                                  platform::Vec2 at);

/// The sprite at path with its pivot moved (0..1 from the bottom-left), for world pictures laid
/// out from a corner. Owned by a cache that lives as long as the process; nullptr when the
/// sprite is missing.
const platform::Sprite* PivotedSprite(const std::string& path, platform::Vec2 pivot);
/// The sprite at path cut to the part within keepMin..keepMax (world units at scale 1, from its
/// pivot), drawn where that part of the whole sprite would be. Owned and refreshed
/// as PivotedSprite's; nullptr when the sprite is missing.
const platform::Sprite* CroppedSprite(const std::string& path, platform::Vec2 keepMin,
                                      platform::Vec2 keepMax);

/// A world sprite object under parent (or at the root) of a scene or a template.
template <class Owner>
platform::Object& MakeSprite(Owner& owner, const std::string& name, const platform::Sprite* sprite,
                             platform::Vec3 at, int order, platform::Object* parent = nullptr) {
    platform::Object& obj = owner.CreateObject(name, parent);
    obj.transform().SetLocalPosition(at);
    auto& r = obj.AddComponent<platform::SpriteRenderer>();
    r.sprite = sprite;
    r.sortingOrder = order;
    return obj;
}

/// The stars gauge "level_stars" (frame n+1 shows n stars), uniformly scaled.
template <class Owner>
platform::Object& MakeStars(Owner& owner, const platform::Sprite* first, platform::Vec3 at, int order,
                            float scale, platform::Object* parent = nullptr) {
    platform::Object& stars = MakeSprite(owner, "level_stars", first, at, order, parent);
    stars.transform().SetLocalScale({scale, scale, 1});
    auto& gauge = stars.template AddComponent<ProgressVectorAnim>();
    gauge.animName = "level_stars";
    gauge.spritePath = "level_stars";
    gauge.firstFrame = 1;
    gauge.lastFrame = 4;
    return stars;
}

}  // namespace zarvo::menu
