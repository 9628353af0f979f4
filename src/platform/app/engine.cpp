#include "platform/app/engine.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/motion_smoothing.h"
#include "platform/gfx/null_renderer.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture2d.h"
#include "platform/gfx/window.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/resources/atlas_textures.h"
#include "platform/resources/resources.h"
#include "platform/services/application.h"
#include "platform/services/services.h"
#include "platform/store/settings.h"
#include "platform/tween/tween.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {

constexpr const char* kSettingsFile = "settings.db";
constexpr float kDesktopDpiScale = 1;
constexpr int kFallbackFrameRate = 60;  // frames per second, for a frame rate given as 0
// The finger source of the runner's clicks, apart from the mouse and real touch devices.
constexpr std::int64_t kScriptedFingerSource = -2;

std::atomic<bool> signalledQuit{false};

// Input asked for between frames, handled in the next frame's event step.
struct QueuedInput {
    enum class Kind { Click, Key, Swipe, Tap, Focus };
    Kind kind;
    Vec2 point;  // click: screen pixel; swipe: scaled delta
    int tapCount = 0;
    std::string key;
    bool focused = true;
};

}  // namespace

struct Engine::Impl {
    std::unique_ptr<Renderer> renderer;
    std::vector<QueuedInput> queued;
    // Mirrors the clock's fixed-step accumulator, for drawing between steps.
    float stepAccumulator = 0;
    bool videoOpen = false;
    // The window lost focus or the app went to the background.
    bool suspended = false;
    int sceneLoadedHook = -1;
    bool gamepadsOpen = false;
    bool firstFrameDrawn = false;
    std::thread soundLibraries;  // loading what the sound device opens through
};

Engine::Engine() : impl_(std::make_unique<Impl>()) {}

Engine::~Engine() {
    Shutdown();
}

void Engine::InterruptFromSignal() {
    signalledQuit = true;
}

bool Engine::quitRequested() const {
    return quit_ || signalledQuit || Application::quitRequested();
}

float Engine::frameSeconds() const {
    return 1.0f / static_cast<float>(options_.frameRate > 0 ? options_.frameRate : kFallbackFrameRate);
}

bool Engine::Init(const EngineOptions& options) {
    Shutdown();
    *impl_ = Impl{};
    options_ = options;
    quit_ = false;
    Application::CancelQuit();
    Time::Reset();
    Time::SetTargetFrameRate(options.frameRate);
    Random::Seed(options.seed);
    Screen::Configure(options.screenWidth, options.screenHeight, kDesktopDpiScale);
    // A new run starts with the player's attention, whatever an earlier engine saw last.
    Input::RaiseFocusChanged(true);
    if (!options.assetsDir.empty()) Resources::SetAssetDir(options.assetsDir);
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        Log::OpenFile((std::filesystem::path(options.dataDir) / (options.logName + ".log")).string());
        // The store opens while the first scene is built and the window and GL come up.
        Settings::BeginOpen((std::filesystem::path(options.dataDir) / kSettingsFile).string());
    }
    // From here on Shutdown has something to close, even if the renderer fails.
    initialised_ = true;

    const DisplayKind display = options.renderer == RendererKind::GlWindow     ? DisplayKind::Window
                                : options.renderer == RendererKind::GlHeadless ? DisplayKind::Offscreen
                                                                               : DisplayKind::None;
    // What a scene load sets off, ready before the first scene is built.
    AtlasTextures::Install();
    Ui::InstallInputHooks();
    Services::Init(options.dataDir, options.services);
    // A new scene starts with nothing to blend from and no press in progress.
    impl_->sceneLoadedHook = Lifecycle::OnSceneLoaded([](Scene&) {
        MotionSmoothing::Reset();
        InputSystem::CancelFingers();
        Ui::CancelPresses();
    });
    if (!options.firstScene.empty()) {
        // Built before the window and GL come up, so that its atlas pages are read meanwhile.
        if (display != DisplayKind::None) AtlasTextures::AwaitRenderer();
        SceneManager::LoadScene(options.firstScene);
        SceneManager::ApplyPendingLoad();
    }

    WindowOptions window;
    window.title = options.title;
    window.screenWidth = options.screenWidth;
    window.screenHeight = options.screenHeight;
    window.windowWidth = options.windowWidth;
    window.windowHeight = options.windowHeight;
    window.vsync = options.vsync;
    if (display == DisplayKind::None && !options.collectDrawList)
        impl_->renderer = std::make_unique<NullRenderer>(false);
    else
        impl_->renderer = CreateRenderer(display, window);
    if (!impl_->renderer) {
        AtlasTextures::Instance().DropReadAhead();
        Log::Error("engine: the renderer could not start");
        return false;
    }
    // The sound device's libraries load aside while the first scene's pages are uploaded here.
    if (options.sound) {
        try {
            impl_->soundLibraries = std::thread(Audio::LoadDeviceLibraries);
        } catch (const std::system_error&) {
            // No worker can start: Audio::Init loads them itself.
        }
    }
    AtlasTextures::Attach(*impl_->renderer);
    impl_->videoOpen = display != DisplayKind::None;
    // Gamepads are input only where a player sits at a window.
    if (display == DisplayKind::Window && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        impl_->gamepadsOpen = true;
    Ui::AttachRenderer(*impl_->renderer);
    Texture2D::SetScreenSource(impl_->renderer.get());
    if (impl_->soundLibraries.joinable()) impl_->soundLibraries.join();
    Audio::Init(!options.sound);
    return true;
}

