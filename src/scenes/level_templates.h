#pragma once

#include <string>
#include <vector>

namespace platform {
class Template;
}

namespace zarvo {

/// The templates a level's spawners and rewards copy: "Prefabs/points", the traffic under
/// "Prefabs/Vehicles/", the items under "Prefabs/Items/" and the road block "Prefabs/RoadBlock".
void RegisterLevelTemplates();

/// The traffic kinds the traffic spawner draws from (those of the named types, in the
/// spawner's order; only they are built, so a level loads no other traffic's pictures), and the
/// item kinds the item spawner lays.
std::vector<platform::Template*> VehicleTemplates(const std::vector<std::string>& types);
std::vector<platform::Template*> ItemTemplates();
platform::Template* RoadBlockTemplate();

}  // namespace zarvo
