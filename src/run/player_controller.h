#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/rider_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "run/life_guard.h"

namespace platform {
class Object;
class Rigidbody2D;
class Collider2D;
class BoxCollider2D;
class AudioSource;
class AudioClip;
class Label;
struct Finger;
}  // namespace platform

namespace zarvo {

class VectorAnim;
class OtherVectorAnim;
class ProgressVectorAnim;
class RiderVectorAnim;
class VehicleController;
struct LevelParameters;

/// The rider "zarvo": three-lane riding, swipes, ramp jumps and the landing; crashes into traffic,
/// sewers, passengers and boosts, the turbo on a double tap, five lives, the money and the end of
/// the run with its stars, saved progress and leaderboard report.
/// Traffic, items, the display and the countdown read its public fields.
/// Its lives lost and ended flag are the RiderState the rival may set.
class PlayerController : public platform::Cloneable<PlayerController, platform::Behaviour>,
                         public RiderState {
public:
    static constexpr int kLanes = 3;
    static constexpr int kLives = 5;
    static constexpr int kFare = 300;         // Naira for a delivered passenger
    static constexpr int kTurboReward = 500;  // Naira for a turbo ridden to its end
    /// Rising at least this fast (world units per second), the rider clears traffic.
    static constexpr float kClearsTrafficRise = 10;
    static constexpr float kCrashRestartSeconds = 1;
    static constexpr float kCrashImmuneSeconds = 2;
    static constexpr float kSewerImmuneSeconds = 0.5f;
    static constexpr float kEndAnimSeconds = 1;
    static constexpr float kEndSceneSeconds = 2;
    static constexpr const char* kTurboRewardColor = "#FEC633";

    float speed = 0;
    bool turbo = false;
    bool jumping = false;
    bool picked = false;
    std::string animPrefix;
    std::string psgRnd;
    int groundCount = 0;
    std::string leaderboardId = "mr_zarvo_hd_leaderboard";
    platform::Object* ground = nullptr;
    platform::Collider2D* groundCollider = nullptr;
    platform::Object* canvas = nullptr;
    platform::Vec3 worldBounds;
    platform::Vec2 screenBounds;
    RiderVectorAnim* dravik = nullptr;
    int worldLength = 0;
    std::uint64_t tweenId = 0;
    platform::Rigidbody2D* rb2d = nullptr;
    platform::BoxCollider2D* playerCollider = nullptr;
    int playerSpeed = 30;
    int turboSpeed = 45;
    int dravikSpeed = 38;
    int level8Speed = 37;
    int diff = 7;
    bool hit = false;
    int level = 0;
    std::array<float, kLanes> lanesPos{-2.0f, 1.6f, 4.2f};
    std::array<float, kLanes> lanesScale{0.75f, 0.65f, 0.55f};
    std::array<int, kLanes> depth{6, 5, 4};
    int laneIndex = 0;
    platform::Object* boost_icon = nullptr;
    platform::Object* psg_icon = nullptr;
    platform::Object* lifelost = nullptr;
    OtherVectorAnim* lostAnim = nullptr;
    platform::AudioSource* bikeSnd = nullptr;
    platform::AudioSource* playerSnd = nullptr;
    platform::AudioClip* crash = nullptr;
    platform::AudioClip* turboSnd = nullptr;
    platform::AudioClip* ching = nullptr;
    VectorAnim* anim = nullptr;
    platform::Object* lives = nullptr;
    platform::Label* gamePoints = nullptr;
    ProgressVectorAnim* livesAnim = nullptr;
    platform::Object* psgSector = nullptr;
    platform::Object* boost_up = nullptr;
    OtherVectorAnim* boostAnim = nullptr;
    OtherVectorAnim* psgSectorAnim = nullptr;
    platform::Object* boostSector = nullptr;
    OtherVectorAnim* boostSectorAnim = nullptr;
    bool started = false;
    int difficulty = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnCollisionEnter2D(platform::Collision2D& collision) override;
    void OnDisable() override;

    /// Begins the run; the countdown calls it once, on "GO!".
    void StartGame();
    /// Tweens `speed` to toSpeed over time seconds (not owned by the rider's object).
    void changeSpeed(float toSpeed, float time);
    /// Asks the animator for animPrefix + action + psgRnd ("Turbo" stands in while turbo is on).
    void playAnimation(const std::string& action);
    /// A passenger was picked up: psgUp is the passenger pop-up and upAnim its animation;
    /// pointsColor colours the fare when it is paid.
    void pickup(const std::string& pointsColor, platform::Object& psgUp, OtherVectorAnim& upAnim);
    /// A boost was picked up: it is held until a double tap turns it into a turbo.
    void boostPickup();

    /// Whether the rider's crash in this very physics step was into vehicle: the two sides of one
    /// contact hear of it in either order, and the vehicle must still react to its own crash.
    bool CrashedInto(const VehicleController& vehicle) const;

    /// Stars of a finished run from the lives lost: 0 lost 3, 1-2 lost 2, 3-4 lost 1, all 0.
    static int StarsFor(int livesLost);

    /// The x at which the rider's run is over.
    float FinishX() const { return worldBounds.x * static_cast<float>(worldLength); }

    ZARVO_TYPE_NAME(PlayerController)
    /// Every public field, in the order of the declarations.
    void Describe(platform::FieldWriter& w) const override;

private:
    void HandleSwipe(const platform::Finger& finger);
    void HandleTap(const platform::Finger& finger);
    void SubscribeGestures();
    void UnsubscribeGestures();
    void Jump();
    void disablePhysics();
    void SetSortingOrder(int order);
    void PlaceInLane();

    void CrashInto(platform::Object& other, VehicleController& vehicle);
    void Sewer();
    void ShowLifeLost();
    void heartBreak();
    void wave(platform::Object& display, OtherVectorAnim* displayAnim);
    void FadeOut(platform::Object& popup);
    void showPsgDisplay(const std::string& pointsColor);
    void showBoostDisplay(const std::string& pointsColor);
    void Reward(int naira);
    void doEnd();
    void updateScores();
    static void ReportScore(std::int64_t score, const std::string& leaderboardID);
    platform::Routine HitCoroutine(float time);
    platform::Routine RestartCoroutine(float time);
    platform::Routine EndAnim(float time);
    platform::Routine showEndScene();

    const LevelParameters* road_ = nullptr;  // the camera follower's rules of this road
    const VehicleController* crashedInto_ = nullptr;
    float crashedAt_ = -1;  // scaled seconds
    LifeGuard guard_;
};

}  // namespace zarvo