void Engine::Click(Vec2 screenPixel) {
    impl_->queued.push_back({QueuedInput::Kind::Click, screenPixel});
}
bool Engine::PressKey(const std::string& name) {
    if (!InputSystem::IsKeyName(name)) return false;
    impl_->queued.push_back({QueuedInput::Kind::Key, {}, 0, name});
    return true;
}
void Engine::Swipe(Vec2 scaledDelta) {
    impl_->queued.push_back({QueuedInput::Kind::Swipe, scaledDelta});
}
void Engine::Swipe(SwipeDirection direction) {
    Swipe(Gestures::MadeSwipeDelta(direction));
}
void Engine::Tap(int tapCount) {
    impl_->queued.push_back({QueuedInput::Kind::Tap, {}, tapCount});
}
void Engine::SetFocus(bool focused) {
    impl_->queued.push_back({QueuedInput::Kind::Focus, {}, 0, {}, focused});
}

void Engine::Frame(float realSeconds) {
    using Clock = std::chrono::steady_clock;
    const bool timed = options_.timeFrames;
    const auto now = [timed] { return timed ? Clock::now() : Clock::time_point{}; };
    const auto start = now();
    Time::BeginFrame(realSeconds);
    HandleEvents();
    // Share-sheet and games-service answers arrive here, never inside the call that asked.
    Services::Update();
    Settings::Update();
    Lifecycle::RunStarts();

    // Smoothing between steps matters only where pixels are drawn.
    const bool smooth = impl_->renderer->drawsPixels();
    impl_->stepAccumulator += Time::deltaTime();
    bool firstStep = true;
    while (Lifecycle::TakeFixedStep()) {
        if (smooth && firstStep) MotionSmoothing::BeginSteps(SceneManager::ActiveScene());
        firstStep = false;
        impl_->stepAccumulator -= Time::fixedDeltaTime;
        Lifecycle::RunFixedUpdates();
        PhysicsWorld::Step(Time::fixedDeltaTime);
        PhysicsWorld::DispatchContacts();
        if (smooth) MotionSmoothing::RecordStep(SceneManager::ActiveScene());
    }
    if (impl_->stepAccumulator < 0) impl_->stepAccumulator = 0;

    Lifecycle::RunUpdates();
    Lifecycle::RunTimers(Time::deltaTime());
    Tween::Advance(Time::deltaTime(), Time::unscaledDeltaTime());
    Audio::Update(Time::unscaledDeltaTime());

    // The canvas pass lays the canvases out before drawing them: once a frame.
    if (smooth) MotionSmoothing::SetBlend(impl_->stepAccumulator / Time::fixedDeltaTime);
    const auto logicDone = now();
    // The first scene's pages that its first frame did not draw come in once that frame is shown.
    if (impl_->firstFrameDrawn) AtlasTextures::FinishReadAhead(*impl_->renderer);
    impl_->renderer->Render(SceneManager::ActiveScene());
    Lifecycle::RunEndOfFrame();
    const auto drawn = now();
    impl_->renderer->Present();
    impl_->firstFrameDrawn = true;
    const auto presented = now();
    Lifecycle::FinishFrame();
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    frameTimes_ = {ms(start, logicDone), ms(logicDone, drawn), ms(drawn, presented), ms(presented, now())};
}

