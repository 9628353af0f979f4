/*
 * Builds a small scene whose objects record what the engine does to them, so that a run can be
 * checked by reading values. EngineTestMover counts frames and fixed steps and leaves timed marks
 * in its fields, the settings store and the log. EngineTestInput subscribes to gestures and input
 * events while enabled and counts what arrives, including clicks from a button elsewhere in the
 * scene. RegisterEngineTestScene only registers the builder, which creates the objects and wires
 * the button to the counter.
 */
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/store/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "scenes/register_scenes.h"

namespace zarvo {

namespace {

// Moves its object right at a steady speed and leaves marks in the store and the log at known
// moments, so a scripted run has values to check.
class EngineTestMover : public platform::Cloneable<EngineTestMover, platform::Behaviour> {
public:
    float speed = 2;         // world units per second
    float markDelay = 0.5f;  // seconds of scaled time
    int fixedSteps = 0;
    int updates = 0;
    // Stays at -1 until Start draws a number, so an object that has not started can be told apart.
    int roll = -1;
    bool marked = false;
    bool routineDone = false;
    bool autoplay = false;
    std::string note = "idle";

    void Start() override {
        autoplay = Switches().autoplay;
        // The count is read back from the settings and raised by one, so it adds up over starts
        // that share the same store.
        platform::Settings::SetInt("testStarts", platform::Settings::GetInt("testStarts") + 1);
        roll = platform::Random::Range(0, 1000);
        // With the default delay, Settle finishes at about 0.25 seconds and Mark follows at about
        // 0.5, so routineDone turns true before marked.
        Invoke(&EngineTestMover::Mark, markDelay);
        StartCoroutine(Settle());
    }
    void Update() override {
        platform::Vec3 p = transform().localPosition();
        // Scaling by the frame time makes the distance independent of the frame rate: at speed 2,
        // a 0.1 second frame moves the object 0.2 units.
        p.x += speed * platform::Time::deltaTime();
        transform().SetLocalPosition(p);
        ++updates;
    }
    void FixedUpdate() override { ++fixedSteps; }

    void Mark() {
        marked = true;
        note = "marked";
        platform::Settings::SetString("testMark", "done");
        platform::Log::Info("mover marked");
    }

    // The fields are handed over by name, so a new one has to be added here as well to be
    // included.
    ZARVO_DESCRIBE(EngineTestMover, speed, markDelay, fixedSteps, updates, roll, marked, routineDone,
                   autoplay, note)

private:
    platform::Routine Settle() {
        co_await platform::WaitForSeconds{0.25f};
        routineDone = true;
    }
};

// Counts what reaches the scene through gestures, the button and presses on its collider.
class EngineTestInput : public platform::Cloneable<EngineTestInput, platform::Behaviour> {
public:
    int swipes = 0;
    platform::Vec2 lastSwipe;
    bool lastSwipeActive = false;
    int taps = 0;
    int lastTapCount = 0;
    int buttonClicks = 0;
    int presses = 0;
    int pressReleases = 0;
    int pauses = 0;
    int backs = 0;
    std::string focusChanges;  // "out", "in" in the order heard, space-separated

    // The handlers capture this and are registered under it as the key. OnDisable removes the same
    // five by that key, so a subscription added here needs its removal there, or it could still be
    // called after this component is gone.
    void OnEnable() override {
        platform::Input::OnPausePressed(this, [this] { ++pauses; });
        platform::Input::OnBackPressed(this, [this] { ++backs; });
        platform::Input::OnFocusChanged(this, [this](bool focused) {
            // The separator is skipped for the first entry: losing focus and then regaining it
            // gives "out in", with no leading space.
            focusChanges += (focusChanges.empty() ? "" : " ") + std::string(focused ? "in" : "out");
        });
        platform::Gestures::OnSwipe(this, [this](const platform::Finger& f) {
            ++swipes;
            // Only the latest swipe's details are kept, while swipes counts them all.
            lastSwipe = f.swipeScaledDelta;
            lastSwipeActive = f.isActive;
        });
        platform::Gestures::OnTap(this, [this](const platform::Finger& f) {
            ++taps;
            lastTapCount = f.tapCount;
        });
    }
    void OnDisable() override {
        platform::Gestures::RemoveSwipe(this);
        platform::Gestures::RemoveTap(this);
        platform::Input::RemovePausePressed(this);
        platform::Input::RemoveBackPressed(this);
        platform::Input::RemoveFocusChanged(this);
    }
    void OnMouseDown() override { ++presses; }
    void OnMouseUpAsButton() override { ++pressReleases; }

    ZARVO_DESCRIBE(EngineTestInput, swipes, lastSwipe, lastSwipeActive, taps, lastTapCount, buttonClicks,
                   presses, pressReleases, pauses, backs, focusChanges)
};

void BuildEngineTestScene(platform::Scene& scene) {
    platform::Object& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<platform::Camera>();

    platform::Object& mover = scene.CreateObject("mover");
    mover.transform().SetPosition({-3, 1, 0});
    auto& sprite = mover.AddComponent<platform::SpriteRenderer>();
    sprite.sortingOrder = 4;
    sprite.color = {1, 0.5f, 0.25f, 1};
    mover.AddComponent<EngineTestMover>();
    // As a child of the mover, this object is carried along without code of its own. Its offset of
    // 0.5 puts it at x = -2.5 while the mover stands at -3.
    platform::Object& rider = scene.CreateObject("rider", &mover);
    rider.transform().SetLocalPosition({0.5f, 0, 0});
    rider.transform().SetLocalScale({2, 2, 1});

    platform::Object& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);

    platform::Object& pad = scene.CreateObject("pad");
    pad.transform().SetPosition({3, -2, 0});
    pad.AddComponent<platform::BoxCollider2D>().size = {2, 2};
    // This reference is used again below, where the button's listener counts into the component.
    auto& input = pad.AddComponent<EngineTestInput>();

    platform::Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::Object& caption = scene.CreateObject("caption", &canvas);
    auto& captionRect = caption.AddComponent<platform::RectTransform>();
    captionRect.anchoredPosition = {0, 400};
    captionRect.sizeDelta = {800, 80};
    caption.AddComponent<platform::Label>().text = "Engine test";

    platform::Object& button = scene.CreateObject("go", &canvas);
    auto& buttonRect = button.AddComponent<platform::RectTransform>();
    buttonRect.anchoredPosition = {-600, -300};
    buttonRect.sizeDelta = {200, 100};
    // The listener holds a reference to the pad's component, so that component has to live as long
    // as the button can be clicked.
    button.AddComponent<platform::Button>().AddListener([&input] { ++input.buttonClicks; });
}

}  // namespace

void RegisterEngineTestScene() {
    platform::SceneManager::Register("EngineTestScene", BuildEngineTestScene);
}

}  // namespace zarvo
