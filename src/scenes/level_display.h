#pragma once

namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace zarvo {

/// The display the rider drives, along the top of the level view: the money "points" on the
/// canvas; "lives", "psg_icon" and "boost_icon" (each icon with its timer ring as first child),
/// the pop-ups "lifelost", "psg_up" and "boost_up", riding with the camera; and the mark that
/// shows where the rider is while a jump carries it above the view.
void BuildLevelDisplay(platform::Scene& scene, platform::Object& camera, platform::Object& canvas);

}  // namespace zarvo
