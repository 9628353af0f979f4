/*
 * Walks the platform's global modules and returns each to a known starting state, so that tests
 * sharing one process do not see what an earlier one left. Nothing is kept here; the state lives
 * in the modules. The scene goes first, and the log's recent lines are drained last.
 */
#include "support/engine_reset.h"

#include "platform/audio/audio.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/motion_smoothing.h"
#include "platform/input/gestures.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/resources/resources.h"
#include "platform/services/games_service.h"
#include "platform/services/services.h"
#include "platform/services/share_sheet.h"
#include "platform/store/settings.h"
#include "platform/tween/tween.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui.h"

namespace testsupport {

void ResetEngine() {
    using namespace platform;
    // Set before the teardown below, so that lines logged on the way are not echoed.
    Log::SetEcho(false);
    // The scene first: its objects leave physics, sound and input as they go.
    SceneManager::Reset();
    Tween::CancelAll();
    PhysicsWorld::Reset();
    Time::Reset();
    Random::Seed(1);
    Screen::Configure(kScreenWidth, kScreenHeight, 1);
    MotionSmoothing::Reset();
    Ui::CancelPresses();
    // The fonts labels opened are closed, as the engine closes them at quit.
    TextCache::Shutdown();
    InputSystem::Reset();
    Gestures::Reset();
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1);
    Audio::SetFocusPause(false);
    Audio::Shutdown();
    Audio::TakePlayed();
    AudioClips::Clear();
    Resources::ClearCache();
    // A test may have pointed this at a folder of its own.
    Resources::SetAssetDir(ZARVO_ASSET_DIR);
    Settings::Close();
    Settings::DeleteAll();
    Services::Shutdown();
    GamesService::Reset();
    Services::Init("");
    ShareSheet::SetPicturesFolder("");
    // The returned lines are dropped; coming last, this also takes what the steps above logged.
    Log::TakeRecent();
}

}  // namespace testsupport
