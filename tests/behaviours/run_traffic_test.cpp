// Traffic, items and road blocks: where the spawners put them and when, how vehicles drive, and
// what an item does to the money, in real level scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/gfx/camera.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/ui/label.h"
#include "run/deploy_road_blocks.h"
#include "run/deploy_vehicles.h"
#include "run/road_block_controller.h"
#include "run_road_fixture.h"
#include "scenes/level_templates.h"
#include "support/temp_folder.h"

namespace zarvo::testing {
namespace {

using platform::Find;

class Traffic : public RoadRun {
protected:
    static std::vector<platform::Object*> Named(const std::string& name) {
        std::vector<platform::Object*> out;
        for (platform::Object* o : platform::SceneManager::ActiveScene().Objects())
            if (o->name == name) out.push_back(o);
        return out;
    }
    static std::vector<platform::Object*> Vehicles() {
        std::vector<platform::Object*> out;
        for (platform::Object* o : platform::SceneManager::ActiveScene().Objects())
            if (o->CompareTag("vehicle") && o->GetComponent<VehicleController>()) out.push_back(o);
        return out;
    }
    static float CameraX() { return platform::Camera::main()->transform().position().x; }
};

TEST(ItemLayout, SpreadsTheItemsAlongTheRoad) {
    // Inputs: b = 1, a road of 440, the draws 4, 5, 4, 5. Expected: the places the layout gives.
    const std::vector<float> xs = deployItems::Layout(1, 440, {4, 5, 4, 5});
    const std::vector<float> expected{4, 113.75f, 222, 331.25f};
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i], expected[i]) << i;
    // No item at or past the end of the road, whatever the draws; none at all for none.
    for (float x : deployItems::Layout(14.2f, 220, std::vector<float>(60, 5))) EXPECT_LT(x, 14.2f * 220);
    EXPECT_TRUE(deployItems::Layout(1, 440, {}).empty());
}

TEST_F(Traffic, EachItemIsMadeOnceAsTheViewComesWithinTwoHalfViews) {
    Load(1);
    // A spawner of its own with the layout above, on an object the test moves.
    platform::Object& carrier = platform::SceneManager::ActiveScene().CreateObject("carrier");
    auto& spawner = carrier.AddComponent<deployItems>();
    engine.Frame(kFrame);
    platform::Template* psg = platform::Resources::LoadTemplate("Prefabs/Items/psg");
    spawner.screenBounds = {1, 1};
    spawner.shuffledItems.assign(4, psg);
    spawner.itemsPosX = deployItems::Layout(1, 440, {4, 5, 4, 5});
    spawner.itemsAdded.assign(4, false);

    auto made = [&] {
        std::set<float> xs;
        for (platform::Object* o : Named("psg(Clone)")) xs.insert(o->transform().position().x);
        return xs;
    };
    for (float at : {1.9f, 2.1f, 111.0f, 112.0f, 0.0f, 500.0f, 0.0f, 500.0f}) {
        carrier.transform().SetPosition({at, 0, 0});
        engine.Frame(kFrame);
    }
    EXPECT_EQ(made(), (std::set<float>{4, 113.75f, 222, 331.25f}));
    EXPECT_EQ(Named("psg(Clone)").size(), 4u);
    for (platform::Object* o : Named("psg(Clone)")) {
        const auto* item = o->GetComponent<ItemController>();
        EXPECT_FLOAT_EQ(o->transform().position().y, item->lanesPos[static_cast<size_t>(item->laneIndex)]);
        EXPECT_EQ(o->GetComponent<platform::SpriteRenderer>()->sortingOrder,
                  item->depth[static_cast<size_t>(item->laneIndex)]);
    }
}

