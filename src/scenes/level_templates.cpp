/*
 * Defines what a level's spawners and rewards copy: traffic, items, the ramp truck and the points
 * label. Two tables hold the traffic and item kinds, and each row is turned into a template by its
 * builder function. RegisterLevelTemplates hands those builders to the resources under fixed
 * paths, and the functions after it load templates by the same paths, so registration has to come
 * first. Things on the road share one pattern: a picture, a thin trigger box, the lane tables and
 * a controller.
 */
#include "scenes/level_templates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "anim/other_vector_anim.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/resources/resources.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "run/item_controller.h"
#include "run/road_block_controller.h"
#include "run/vehicle_controller.h"

namespace zarvo {

using platform::Object;
using platform::Template;
using platform::Vec2;

namespace {

// Road things share the rider's lanes (heights and scales); the level definitions may give
// traffic and items others.
const std::vector<float> kLanesPos{-2.0f, 1.6f, 4.2f};
// Pairs with kLanesPos by index, so both lists need the same length: the lane at -2.0 has scale
// 0.75, the one at 4.2 has 0.55.
const std::vector<float> kLanesScale{0.75f, 0.65f, 0.55f};

// Contacts count in the rider's own lane: every box is a thin strip along the road at the
// wheels' line, so a thing in the next lane never touches a rider riding in its own.
constexpr float kContactHeight = 0.8f;

// One row of the traffic table. The type is also the sprite stem, the animation name and the last
// part of the template path, so renaming a kind means renaming its pictures as well.
struct VehicleKind {
    const char* type;
    float contactLength;  // world units at scale 1, over the body
};
// The order of the rows is the order in which VehicleTemplates returns them.
const VehicleKind kVehicles[] = {
    {"danfo", 3.6f},
    {"keke", 2.2f},
    {"car", 3.2f},
    {"lastma", 3.4f},
};
constexpr int kVehicleFrames = 16;
// First and last frame of a range. Driving ends on frame 8 and the crash starts there, so the two
// ranges meet on a shared picture.
constexpr std::array<int, 2> kDriving{1, 8};
constexpr std::array<int, 2> kCrashing{8, 16};
const char* const kCrashSounds[] = {"vehicle_crash1", "vehicle_crash2", "vehicle_crash3"};

// One row of the item table. The type names the sprite, the template and also the sound clip, so a
// new kind needs a clip of that name. Negative points mark the items that cost the rider.
struct ItemKind {
    const char* type;
    int points;
    const char* color;
    int frames;           // 1 for a still picture
    float contactLength;  // world units at scale 1
};
const ItemKind kItems[] = {
    {"psg", 50, "#3DDC84", 8, 1.2f},
    {"boost", 100, "#FEC633", 8, 1.2f},
    {"pothole", -50, "#FF5A4E", 1, 1.4f},
    {"sewer", -100, "#B388FF", 1, 1.4f},
};
constexpr float kItemFps = 12;

// The road block's truck: its loading ramp at the back (left) is what the rider meets.
constexpr int kTruckFrames = 8;
constexpr std::array<int, 2> kTruckDriving{1, 4};
constexpr std::array<int, 2> kTruckRampDown{4, 8};
// With the offset below, the box runs from -2.2 - 0.8 = -3.0 to -2.2 + 0.8 = -1.4 along the road.
// The rest of the truck's body has no contact box.
constexpr Vec2 kRampContactSize{1.6f, kContactHeight};
constexpr Vec2 kRampContactOffset{-2.2f, kContactHeight / 2};
const std::vector<int> kTruckDepth{5, 4, 3};  // behind a rider in the same lane, who rides up it

constexpr platform::Color kPointsColor{1, 1, 1, 1};
constexpr Vec2 kPointsSize{400, 120};  // pixels

// "danfo" gives "Sprites/danfo_1". Still items take the same path, so their single picture needs
// the "_1" ending too.
std::string Frame1(const std::string& stem) {
    return "Sprites/" + stem + "_1";
}

void BuildVehicle(Template& t, const VehicleKind& kind) {
    Object& root = t.root();
    root.tag = "vehicle";
    root.AddComponent<platform::SpriteRenderer>().sprite = platform::Resources::LoadSprite(Frame1(kind.type));
    auto& body = root.AddComponent<platform::Rigidbody2D>();
    // A kinematic body is not driven by forces or gravity, and the trigger box reports contacts
    // without pushing anything, so movement is left to code.
    body.bodyType = platform::BodyType::Kinematic;
    body.gravityScale = 0;
    auto& box = root.AddComponent<platform::BoxCollider2D>();
    box.isTrigger = true;
    box.size = {kind.contactLength, kContactHeight};
    // Half the height lifts the strip onto the object's origin: it spans 0 to 0.8 at scale 1.
    box.offset = {0, kContactHeight / 2};
    auto& anim = root.AddComponent<OtherVectorAnim>();
    anim.animName = kind.type;
    anim.spritePath = kind.type;
    anim.firstFrame = 1;
    anim.lastFrame = kVehicleFrames;
    anim.Move = kDriving;
    anim.Hit = kCrashing;
    auto& vehicle = root.AddComponent<VehicleController>();
    vehicle.type = kind.type;
    vehicle.lanesPos = kLanesPos;
    vehicle.lanesScale = kLanesScale;
    // Has to run before the front() below, which is undefined on an empty vector; kCrashSounds
    // must therefore keep at least one entry.
    for (const char* clip : kCrashSounds) vehicle.sfx.push_back(platform::AudioClips::Load(clip));
    // The crash plays one of the sounds above over whatever the source holds.
    root.AddComponent<platform::AudioSource>().clip = vehicle.sfx.front();
}

void BuildItem(Template& t, const ItemKind& kind) {
    Object& root = t.root();
    root.tag = "items";
    root.AddComponent<platform::SpriteRenderer>().sprite = platform::Resources::LoadSprite(Frame1(kind.type));
    auto& box = root.AddComponent<platform::BoxCollider2D>();
    box.isTrigger = true;
    box.size = {kind.contactLength, kContactHeight};
    // A quarter of the height, not half as for vehicles: the strip spans -0.2 to 0.6 about the
    // origin, reaching a little below it.
    box.offset = {0, kContactHeight / 4};
    // Still pictures get no animation component, so code handling potholes and sewers can't count
    // on finding one.
    if (kind.frames > 1) {
        auto& anim = root.AddComponent<OtherVectorAnim>();
        anim.animName = kind.type;
        anim.spritePath = kind.type;
        anim.firstFrame = 1;
        anim.lastFrame = kind.frames;
        anim.Move = {1, kind.frames};
        anim.defaultFPS = kItemFps;
    }
    root.AddComponent<platform::AudioSource>().clip = platform::AudioClips::Load(kind.type);
    auto& item = root.AddComponent<ItemController>();
    item.type = kind.type;
    item.points = kind.points;
    item.pointsColor = kind.color;
    item.lanesPos = kLanesPos;
    item.lanesScale = kLanesScale;
}

// Unlike the other templates, the root stays bare and everything sits on the child "ramptruck",
// its controllers included. Code that holds a copy's root has to go down to the child to reach
// them.
void BuildRoadBlock(Template& t) {
    Object& truck = t.CreateObject("ramptruck");
    truck.tag = "vehicle";
    truck.AddComponent<platform::SpriteRenderer>().sprite =
        platform::Resources::LoadSprite(Frame1("ramptruck"));
    auto& body = truck.AddComponent<platform::Rigidbody2D>();
    body.bodyType = platform::BodyType::Kinematic;
    body.gravityScale = 0;
    auto& box = truck.AddComponent<platform::BoxCollider2D>();
    box.isTrigger = true;
    box.size = kRampContactSize;
    box.offset = kRampContactOffset;
    auto& anim = truck.AddComponent<OtherVectorAnim>();
    anim.animName = "ramptruck";
    anim.spritePath = "ramptruck";
    anim.firstFrame = 1;
    anim.lastFrame = kTruckFrames;
    anim.Move = kTruckDriving;
    // The Hit range, which holds the crash on ordinary traffic, lowers the ramp here.
    anim.Hit = kTruckRampDown;
    auto& vehicle = truck.AddComponent<VehicleController>();
    vehicle.type = "ramptruck";
    vehicle.lanesPos = kLanesPos;
    vehicle.lanesScale = kLanesScale;
    vehicle.depth = kTruckDepth;
    vehicle.sfx.push_back(platform::AudioClips::Load("jump"));
    truck.AddComponent<platform::AudioSource>().clip = vehicle.sfx.front();
    truck.AddComponent<RoadBlockController>();
}

void BuildPoints(Template& t) {
    Object& root = t.root();
    auto& rect = root.AddComponent<platform::RectTransform>();
    rect.sizeDelta = kPointsSize;
    auto& label = root.AddComponent<platform::Label>();
    label.color = kPointsColor;
    // Keeps the text on one line even where it is wider than the 400-pixel box.
    label.wordWrap = false;
}

// Registering and loading both go through this function and ItemPath, so the paths can't drift
// apart.
std::string VehiclePath(const char* type) {
    return std::string("Prefabs/Vehicles/") + type;
}
std::string ItemPath(const char* type) {
    return std::string("Prefabs/Items/") + type;
}

}  // namespace

void RegisterLevelTemplates() {
    platform::Resources::RegisterTemplate("Prefabs/points", "points", BuildPoints);
    for (const VehicleKind& kind : kVehicles)
        platform::Resources::RegisterTemplate(VehiclePath(kind.type), kind.type,
                                              [kind](Template& t) { BuildVehicle(t, kind); });
    for (const ItemKind& kind : kItems)
        platform::Resources::RegisterTemplate(ItemPath(kind.type), kind.type,
                                              [kind](Template& t) { BuildItem(t, kind); });
    platform::Resources::RegisterTemplate("Prefabs/RoadBlock", "roadblock", BuildRoadBlock);
}

// Walks the table rather than the request, so the result follows the table's order, holds a kind
// once and leaves out unknown names: {"car", "danfo", "car"} gives danfo, then car. An empty
// request gives an empty list.
std::vector<Template*> VehicleTemplates(const std::vector<std::string>& types) {
    std::vector<Template*> out;
    for (const VehicleKind& kind : kVehicles)
        if (std::find(types.begin(), types.end(), kind.type) != types.end())
            out.push_back(platform::Resources::LoadTemplate(VehiclePath(kind.type)));
    return out;
}

std::vector<Template*> ItemTemplates() {
    std::vector<Template*> out;
    // Takes every row, with no filter as there is for traffic, so a row added to kItems reaches
    // all callers.
    for (const ItemKind& kind : kItems) out.push_back(platform::Resources::LoadTemplate(ItemPath(kind.type)));
    return out;
}

Template* RoadBlockTemplate() {
    return platform::Resources::LoadTemplate("Prefabs/RoadBlock");
}

}  // namespace zarvo
