#pragma once

#include <vector>

#include "data/level_manager.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace zarvo {

/// The item spawner: lays the level's passengers, boosts, potholes and sewers out along the whole
/// road when the level starts, in a shuffled order, and makes each one in a random lane when the
/// view comes within two half-views of it. It rides on an object that moves with the view.
class deployItems : public platform::Cloneable<deployItems, platform::Behaviour> {
public:
    static constexpr float kReleaseAhead = 2;  // in half-views (b) ahead of the spawner
    static constexpr int kFirstAtLeast = 4;    // the first item lies 4 or 5 half-views in
    static constexpr int kFirstAtMost = 5;

    /// One template a kind of item, each with an ItemController.
    std::vector<platform::Template*> itemPrefabs;
    int maxLanes = 3;
    int worldLength = 0;
    std::vector<Item> items;
    platform::Vec2 screenBounds;
    std::vector<platform::Template*> allItems;
    std::vector<platform::Template*> shuffledItems;
    std::vector<float> itemsPosX;
    std::vector<bool> itemsAdded;

    void Start() override;
    void FixedUpdate() override;

    /// Where items 0 to N - 1 lie on a road of worldLength half-views of width b, item i
    /// pushed in by a[i] half-views (N = a's size), in single precision.
    static std::vector<float> Layout(float b, int worldLength, const std::vector<float>& a);
    /// Shuffles list in place by the engine's generator and returns it.
    static std::vector<platform::Template*>& shuffle(std::vector<platform::Template*>& list);

    ZARVO_DESCRIBE(deployItems, itemPrefabs, maxLanes, worldLength, items, screenBounds, allItems,
                   shuffledItems, itemsPosX, itemsAdded)

private:
    void spawnItems();
};

}  // namespace zarvo