TEST_F(Traffic, TheLevelsItemsAreLaidOutFromTheirDefinitions) {
    Load(1);
    const auto& spawner = *Find("Main Camera")->GetComponent<deployItems>();
    const Level definitions = LevelManager::Load().GetLevel(1);
    int count = 0;
    for (const zarvo::Item& item : definitions.items) count += item.count;
    EXPECT_EQ(static_cast<int>(spawner.itemsPosX.size()), count);
    const float b = spawner.screenBounds.x;
    EXPECT_TRUE(spawner.itemsPosX[0] == 4 * b || spawner.itemsPosX[0] == 5 * b);
    for (float x : spawner.itemsPosX) EXPECT_LT(x, b * static_cast<float>(spawner.worldLength));
}

// Inputs: a level's lane tables for passengers and danfos. Expected: whether the templates take
// them, or keep their own (with an error in the log) because they give fewer lanes than the road.
TEST_F(Traffic, LaneTablesShorterThanTheRoadLeaveTheTemplatesTheirOwn) {
    struct Case {
        const char* what;
        const char* lanesPos;
        const char* lanesScale;
        bool taken;
    } cases[] = {
        {"three lanes", "[-3, 0, 3]", "[0.5, 0.4, 0.3]", true},
        {"more than three", "[-3, 0, 3, 6]", "[0.5, 0.4, 0.3, 0.2]", true},
        {"one height", "[-3]", "[0.5, 0.4, 0.3]", false},
        {"no scales", "[-3, 0, 3]", "[]", false},
        {"neither", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(1);
        platform::Template& psg = *platform::Resources::LoadTemplate("Prefabs/Items/psg");
        platform::Template& danfo = *platform::Resources::LoadTemplate("Prefabs/Vehicles/danfo");
        auto& item = *psg.root().GetComponent<ItemController>();
        auto& vehicle = *danfo.root().GetComponent<VehicleController>();
        const std::vector<float> ownPos = item.lanesPos, ownVehiclePos = vehicle.lanesPos;
        const std::string lanes =
            c.lanesPos ? std::string(", \"lanesPos\": ") + c.lanesPos + ", \"lanesScale\": " + c.lanesScale
                       : "";
        const std::string text = "{\"levels\": [{\"level\": 1, \"items\": [{\"type\": \"psg\", \"count\": 1" +
                                 lanes + "}], \"vehicles\": [{\"type\": \"danfo\", \"count\": 1" + lanes +
                                 "}]}]}";
        testsupport::TempFolder assets("levels");
        assets.Write("levels.json", text);
        const std::string realAssets = platform::Resources::AssetDir();
        platform::Resources::SetAssetDir(assets.str());
        platform::Object& carrier = platform::SceneManager::ActiveScene().CreateObject("carrier");
        carrier.AddComponent<deployItems>().itemPrefabs = {&psg};
        platform::Log::TakeRecent();
        engine.Frame(kFrame);  // the spawner starts and lays the level out
        platform::Resources::SetAssetDir(realAssets);
        auto& waves = *Find("traffic")->GetComponent<deployVehicles>();
        waves.vehicles = LevelManager::Parse(text).GetLevel(1).vehicles;
        waves.vehiclePrefabs = {&danfo};
        waves.spawnVehicles();

        const Level given = LevelManager::Parse(text).GetLevel(1);
        EXPECT_EQ(item.lanesPos, c.taken ? given.items[0].lanesPos : ownPos);
        EXPECT_EQ(vehicle.lanesPos, c.taken ? given.vehicles[0].lanesPos : ownVehiclePos);
        int errors = 0;
        for (const std::string& line : platform::Log::TakeRecent())
            if (line.find("its template keeps its own") != std::string::npos) ++errors;
        EXPECT_EQ(errors, c.taken ? 0 : 2);
        // The one passenger is made in one of the lanes the template now holds.
        carrier.transform().SetPosition({1e6f, 0, 0});
        engine.Frame(kFrame);
        ASSERT_EQ(Named("psg(Clone)").size(), 1u);
        const platform::Object& made = *Named("psg(Clone)")[0];
        const float y = made.transform().position().y;
        EXPECT_NE(std::find(item.lanesPos.begin(), item.lanesPos.begin() + 3, y), item.lanesPos.begin() + 3);
    }
}

TEST_F(Traffic, VehiclesComeThreeHalfViewsAheadSpacedByTheLastOnesLength) {
    Load(2);
    auto& waves = *Find("traffic")->GetComponent<deployVehicles>();
    waves.maxLanes = 1;  // every vehicle in lane 0
    const float b = waves.screenBounds.x;
    waves.spawnVehicles();
    ASSERT_EQ(Vehicles().size(), 1u);
    platform::Object& first = *Vehicles()[0];
    EXPECT_FLOAT_EQ(first.transform().position().x, 3 * b + CameraX());
    const float width = first.GetComponent<platform::SpriteRenderer>()->size().x;
    EXPECT_FLOAT_EQ(waves.lastSize, width);
    engine.Frame(kFrame);
    waves.spawnVehicles();
    ASSERT_EQ(Vehicles().size(), 2u);
    EXPECT_FLOAT_EQ(Vehicles()[1]->transform().position().x, 3 * b + CameraX() + 2 * width);
}

TEST_F(Traffic, NoVehicleWhereAnotherHoldsTheSpotOrAnItemLiesInItsLane) {
    // Inputs: what stands at the next vehicle's spot. Expected: whether a vehicle comes.
    struct Case {
        const char* what;
        const char* blocker;  // template under Prefabs/
        int blockerLane;
        bool comes;
    } cases[] = {
        {"nothing", nullptr, 0, true},
        {"a vehicle in the next lane", "Vehicles/keke", 1, false},
        {"a passenger in the same lane", "Items/psg", 0, false},
        {"a passenger in the next lane", "Items/psg", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(2);
        auto& waves = *Find("traffic")->GetComponent<deployVehicles>();
        waves.maxLanes = 1;
        const float spot = 3 * waves.screenBounds.x + CameraX();
        if (c.blocker) {
            platform::Object& b = Make(std::string("Prefabs/") + c.blocker, c.blockerLane);
            b.transform().SetPosition({spot + 1, Rider().lanesPos[static_cast<size_t>(c.blockerLane)], 0});
            engine.Frame(kFrame);
        }
        const size_t before = Vehicles().size();
        waves.spawnVehicles();
        EXPECT_EQ(Vehicles().size() - before, c.comes ? 1u : 0u);
    }
}

TEST_F(Traffic, WavesComeAtIntervalsSetByTheDifficultyAndNotWhileTheRiderIsSlow) {
    // Inputs: the difficulty, the rider's speed. Expected: the waves' spacing, or none at all.
    struct Case {
        int difficulty;
        bool slow;
        float shortest, longest;
    } cases[] = {{0, false, 1.8f, 2.4f}, {1, false, 2.7f, 3.6f}, {0, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + (c.slow ? ", slow" : ""));
        platform::Settings::SetInt("difficulty", c.difficulty);
        platform::SceneManager::LoadScene("Level2Scene");
        engine.Frame(kFrame);
        // Before Start: the road's own wave time, then the difficulty's adjustment at Start.
        Find("traffic")->GetComponent<deployVehicles>()->respawnTime = 2;
        Find("roadblocks")->GetComponent<platform::Behaviour>()->SetEnabled(false);
        Find("Main Camera")->GetComponent<deployItems>()->SetEnabled(false);
        engine.Frame(kFrame);
        RideOff();
        auto& waves = *Find("traffic")->GetComponent<deployVehicles>();
        waves.vehiclePrefabs = {platform::Resources::LoadTemplate("Prefabs/Vehicles/car")};
        EXPECT_FLOAT_EQ(waves.respawnTime, 2.0f + static_cast<float>(c.difficulty));
        // Each vehicle is told apart by when it came; spots never clash as the view moves on.
        std::vector<float> times;
        std::set<std::uint64_t> seen;
        for (int i = 0; i < 1500; ++i) {
            if (c.slow) Rider().speed = static_cast<float>(Rider().playerSpeed) - 1;
            Rider().hit = true;  // rides through the traffic untouched, at its speed
            engine.Frame(kFrame);
            for (platform::Object* v : Vehicles())
                if (seen.insert(v->id()).second) times.push_back(platform::Time::time());
        }
        if (c.slow) {
            EXPECT_TRUE(times.empty());
            continue;
        }
        ASSERT_GE(times.size(), 5u);
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], c.shortest - kFrame) << i;
            EXPECT_LE(times[i] - times[i - 1], c.longest + 2 * kFrame) << i;
        }
    }
}

