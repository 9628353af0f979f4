/*
 * Runs one ride from its start to the end scene as a state machine made of flags and visible
 * icons. Start looks up the scene's objects, StartGame sets the speed going, and FixedUpdate feeds
 * that speed to the body and watches for the end. Trigger contacts lead to a crash, a sewer loss
 * or a jump, which share hit as the immunity flag, while laneIndex picks height, scale and drawing
 * order. The timer rings pay out from their completion callbacks if their sprite is still showing.
 * Once ended is set, doEnd settles stars and progress and queues the end scene.
 */
#include "run/player_controller.h"

#include <memory>

#include "anim/other_vector_anim.h"
#include "anim/progress_vector_anim.h"
#include "anim/rider_vector_anim.h"
#include "anim/vector_anim.h"
#include "data/game_data.h"
#include "data/settings_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/gestures.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/services/application.h"
#include "platform/services/games_service.h"
#include "platform/tween/tween.h"
#include "platform/ui/label.h"
#include "run/camera_controller.h"
#include "run/points_animate.h"
#include "run/vehicle_controller.h"

namespace zarvo {

using platform::Vec3;

namespace {
constexpr float kLaneChangeSeconds = 0.5f;
constexpr float kStartRampUpSeconds = 0.5f;
constexpr float kJumpTiltDegrees = 30;
constexpr float kJumpTiltSeconds = 0.5f;
constexpr float kJumpLevelOutSeconds = 0.3f;
constexpr float kLevel8JumpGravity = 10;
constexpr float kSpeedPerJumpGravity = 5;  // a faster rider falls faster
constexpr float kLandingBounciness = 0.3f;
constexpr float kLostAnimSpeed = 1.2f;
constexpr float kTimerAnimSpeed = 1.667f;  // passenger and turbo timer rings
constexpr float kTurboPopupSpeed = 1.5f;
constexpr float kPopupFadeSeconds = 0.3f;
constexpr float kCrashVolume = 0.5f;
constexpr float kEndSlowDownSeconds = 1;
// The phone's games service names its leaderboard by the id it was given when it was set up.
constexpr const char* kAndroidLeaderboardId = "CgkI_zarvo_total_money";

// Matches a part of the name, so a numbered object such as "ramp (2)" still counts as a ramp.
bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

platform::SpriteRenderer& SpriteOf(platform::Object& obj) {
    return *obj.GetComponent<platform::SpriteRenderer>();
}

void ShowSprite(platform::Object& obj, bool on) {
    SpriteOf(obj).SetEnabled(on);
}

// Visibility doubles as game state here: boost_icon showing means a boost is held or in use,
// boostSector a turbo on its timer, psgSector a passenger aboard. Hiding one of these sprites
// therefore changes the rules, not just the picture.
bool Showing(platform::Object& obj) {
    return SpriteOf(obj).enabled();
}

platform::Object& FirstChild(platform::Object& obj) {
    return obj.transform().GetChild(0)->object();
}

// Gives null without a main camera or without the follower on it; Start needs both, since it reads
// the level's rules from the result.
CameraController* CameraFollower() {
    platform::Camera* cam = platform::Camera::main();
    return cam ? cam->object().GetComponent<CameraController>() : nullptr;
}
}  // namespace

void PlayerController::Start() {
    platform::Time::SetTimeScale(1);
    platform::AudioListener::SetPause(false);

    difficulty = Read(keys::difficulty, 0);
    // With the default values, difficulty 1 lowers the rider from 30 to 23, the turbo from 45 to
    // 38, the rival from 38 to 31 and the level 8 speed from 37 to 30.
    if (difficulty == 1) {
        playerSpeed -= diff;
        turboSpeed -= diff;
        dravikSpeed -= diff;
        level8Speed -= diff;
    }

    CameraController* params = CameraFollower();
    road_ = params;
    worldLength = params->worldLength;
    rb2d = object().GetComponent<platform::Rigidbody2D>();
    groundCollider = ground->GetComponent<platform::Collider2D>();
    playerCollider = object().GetComponent<platform::BoxCollider2D>();
    ground->transform().SetPosition(transform().position());

    canvas = platform::Find("Canvas");
    SetSortingOrder(depth[laneIndex]);

    level = params->level;
    anim = object().GetComponent<VectorAnim>();
    livesLost = 0;
    hit = false;

    auto sources = object().GetComponents<platform::AudioSource>();
    bikeSnd = sources.size() > 0 ? sources[0] : nullptr;
    playerSnd = sources.size() > 1 ? sources[1] : nullptr;
    // As a trigger the rider reports contacts through OnTriggerEnter2D without being pushed by
    // them. Jump makes the collider solid for the landing and disablePhysics turns it back.
    playerCollider->SetTrigger(true);

    transform().SetLocalScale({lanesScale[0], lanesScale[0], 0});

    // The running score lives in the settings store, not in a field: Reward and updateScores read
    // it back from there, so it has to be cleared for each run.
    Write(keys::score, 0);
    Write(keys::level, level);
    Write(keys::livesLost, 0);
    Write(keys::minScore, params->minScore);

    platform::Camera* cam = platform::Camera::main();
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    screenBounds = cam->ScreenToWorldPoint({w, h, 0}).xy();
    // FinishX multiplies worldBounds.x by worldLength, so both must be set before the finish line
    // is placed. With worldBounds.x at 9 and worldLength at 20 the run ends at x 180 and the line
    // stands at 181.
    worldBounds = cam->ScreenToWorldPoint({w, h, cam->transform().position().z});

    if (platform::Object* finish = platform::Find("finishline")) {
        Vec3 p = finish->transform().position();
        finish->transform().SetPosition({1 + FinishX(), p.y, 0});
    }

    if (!playerCollider->sharedMaterial)
        playerCollider->sharedMaterial = std::make_shared<platform::PhysicsMaterial2D>();
    // The bounce lifts the rider off the ground after the first touch, which leads to the second
    // contact that OnCollisionEnter2D waits for before it ends the jump.
    playerCollider->sharedMaterial->bounciness = kLandingBounciness;

    speed = 0;

    if (road_->racesRival) {
        if (platform::Object* rival = platform::Find("dravik"))
            dravik = rival->GetComponent<RiderVectorAnim>();
    }

    // The display the rider drives.
    if (platform::Application::isAndroid()) leaderboardId = kAndroidLeaderboardId;
    gamePoints = platform::Find("points")->GetComponent<platform::Label>();
    lives = platform::Find("lives");
    livesAnim = lives->GetComponent<ProgressVectorAnim>();
    boost_icon = platform::Find("boost_icon");
    psg_icon = platform::Find("psg_icon");
    lifelost = platform::Find("lifelost");
    lostAnim = lifelost->GetComponent<OtherVectorAnim>();
    lostAnim->speed = kLostAnimSpeed;
    psgSector = &FirstChild(*psg_icon);
    psgSectorAnim = psgSector->GetComponent<OtherVectorAnim>();
    psgSectorAnim->speed = kTimerAnimSpeed;
    boostSector = &FirstChild(*boost_icon);
    boostSectorAnim = boostSector->GetComponent<OtherVectorAnim>();
    boostSectorAnim->speed = kTimerAnimSpeed;
    boost_up = platform::Find("boost_up");
    ShowSprite(*boost_up, false);
    boostAnim = boost_up->GetComponent<OtherVectorAnim>();
    boostAnim->speed = kTurboPopupSpeed;
}

void PlayerController::StartGame() {
    started = true;
    SubscribeGestures();
    changeSpeed(static_cast<float>(road_->ridesOnTurbo ? level8Speed : playerSpeed), kStartRampUpSeconds);
    anim->SetTrigger("Start", "");
    if (playerSnd) playerSnd->Play();
    // On a turbo road the flag is on from the start, so HandleTap refuses a double tap and
    // playAnimation picks the turbo pose until a crash clears the flag.
    turbo = road_->ridesOnTurbo;
    if (auto* music = platform::Camera::main()->object().GetComponent<platform::AudioSource>()) music->Play();

    if (road_->racesRival && dravik) {
        dravik->SetTrigger("Start", "");
        dravik->changeSpeed(static_cast<float>(dravikSpeed), kStartRampUpSeconds);
    }
}

void PlayerController::changeSpeed(float toSpeed, float time) {
    // Speed tweens belong to no object so that cancelling the rider's lane tweens leaves them
    // running; the guard keeps a tween that outlives the rider (a scene change) from touching it.
    std::weak_ptr<bool> alive = guard_.Watch();
    // The tween starts from the speed of this moment and writes both the field and the body.
    // Vertical velocity is passed through unchanged so that a ramp-up during a jump does not
    // disturb the arc.
    platform::Tween::Value(nullptr, speed, toSpeed, time).SetOnUpdate([this, alive](float v) {
        if (alive.expired()) return;
        speed = v;
        if (rb2d) rb2d->SetVelocity({speed, rb2d->velocity().y});
    });
}

// The trigger name is built from three parts. With a passenger aboard and psgRnd "1", "Move"
// becomes "PsgMove1", or "PsgTurbo1" during a turbo, while "Jump" stays "PsgJump1" either way.
void PlayerController::playAnimation(const std::string& action) {
    const std::string name = (turbo && action != "Jump") ? "Turbo" : action;
    anim->SetTrigger(animPrefix + name + psgRnd, "");
}

void PlayerController::FixedUpdate() {
    // Outside a jump the vertical velocity is held at zero, so height comes from the lane tween or
    // PlaceInLane alone. In a jump it is kept, which lets gravity shape the arc.
    rb2d->SetVelocity({speed, jumping ? rb2d->velocity().y : 0});
    Vec3 p = transform().position();
    // The ground follows the rider along x but keeps its own y, the height of the lane to land in.
    ground->transform().SetPosition({p.x, ground->transform().position().y, 0});
    if (p.x >= FinishX()) ended = true;
    // Other code may set ended as well, so the end is picked up here rather than where it happens.
    // doEnd clears started, which keeps this from running it again.
    if (ended && started) doEnd();
}

void PlayerController::HandleSwipe(const platform::Finger& finger) {
    if (!finger.isActive) return;
    // Any upward or downward travel changes lane, however sideways the swipe.
    const float dy = finger.swipeScaledDelta.y;
    // laneIndex stays within 0 and kLanes - 1 because it indexes lanesPos, lanesScale and depth.
    // It changes at once, so during the slide crashes are already judged against the new lane.
    if (dy > 0 && laneIndex < kLanes - 1) laneIndex += 1;
    if (dy < 0 && laneIndex > 0) laneIndex -= 1;

    // Drops the slide and scaling of an earlier swipe so that two tweens do not pull at the rider
    // together. Speed tweens have no owner and carry on.
    platform::Tween::Cancel(object());
    const float s = lanesScale[laneIndex];
    platform::Tween::Scale(object(), {s, s, 0}, kLaneChangeSeconds);
    // The id is kept so that Jump can stop this slide alone and let the scaling finish.
    tweenId = platform::Tween::MoveY(object(), lanesPos[laneIndex], kLaneChangeSeconds)
                  .SetEase(platform::Ease::EaseOutSine)
                  .id();
    ground->transform().SetPosition({transform().position().x, lanesPos[laneIndex], 0});
    SetSortingOrder(depth[laneIndex]);
}

void PlayerController::HandleTap(const platform::Finger& finger) {
    // A double tap counts only with a boost in hand and no turbo running, so tapping again cannot
    // restart the timer or stretch the turbo.
    if (!finger.isActive || finger.tapCount != 2 || !Showing(*boost_icon) || turbo) return;
    turbo = true;
    playAnimation("Turbo");
    changeSpeed(static_cast<float>(turboSpeed), kStartRampUpSeconds);

    ShowSprite(*boost_up, true);
    boostAnim->OnComplete = [this] { wave(*boost_up, boostAnim); };
    boostAnim->Play(true);

    ShowSprite(*boostSector, true);
    playerSnd->PlayOneShot(turboSnd, 1);
    // The end of the ring's animation is the end of the turbo: showBoostDisplay then pays the
    // reward and brings the speed back down.
    boostSectorAnim->OnComplete = [this] { showBoostDisplay(kTurboRewardColor); };
    boostSectorAnim->Play(true);
}

void PlayerController::SubscribeGestures() {
    // While the game is paused (game time stopped) the rider stays subscribed but takes no lane
    // change or turbo: nothing of the run may move under the pause menu.
    platform::Gestures::OnSwipe(this, [this](const platform::Finger& f) {
        if (platform::Time::timeScale() > 0) HandleSwipe(f);
    });
    platform::Gestures::OnTap(this, [this](const platform::Finger& f) {
        if (platform::Time::timeScale() > 0) HandleTap(f);
    });
}

void PlayerController::UnsubscribeGestures() {
    platform::Gestures::RemoveSwipe(this);
    platform::Gestures::RemoveTap(this);
}

void PlayerController::OnTriggerEnter2D(platform::Collider2D& other) {
    platform::Object& obj = other.object();
    auto* vehicle = obj.GetComponent<VehicleController>();
    const bool ramp = Contains(obj.name, "ramp");
    if (!hit) {
        // A vehicle counts only in the rider's own lane, since sprites of neighbouring lanes can
        // overlap on screen. A rider rising at 10 or more passes over it.
        if (!ramp && rb2d->velocity().y < kClearsTrafficRise && vehicle && vehicle->laneIndex == laneIndex)
            CrashInto(obj, *vehicle);
        else if (!hit && ramp)
            Jump();
    }
    // A crash or a jump has already made the rider immune, so one contact never counts twice.
    if (Contains(obj.name, "sewer") && !jumping && !hit && road_->sewersBite) Sewer();
}

// Takes a life and stops the rider, then either schedules the restart or marks the run as ended.
// The passenger and turbo state is cleared before playAnimation so that the trigger is plain
// "Hit".
void PlayerController::CrashInto(platform::Object& other, VehicleController& vehicle) {
    crashedInto_ = &vehicle;
    crashedAt_ = platform::Time::time();
    picked = false;
    // Gravity is on only during a jump, so this brings an airborne rider back to the lane. It also
    // clears hit, which is why hit is set at the very end of this method.
    if (rb2d->GetGravityScale() > 0) disablePhysics();
    psgRnd.clear();
    animPrefix.clear();
    turbo = false;
    playAnimation("Hit");
    ShowLifeLost();
    speed = 0;

    // A passenger aboard is lost; so is a turbo under way, but not a boost still held.
    ShowSprite(*psg_icon, false);
    ShowSprite(*psgSector, false);
    // Hiding the ring forfeits the reward, because showBoostDisplay does nothing once boostSector
    // is hidden. Without a ring the icon stays, and with it the held boost.
    if (Showing(*boostSector)) {
        ShowSprite(*boostSector, false);
        ShowSprite(*boost_icon, false);
    }

    // Running into the traffic police ends the run.
    if (Contains(other.name, "lastma")) {
        vehicle.speed = 0;
        ended = true;
    }

    livesLost += 1;
    int frame = livesLost;
    if (livesLost == kLives) {
        ended = true;
        frame = kLives;
    } else if (ended) {
        // The police cost all remaining lives: with 2 lost before, the count goes to 3 and is then
        // raised to 5, so doEnd records no stars.
        livesLost = kLives;
        frame = kLives;
    } else {
        // The rider moves again after 1 second but stays immune for 2, which leaves a second of
        // riding to get clear of the traffic.
        StartCoroutine(RestartCoroutine(kCrashRestartSeconds));
        StartCoroutine(HitCoroutine(kCrashImmuneSeconds));
    }
    livesAnim->Play(frame);

    playerSnd->Stop();
    playerSnd->PlayOneShot(crash, kCrashVolume);
    hit = true;
}

bool PlayerController::CrashedInto(const VehicleController& vehicle) const {
    // Exact comparison of the times works because both sides of a contact ask within one step,
    // while the clock reads the same. The initial null and -1 match no vehicle.
    return crashedInto_ == &vehicle && crashedAt_ == platform::Time::time();
}

// Costs a life and the passenger but leaves speed and turbo alone, so the rider rolls on and no
// restart is scheduled. The immunity is short, half a second.
void PlayerController::Sewer() {
    livesLost += 1;
    livesAnim->Play(livesLost);
    picked = false;
    hit = true;
    psgRnd.clear();
    animPrefix.clear();
    ShowSprite(*psg_icon, false);
    ShowSprite(*psgSector, false);
    playAnimation("Hit");
    ShowLifeLost();
    StartCoroutine(HitCoroutine(kSewerImmuneSeconds));
    if (livesLost == kLives) ended = true;
}

void PlayerController::ShowLifeLost() {
    ShowSprite(*lifelost, true);
    lostAnim->OnComplete = [this] { heartBreak(); };
    lostAnim->Play(true);
    if (auto* sound = lifelost->GetComponent<platform::AudioSource>()) sound->Play();
}

void PlayerController::heartBreak() {
    FadeOut(*lifelost);
}

void PlayerController::wave(platform::Object& display, OtherVectorAnim*) {
    FadeOut(display);
}

void PlayerController::FadeOut(platform::Object& popup) {
    platform::SpriteRenderer* r = &SpriteOf(popup);
    // The colour is saved before the fade because the tween takes its alpha to 0. Putting it back
    // once the sprite is hidden lets the next ShowSprite show the pop-up at full strength.
    const platform::Color c = r->color;
    platform::Tween::Alpha(popup, 0, kPopupFadeSeconds).SetOnComplete([r, c] {
        r->color = c;
        r->SetEnabled(false);
    });
}

platform::Routine PlayerController::HitCoroutine(float time) {
    co_await platform::WaitForSeconds{time};
    // A run that ended meanwhile (the rival at the line, the finish) stays immune for good.
    if (!ended) hit = false;
}

platform::Routine PlayerController::RestartCoroutine(float time) {
    co_await platform::WaitForSeconds{time};
    // A run that ended while the rider was down is not ridden on after its end.
    if (ended) co_return;
    changeSpeed(static_cast<float>(playerSpeed), kStartRampUpSeconds);
    playerSnd->Play();
    playAnimation("Start");
}

void PlayerController::pickup(const std::string& pointsColor, platform::Object& psgUp,
                              OtherVectorAnim& upAnim) {
    // Prefix and variant must be set before playAnimation, which builds the trigger from them.
    // Both stay until the fare is paid or a crash or sewer clears them.
    animPrefix = "Psg";
    psgRnd = std::to_string(platform::Random::Range(0, 2));
    playAnimation("Join");
    ShowSprite(*psg_icon, true);
    ShowSprite(*psgSector, true);
    ShowSprite(psgUp, true);
    psgSectorAnim->OnComplete = [this, pointsColor] { showPsgDisplay(pointsColor); };
    // The callback runs after this method has returned and keeps plain pointers, so the pop-up and
    // its animation must outlive the animation. pointsColor is copied for the same reason.
    platform::Object* up = &psgUp;
    OtherVectorAnim* upAnimation = &upAnim;
    upAnim.OnComplete = [this, up, upAnimation] { wave(*up, upAnimation); };
    upAnim.Play(true);
    psgSectorAnim->Play(true);
    picked = true;
}

void PlayerController::boostPickup() {
    ShowSprite(*boost_icon, true);
}

void PlayerController::showPsgDisplay(const std::string& pointsColor) {
    // A crash or sewer hides psgSector, so a ring that finishes afterwards pays nothing. Prefix
    // and variant are cleared first, which makes the next trigger the rider's solo "Move".
    if (Showing(*psgSector) && !ended) {
        picked = false;
        animPrefix.clear();
        psgRnd.clear();
        playAnimation("Move");
        Reward(kFare);
        PointsAnimate::showPoints(static_cast<float>(kFare), object(), pointsColor);
        playerSnd->PlayOneShot(ching, 1);
    }
    ShowSprite(*psgSector, false);
    ShowSprite(*psg_icon, false);
}

void PlayerController::showBoostDisplay(const std::string& pointsColor) {
    if (!Showing(*boostSector) || ended) return;
    changeSpeed(static_cast<float>(playerSpeed), kStartRampUpSeconds);
    Reward(kTurboReward);
    PointsAnimate::showPoints(static_cast<float>(kTurboReward), object(), pointsColor);
    ShowSprite(*boostSector, false);
    ShowSprite(*boost_icon, false);
    playerSnd->PlayOneShot(ching, 1);
    // Must come before playAnimation, which would otherwise replace "Turbo End" with "Turbo".
    turbo = false;
    playAnimation("Turbo End");
}

void PlayerController::Reward(int naira) {
    // Adds to the stored score: a fare of 300 followed by a turbo reward of 500 shows "N800".
    const int s = Read(keys::score, 0) + naira;
    gamePoints->text = "N" + std::to_string(s);
    Write(keys::score, s);
}

// updateScores calls this with at most 4 lives lost, so a finished run gets at least one star
// there; doEnd writes the 0 for a lost run itself.
int PlayerController::StarsFor(int lost) {
    if (lost <= 0) return 3;
    if (lost <= 2) return 2;
    if (lost <= 4) return 1;
    return 0;
}

void PlayerController::doEnd() {
    // A run that ends in the air comes down in its lane, level, rather than drifting up and out
    // of the view with its gravity gone.
    if (jumping) {
        // This subscribes the gestures again and clears hit, so it has to run before the lines
        // below that unsubscribe and set hit for good.
        disablePhysics();
        transform().SetRotation(0);
        rb2d->SetVelocity({rb2d->velocity().x, 0});
    }
    // Stops the jump's tilt too, whose completion would clear hit and make the collider solid. The
    // slow-down must start after this line or it would be cancelled with the rest.
    platform::Tween::CancelAll();
    changeSpeed(0, kEndSlowDownSeconds);
    StartCoroutine(EndAnim(kEndAnimSeconds));
    ended = true;
    rb2d->SetGravityScale(0);
    started = false;
    hit = true;
    if (bikeSnd) bikeSnd->Stop();
    UnsubscribeGestures();
    playerCollider->SetEnabled(false);
    if (auto* music = platform::Camera::main()->object().GetComponent<platform::AudioSource>()) music->Stop();
    Write(keys::livesLost, livesLost);
    if (livesLost > kLives - 1)
        Write(keys::stars, 0);
    else
        updateScores();
    // Waits 2 seconds, long enough for the 1 second slow-down and the "End" animation that starts
    // after 1 second.
    StartCoroutine(showEndScene());
}

void PlayerController::updateScores() {
    const int minScore = road_->minScore;
    int score = Read(keys::score, 0);
    GameData record = GameData::Load();

    const int stars = StarsFor(livesLost);
    Write(keys::stars, stars);
    // Below the minimum the stars are still written for this run, but there is no bonus, no
    // unlocking and no change to the saved progress. The test uses the score before the bonus.
    if (score < minScore) return;

    score += road_->completionBonus;
    Write(keys::score, score);

    // A level of 0 would wrap round to a huge index, which the bounds check below turns away along
    // with levels past the end.
    const size_t index = static_cast<size_t>(level - 1);
    if (index >= record.levels.size()) {
        platform::Log::Error("level end: the saved progress has no entry for level " + std::to_string(level));
        return;
    }
    LevelInfo& entry = record.levels[index];
    entry.difficulty = difficulty;
    // Finishing level 3 (index 2) unlocks index 3, which is level 4; the last level has nothing to
    // unlock.
    if (index + 1 < record.levels.size()) record.levels[index + 1].locked = false;
    // Stars belong to the best score and change only with it. A run of 1000 with 3 stars leaves a
    // record of 1200 with 2 stars as it was.
    if (entry.score < score) {
        entry.score = score;
        entry.stars = stars;
    }

    std::int64_t total = 0;
    // Levels last completed on difficulty 1 are left out: 1000, 800 on difficulty 1 and 500 report
    // 1500.
    for (const LevelInfo& info : record.levels)
        if (info.difficulty != 1) total += info.score;
    if (total > 0) ReportScore(total, leaderboardId);

    record.Store();
}

void PlayerController::ReportScore(std::int64_t score, const std::string& leaderboardID) {
    // Holds copies of the score and board name and no pointer to the rider, so the answer may
    // arrive after the scene has changed.
    auto report = [score, leaderboardID] {
        platform::GamesService::ReportScore(score, leaderboardID, [](bool success) {
            platform::Log::Info(success ? "Reported score successfully" : "Failed to report score");
        });
    };
    if (Read(keys::loginSuccess, 0) == 1) {
        platform::Log::Info("Reporting score " + std::to_string(score) + " on leaderboard " + leaderboardID);
        report();
        return;
    }
    if (platform::Application::isAndroid()) platform::GamesService::Activate();
    // Without a remembered login the report waits for the sign-in to succeed. The result is
    // stored, so a later run can report directly or has to sign in again.
    platform::GamesService::Authenticate([report](bool success) {
        if (success) {
            platform::Log::Info("Authentication successful");
            Write(keys::loginSuccess, 1);
            report();
        } else {
            Write(keys::loginSuccess, 0);
            platform::Log::Info("Authentication failed");
        }
    });
}

platform::Routine PlayerController::EndAnim(float time) {
    co_await platform::WaitForSeconds{time};
    anim->SetTrigger("End", "");
}

platform::Routine PlayerController::showEndScene() {
    co_await platform::WaitForSeconds{kEndSceneSeconds};
    platform::SceneManager::LoadScene("LevelEndScene");
}

void PlayerController::Jump() {
    // Immunity covers the half second of tilting, while the rider is still a trigger and passes
    // through the ramp and whatever is near it.
    hit = true;
    jumping = true;
    if (platform::Tween::IsTweening(object())) {
        // Finish the lane change now: no sliding into the new lane while airborne.
        platform::Tween::Cancel(tweenId);
        PlaceInLane();
    }
    // No lane change or turbo in the air; disablePhysics subscribes again on landing.
    UnsubscribeGestures();
    playAnimation("Jump");
    // Gravity grows with the launch speed, a scale of 6 at speed 30 and 9 at 45, so the time in
    // the air stays about the same while a faster jump goes higher and further.
    rb2d->SetGravityScale(road_->ridesOnTurbo ? kLevel8JumpGravity : speed / kSpeedPerJumpGravity);
    groundCollider->SetEnabled(true);
    platform::Tween::RotateZ(object(), kJumpTiltDegrees, kJumpTiltSeconds).SetOnComplete([this] {
        // From here the rider is solid and can land on the ground collider, which a trigger would
        // fall through.
        playerCollider->SetTrigger(false);
        hit = false;
    });
    platform::Tween::RotateZ(object(), 0, kJumpLevelOutSeconds).SetDelay(kJumpTiltSeconds);
    platform::Vec2 v = rb2d->velocity();
    // Vertical speed was zero while riding, so the rider leaves at 45 degrees: at speed 30 it
    // moves 30 along and 30 up.
    rb2d->SetVelocity({v.x, v.y + speed});
}

void PlayerController::OnCollisionEnter2D(platform::Collision2D& collision) {
    if (jumping && collision.gameObject().name == "ground") {
        // The first touch is the landing and the second follows the bounce, when the jump ends.
        // The count is reset in disablePhysics.
        groundCount += 1;
        if (groundCount >= 1) playAnimation("Move");
    }
    if (groundCount >= 2) disablePhysics();
}

// Returns from jumping to riding and undoes what Jump set up, snapping the rider to its lane's
// height. It clears hit, so a caller that wants immunity must set it afterwards.
void PlayerController::disablePhysics() {
    rb2d->SetGravityScale(0);
    hit = false;
    jumping = false;
    groundCollider->SetEnabled(false);
    SubscribeGestures();
    playerCollider->SetTrigger(true);
    PlaceInLane();
    groundCount = 0;
}

void PlayerController::OnDisable() {
    // The gesture handlers hold this pointer, and so do the jump's tweens, which belong to the
    // object and go with it. Speed tweens are covered by guard_ instead.
    UnsubscribeGestures();
    platform::Tween::Cancel(object());
}

void PlayerController::Describe(platform::FieldWriter& w) const {
    ZARVO_DESCRIBE_FIELDS(w, speed, turbo, jumping, picked, animPrefix, psgRnd, ended, groundCount,
                          leaderboardId, ground, groundCollider, canvas, worldBounds, screenBounds, dravik,
                          worldLength, tweenId, rb2d, playerCollider, playerSpeed, turboSpeed, dravikSpeed,
                          level8Speed, diff, hit, level, lanesPos, lanesScale, depth, laneIndex, boost_icon,
                          psg_icon, lifelost, lostAnim, bikeSnd, playerSnd, crash, turboSnd, ching, livesLost,
                          anim, lives, gamePoints, livesAnim, psgSector, boost_up, boostAnim, psgSectorAnim,
                          boostSector, boostSectorAnim, started, difficulty);
}

void PlayerController::SetSortingOrder(int order) {
    if (auto* r = object().GetComponent<platform::SpriteRenderer>()) r->sortingOrder = order;
}

void PlayerController::PlaceInLane() {
    transform().SetPosition({transform().position().x, lanesPos[laneIndex], 0});
    SetSortingOrder(depth[laneIndex]);
}

}  // namespace zarvo
