#include "run/auto_pilot.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/gestures.h"
#include "platform/tween/tween.h"
#include "run/player_controller.h"

namespace zarvo {

namespace {
constexpr float kTrafficCost = 100;
constexpr float kHazardCost = 12;
constexpr float kPassengerGain = 8;
constexpr float kBoostGain = 6;
constexpr float kStayBonus = 0.5f;  // keeps the rider from weaving between equal lanes

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}
}  // namespace

void AutoPilot::Start() {
    rider = object().GetComponent<PlayerController>();
}

int AutoPilot::BestLane() const {
    const platform::Vec3 at = transform().position();
    std::array<float, PlayerController::kLanes> score{};
    score[rider->laneIndex] += kStayBonus;
    for (platform::Object* obj : platform::SceneManager::ActiveScene().Objects()) {
        if (!obj->activeInHierarchy()) continue;
        const bool traffic = obj->CompareTag("vehicle") || Contains(obj->name, "ramptruck");
        if (!traffic && !obj->CompareTag("items")) continue;
        const platform::Vec3 p = obj->transform().position();
        const float ahead = p.x - at.x;
        if (ahead < -1 || ahead > kLookAhead) continue;
        int lane = 0;
        for (int l = 1; l < PlayerController::kLanes; ++l)
            if (std::fabs(p.y - rider->lanesPos[l]) < std::fabs(p.y - rider->lanesPos[lane])) lane = l;
        const float nearness = 1 + (kLookAhead - ahead) / kLookAhead;
        if (traffic) {
            score[lane] -= kTrafficCost * nearness;
        } else if (Contains(obj->name, "pothole") || Contains(obj->name, "sewer")) {
            score[lane] -= kHazardCost * nearness;
        } else if (Contains(obj->name, "psg")) {
            if (!rider->picked) score[lane] += kPassengerGain * nearness;
        } else if (Contains(obj->name, "boost")) {
            score[lane] += kBoostGain * nearness;
        }
    }
    int best = rider->laneIndex;
    for (int l = 0; l < PlayerController::kLanes; ++l)
        if (score[l] > score[best]) best = l;
    return best;
}

void AutoPilot::SwipeTowards(int lane) {
    platform::Gestures::Swipe(lane > rider->laneIndex ? platform::SwipeDirection::Up
                                                      : platform::SwipeDirection::Down);
}

void AutoPilot::Update() {
    if (!rider || !rider->started || rider->jumping) return;
    if (platform::Time::time() < nextLook) return;
    nextLook = platform::Time::time() + kDecisionSeconds;

    if (!platform::Tween::IsTweening(object())) {
        const int lane = BestLane();
        if (lane != rider->laneIndex) SwipeTowards(lane);
    }
    if (!rider->turbo && rider->boost_icon) {
        const auto* icon = rider->boost_icon->GetComponent<platform::SpriteRenderer>();
        if (icon && icon->enabled()) platform::Gestures::Tap(2);
    }
}

}  // namespace zarvo