TEST_F(Traffic, RoadBlocksComeOnlyWhileTheRiderGoesFastInTheNearLanes) {
    Load(2, 0, true);
    RideOff();
    RunFor(5);
    EXPECT_TRUE(Named("ramptruck").empty());  // riding at 30
    std::set<int> lanes;
    for (int i = 0; i < 1000; ++i) {
        Rider().speed = 36;
        engine.Frame(kFrame);
        for (platform::Object* t : Named("ramptruck"))
            lanes.insert(t->GetComponent<VehicleController>()->laneIndex);
    }
    EXPECT_EQ(lanes, (std::set<int>{0, 1}));
}

TEST_F(Traffic, ARoadBlockGoesWholeOnceItsTruckIsWellBehindTheView) {
    // Inputs: how far the truck is left of where a lone vehicle of the traffic goes, and how far
    // the rider has ridden before the block comes. Expected: whether the block (its group and
    // its truck) is still on the road.
    struct Case {
        const char* what;
        float pastWhereVehiclesGo;  // world units; negative: short of it
        float riddenFirst;          // seconds
        bool stays;
    } cases[] = {
        {"short of where a vehicle goes", -1, 0, true},
        {"past where a vehicle goes", 1, 0, false},
        {"past where a vehicle goes, far down the road", 1, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(2);
        RideOff();
        RunFor(c.riddenFirst);
        platform::Object& block = platform::Instantiate(*RoadBlockTemplate());
        platform::Object& truck = block.transform().Find("ramptruck")->object();
        truck.transform().SetPosition({RiderObject().transform().position().x + 5, truck.transform().position().y, 0});
        engine.Frame(kFrame);
        const float vehicleGoes =
            CameraX() -
            VehicleController::kBehindWidths * truck.GetComponent<platform::SpriteRenderer>()->size().x;
        // Short of the block's own rule, so only the truck's distance behind the view decides.
        const float blockGoes =
            RiderObject().transform().position().x - truck.GetComponent<RoadBlockController>()->worldBounds.x;
        const float x = vehicleGoes - c.pastWhereVehiclesGo;
        ASSERT_GT(x, blockGoes);
        truck.transform().SetPosition({x, truck.transform().position().y, 0});
        engine.Frame(kFrame);
        engine.Frame(kFrame);
        EXPECT_EQ(Named("ramptruck").size(), c.stays ? 1u : 0u);
        EXPECT_EQ(Named("roadblock(Clone)").size(), c.stays ? 1u : 0u);
    }

    // Overtaken on the road, in the next lane, near the start and far down the road: once the
    // truck is far enough behind, nothing of the block is left.
    for (float riddenFirst : {0.0f, 20.0f}) {
        SCOPED_TRACE(riddenFirst);
        Load(2);
        RideOff();
        RunFor(riddenFirst);
        platform::Object& block = platform::Instantiate(*RoadBlockTemplate());
        platform::Object& truck = block.transform().Find("ramptruck")->object();
        const int lane = 1 - Rider().laneIndex % 2;
        truck.GetComponent<VehicleController>()->laneIndex = lane;
        truck.transform().SetPosition({RiderObject().transform().position().x + 5, Rider().lanesPos[lane], 0});
        engine.Frame(kFrame);
        RunFor(4);  // the rider gains 20 units a second on the truck
        EXPECT_TRUE(Named("ramptruck").empty());
        EXPECT_TRUE(Named("roadblock(Clone)").empty());
    }
}

TEST_F(Traffic, VehiclesDriveAtTheRoadsSpeed) {
    // Expected: 12 on the race, standing on the last road, 10 elsewhere, whatever the template says.
    for (auto [level, speed] : {std::pair{2, 10.0f}, std::pair{7, 12.0f}, std::pair{8, 0.0f}}) {
        SCOPED_TRACE(level);
        Load(level);
        platform::Object& v = Vehicle("danfo", 1);
        EXPECT_FLOAT_EQ(v.GetComponent<VehicleController>()->speed, speed);
        const float x = v.transform().position().x;
        RunFor(1);
        EXPECT_NEAR(v.transform().position().x - x, speed, 0.3f);
    }
}

TEST_F(Traffic, VehiclesAndItemsGoOnceWellBehindTheView) {
    Load(2);
    platform::Object& v = Vehicle("car", 2);
    platform::Object& p = Item("pothole", 2);
    const float camera = CameraX();
    const float vehicleGoes =
        camera - VehicleController::kBehindWidths * v.GetComponent<platform::SpriteRenderer>()->size().x;
    const float itemGoes =
        camera - ItemController::kBehindCameraSizes * platform::Camera::main()->orthographicSize;
    v.transform().SetPosition({vehicleGoes + 0.5f, v.transform().position().y, 0});
    p.transform().SetPosition({itemGoes + 0.5f, p.transform().position().y, 0});
    engine.Frame(kFrame);
    EXPECT_FALSE(Named("car(Clone)").empty());
    EXPECT_FALSE(Named("pothole(Clone)").empty());
    v.transform().SetPosition({vehicleGoes - 1, v.transform().position().y, 0});
    p.transform().SetPosition({itemGoes - 1, p.transform().position().y, 0});
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_TRUE(Named("car(Clone)").empty());
    EXPECT_TRUE(Named("pothole(Clone)").empty());
}

TEST_F(Traffic, ItemMoneyNeverGoesBelowNothing) {
    // Inputs: the money before, the item. Expected: the money after, in the store and on the label.
    struct Case {
        int before;
        const char* item;
        int after;
    } cases[] = {{20, "pothole", 0}, {100, "pothole", 50}, {0, "boost", 100}, {0, "psg", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " at N" + std::to_string(c.before));
        Load(2);
        RideOff();
        platform::Settings::SetInt("score", c.before);
        platform::Object& item = Item(c.item);
        Touch(item);
        EXPECT_EQ(Score(), c.after);
        EXPECT_EQ(Find("points")->GetComponent<platform::Label>()->text, "N" + std::to_string(c.after));
        // A pothole stays in the road; what is taken disappears. A second touch does nothing.
        EXPECT_EQ(item.GetComponent<platform::SpriteRenderer>()->enabled(), std::string(c.item) == "pothole");
        Touch(item);
        EXPECT_EQ(Score(), c.after);
    }
}

TEST_F(Traffic, ItemsAndVehiclesIgnoreAnAirborneRiderAndStrangers) {
    Load(2);
    RideOff();
    platform::Object& psg = Item("psg");
    platform::Object& car = Vehicle("car");
    platform::Object& stranger = platform::SceneManager::ActiveScene().CreateObject("stranger");
    auto& box = stranger.AddComponent<platform::BoxCollider2D>();
    for (auto* b : psg.GetComponents<platform::Behaviour>()) b->OnTriggerEnter2D(box);
    for (auto* b : car.GetComponents<platform::Behaviour>()) b->OnTriggerEnter2D(box);
    EXPECT_FALSE(psg.GetComponent<ItemController>()->hit);
    EXPECT_FALSE(car.GetComponent<VehicleController>()->hit);
    // Rising from a ramp: the rider clears the car, and neither the car nor the passenger reacts.
    Rider().jumping = true;
    auto* body = RiderObject().GetComponent<platform::Rigidbody2D>();
    body->SetVelocity({body->velocity().x, 20});
    Touch(psg);
    Touch(car);
    EXPECT_FALSE(psg.GetComponent<ItemController>()->hit);
    EXPECT_FALSE(car.GetComponent<VehicleController>()->hit);
    EXPECT_EQ(Score(), 0);
}

}  // namespace
}  // namespace zarvo::testing
