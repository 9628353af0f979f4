#include "run/auto_pilot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/level_parameters.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/gestures.h"
#include "run/item_controller.h"
#include "run/player_controller.h"
#include "run/vehicle_controller.h"

namespace zarvo {

namespace {
constexpr float kBlocked = 1000;  // a lane the rider must not be in
constexpr float kTrafficCost = 400;
constexpr float kSewerCost = 300;
constexpr float kPotholeCost = 15;
constexpr float kPassengerGain = 150;
constexpr float kBoostGain = 120;
constexpr float kPointsGain = 5;       // an item that only scores
constexpr float kStayBonus = 2;        // keeps the rider from weaving between equal lanes
constexpr float kNoticeDistance = 60;  // world units: nothing farther ahead is looked at
constexpr float kRiderLength = 2.0f;   // world units, the bike at riding scale
constexpr float kGravity = 9.81f;
constexpr float kFixedJumpGravity = 10;  // on the road that rides on turbo
constexpr float kBounceShare = 0.3f;     // the hop after touching down, of the jump's time
constexpr float kLandingMargin = 2;      // world units of doubt about where a jump lands

bool Shows(platform::Object* obj) {
    return obj && obj->GetComponent<platform::SpriteRenderer>()->enabled();
}

float HalfLength(platform::Object& obj) {
    auto* r = obj.GetComponent<platform::SpriteRenderer>();
    return r ? 0.5f * r->size().x * std::fabs(obj.transform().lossyScale().x) : 1;
}
}  // namespace

void AutoPilot::Start() {
    rider = object().GetComponent<PlayerController>();
    wantedLane = rider->laneIndex;
}

void AutoPilot::Update() {
    if (!rider || !rider->started || rider->jumping || rider->ended) return;
    if (platform::Time::time() < nextLook) return;
    nextLook = platform::Time::time() + kDecisionSeconds;

    if (!rider->turbo && Shows(rider->boost_icon) && TurboIsSafe()) DoubleTap();

    JudgeLanes();
    const int lane = rider->laneIndex;
    int best = lane;
    for (int l = 0; l < PlayerController::kLanes; ++l)
        if (laneWorth[static_cast<size_t>(l)] > laneWorth[static_cast<size_t>(best)]) best = l;
    // One lane at a time, and never through a lane that is blocked right now.
    const int step = best > lane ? lane + 1 : best < lane ? lane - 1 : lane;
    if (step != lane && laneWorth[static_cast<size_t>(step)] > -kBlocked / 2) {
        wantedLane = best;
        Swipe(step);
    }
}

void AutoPilot::JudgeLanes() {
    const float x = transform().position().x;
    const float speed = std::max(rider->speed, static_cast<float>(rider->playerSpeed));
    const int lane = rider->laneIndex;
    laneWorth = {};
    laneWorth[static_cast<size_t>(lane)] += kStayBonus;
    const bool boostHeld = Shows(rider->boost_icon);
    // In a race the turbo is what wins: boosts come first, fares second.
    const LevelParameters* road = FindLevelParameters();
    const bool race = road && road->racesRival;
    const float passengerGain = race ? kPassengerGain / 3 : kPassengerGain;
    const float boostGain = race ? kBoostGain * 2 : kBoostGain;

    struct Seen {
        float ahead;  // world units from the rider to its middle
        float half;   // half its length
        float speed;
        int lane;
        bool ramp;
        float worth;  // of riding through it, for an item
    };
    std::vector<Seen> traffic;
    std::vector<Seen> items;
    for (platform::Object* obj : platform::SceneManager::ActiveScene().Objects()) {
        const float ahead = obj->transform().position().x - x;
        if (ahead < -10 || ahead > kNoticeDistance) continue;
        if (auto* v = obj->GetComponent<VehicleController>()) {
            if (!v->hit)
                traffic.push_back(
                    {ahead, HalfLength(*obj), v->speed, v->laneIndex, v->type == "ramptruck", 0});
            continue;
        }
        auto* item = obj->GetComponent<ItemController>();
        if (!item || item->hit || ahead < 0) continue;
        float worth = item->points > 0 ? kPointsGain : 0;
        if (item->type == "psg" && !rider->picked) worth = passengerGain;
        if (item->type == "boost" && !boostHeld && !rider->turbo) worth = boostGain;
        if (item->type == "pothole") worth = -kPotholeCost;
        if (item->type == "sewer") worth = -kSewerCost;
        items.push_back({ahead, 0, 0, item->laneIndex, false, worth});
    }

    for (const Seen& item : items) {
        const float t = item.ahead / speed;
        if (t <= kItemHorizon)
            laneWorth[static_cast<size_t>(item.lane)] += item.worth * (1.5f - t / kItemHorizon);
    }

    // A jump from a road block's ramp flies over whatever lies in the road, and a vehicle where
    // it comes down is a crash.
    const float airborne = JumpSeconds();
    auto jumpCost = [&](const Seen& ramp, float reach) {
        for (const Seen& u : traffic) {
            if (u.ramp || u.lane != ramp.lane) continue;
            for (float t : {reach + airborne, reach + airborne * (1 + kBounceShare)}) {
                const float apart = (u.ahead + u.speed * t) - speed * t;
                if (std::fabs(apart) < u.half + kRiderLength + kLandingMargin) return kTrafficCost;
            }
        }
        float missed = 0;
        const float from = speed * reach, to = from + speed * airborne * (1 + kBounceShare);
        for (const Seen& item : items)
            if (item.lane == ramp.lane && item.ahead >= from && item.ahead <= to)
                missed += std::max(item.worth, 0.0f);
        return missed;
    };

    for (const Seen& v : traffic) {
        if (v.ahead + v.half < -kRiderLength) continue;  // passed
        const bool own = v.lane == lane;
        float& worth = laneWorth[static_cast<size_t>(v.lane)];
        const float gap = v.ahead - v.half - kRiderLength;
        const float closing = speed - v.speed;
        if (v.ramp) {
            if (gap > 0 && closing > 0) worth -= jumpCost(v, gap / closing);
            continue;
        }
        if (gap <= 0) {
            if (!own) worth -= kBlocked;  // alongside: no way into that lane
            continue;
        }
        if (closing <= 0) continue;
        // Leaving a lane takes one swipe; getting into one takes the move across.
        const float t = gap / closing;
        const float mustAct = own ? kLeaveSeconds : kCutInSeconds;
        if (t < mustAct)
            worth -= kBlocked;
        else if (t < kTrafficHorizon)
            worth -= kTrafficCost * (kTrafficHorizon - t) / kTrafficHorizon;
    }
}

float AutoPilot::JumpSeconds() const {
    // Up and down again under the jump's gravity, which grows with speed on most roads.
    const float speed = std::max(rider->speed, 1.0f);
    const LevelParameters* road = FindLevelParameters();
    const float gravityScale = road && road->ridesOnTurbo ? kFixedJumpGravity : speed / 5;
    return 2 * speed / (kGravity * gravityScale);
}

bool AutoPilot::TurboIsSafe() const {
    // Not while a lane change is forced on the rider anyway.
    return laneWorth[static_cast<size_t>(rider->laneIndex)] > -kTrafficCost;
}

void AutoPilot::Swipe(int towardsLane) {
    platform::Gestures::Swipe(towardsLane > rider->laneIndex ? platform::SwipeDirection::Up
                                                             : platform::SwipeDirection::Down);
}

void AutoPilot::DoubleTap() {
    platform::Gestures::Tap(2);
}

}  // namespace zarvo
