/*
 * Turns the level's item table into a shuffled list of templates with a fixed position for each,
 * then creates the items as the spawner gets near them. Start does all the planning once and
 * FixedUpdate does the releasing. The lists shuffledItems, itemsPosX and itemsAdded share one
 * index and must stay the same length.
 */
#include "run/deploy_items.h"

#include <utility>

#include "data/level_parameters.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "run/item_controller.h"

namespace zarvo {

void deployItems::Start() {
    const LevelParameters* road = FindLevelParameters();
    worldLength = road->worldLength;
    screenBounds = platform::Camera::main()
                       ->ScreenToWorldPoint({static_cast<float>(platform::Screen::width()),
                                             static_cast<float>(platform::Screen::height()), 0})
                       .xy();
    items = LevelManager::Load().GetLevel(road->level).items;
    // Needs items, worldLength and screenBounds, so it comes last.
    spawnItems();
}

void deployItems::spawnItems() {
    for (platform::Template* prefab : itemPrefabs) {
        auto* kind = prefab->root().GetComponent<ItemController>();
        int count = 0;
        for (const Item& item : items) {
            if (item.type != kind->type) continue;
            // Taken before the lane check, so an item with short tables still appears this many
            // times. If several entries share a type, the last one's count holds.
            count = item.count;
            // Tables too short for the road's lanes would put items nowhere: the template's stay.
            if (!CoversLanes(item, maxLanes)) {
                platform::Log::Error(ShortLanesMessage(item, maxLanes));
                continue;
            }
            // Written to the template itself, before FixedUpdate instantiates it.
            kind->lanesPos = item.lanesPos;
            kind->lanesScale = item.lanesScale;
        }
        for (int k = 0; k < count; ++k) allItems.push_back(prefab);
    }
    shuffledItems = shuffle(allItems);

    std::vector<float> jitter;
    // The integer range leaves out its upper bound, hence the + 1.
    for (size_t i = 0; i < shuffledItems.size(); ++i)
        jitter.push_back(static_cast<float>(platform::Random::Range(kFirstAtLeast, kFirstAtMost + 1)));
    itemsPosX = Layout(screenBounds.x, worldLength, jitter);
    itemsAdded.assign(itemsPosX.size(), false);
}

// Item i lies at b * (worldLength - a[i]) * i / n + b * a[i]. With b 10, length 100 and four items
// all pushed in by 4, they lie at 40, 280, 520 and 760. An empty list gives an empty result.
std::vector<float> deployItems::Layout(float b, int worldLength, const std::vector<float>& a) {
    const float n = static_cast<float>(a.size());
    std::vector<float> xs;
    for (size_t i = 0; i < a.size(); ++i) {
        // This order of operations, in floats, puts each item where the road's layout says.
        float x = b * (static_cast<float>(worldLength) - a[i]);
        x = x * static_cast<float>(i);
        x = x / n;
        x = x + b * a[i];
        xs.push_back(x);
    }
    return xs;
}

std::vector<platform::Template*>& deployItems::shuffle(std::vector<platform::Template*>& list) {
    const int n = static_cast<int>(list.size());
    for (int index = 0; index < n; ++index) {
        // Drawing from index upwards leaves the places already filled alone, and lets an entry
        // stay where it is.
        const int r = platform::Random::Range(index, n);
        std::swap(list[index], list[r]);
    }
    return list;
}

void deployItems::FixedUpdate() {
    const float reach = transform().position().x + kReleaseAhead * screenBounds.x;
    for (size_t i = 0; i < itemsPosX.size(); ++i) {
        // The flag makes each item once, since its position stays within reach on every later
        // step.
        if (!(reach > itemsPosX[i]) || itemsAdded[i]) continue;
        itemsAdded[i] = true;
        platform::Object& made = platform::Instantiate(*shuffledItems[i]);
        auto* item = made.GetComponent<ItemController>();
        // The lane picks the height, scale and sorting order and also serves as z, so the item's
        // tables need at least maxLanes entries.
        const int lane = platform::Random::Range(0, maxLanes);
        item->laneIndex = lane;
        const float s = item->lanesScale[lane];
        made.transform().SetPosition({itemsPosX[i], item->lanesPos[lane], static_cast<float>(lane)});
        made.transform().SetLocalScale({s, s, 0});
        made.GetComponent<platform::SpriteRenderer>()->sortingOrder = item->depth[lane];
    }
}

}  // namespace zarvo