void Engine::HandleEvents() {
    // Gesture and press handlers may destroy what they like.
    Lifecycle::DispatchScope scope;
    if (impl_->videoOpen) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    Suspend(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    Suspend(false);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                        e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        Suspend(true);
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                             e.window.event == SDL_WINDOWEVENT_RESTORED)
                        Suspend(false);
                    break;
                default:
                    break;
            }
            Window* window = impl_->renderer->window();
            if (window && window->HandleEvent(e)) continue;
            InputSystem::HandleEvent(e, window);
        }
    }
    std::vector<QueuedInput> queued;
    queued.swap(impl_->queued);
    for (const QueuedInput& input : queued) {
        switch (input.kind) {
            case QueuedInput::Kind::Swipe:
                Gestures::Swipe(input.point);
                break;
            case QueuedInput::Kind::Tap:
                Gestures::Tap(input.tapCount);
                break;
            case QueuedInput::Kind::Focus:
                Suspend(!input.focused);
                break;
            case QueuedInput::Kind::Click: {
                const float now = Time::unscaledTime();
                InputSystem::FingerDown(kScriptedFingerSource, input.point, now);
                InputSystem::FingerUp(kScriptedFingerSource, input.point, now);
                break;
            }
            case QueuedInput::Kind::Key:
                InputSystem::PressKey(input.key);
                break;
        }
    }
}

void Engine::Suspend(bool away) {
    if (away == impl_->suspended) return;
    impl_->suspended = away;
    // A player who leaves the game may never come back: keep what was written.
    Audio::SetFocusPause(away);
    if (away) InputSystem::CancelFingers();
    if (away) Settings::Save();
    // Last, so that a game that pauses on the way out finds the sound and the store settled.
    Input::RaiseFocusChanged(!away);
}

Renderer& Engine::renderer() {
    return *impl_->renderer;
}

bool Engine::Screenshot(const std::string& path) {
    if (!impl_->renderer || !impl_->renderer->drawsPixels()) {
        Log::Error("screenshot: nothing is drawn in this run");
        return false;
    }
    Image image;
    if (!impl_->renderer->Capture(0, 0, Screen::width(), Screen::height(), image)) return false;
    return SavePng(image, path);
}

void Engine::Shutdown() {
    if (!initialised_) return;
    initialised_ = false;
    Settings::Save();
    if (impl_->sceneLoadedHook >= 0) Lifecycle::RemoveHook(impl_->sceneLoadedHook);
    impl_->sceneLoadedHook = -1;
    Audio::Shutdown();
    Services::Shutdown();
    if (impl_->renderer) Ui::DetachRenderer();
    Texture2D::SetScreenSource(nullptr);
    TextCache::Shutdown();
    // A run ended before its second frame leaves the first scene's other pages with the
    // workers: they stop here, while the atlas and the picture reader they use are still up.
    AtlasTextures::Instance().DropReadAhead();
    impl_->renderer.reset();
    Settings::Close();
    if (impl_->gamepadsOpen) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    impl_->gamepadsOpen = false;
    impl_->videoOpen = false;
}

}  // namespace platform
