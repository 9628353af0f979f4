#pragma once

#include <vector>

#include "anim/progress_vector_anim.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/gfx/camera.h"
#include "platform/ui/button.h"

namespace platform {
class Object;
struct Finger;
}  // namespace platform

namespace zarvo {

struct GameData;

/// The level-select screen: lays the eight level cards out on a strip of two pages from the
/// saved record, fades them in, and pages with the buttons or a sideways swipe.
class LevelSelect : public platform::Cloneable<LevelSelect, platform::Behaviour> {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kPageSeconds = 0.3f;
    static constexpr float kDisabledAlpha = 0.8f;  // of the fade's value, on a locked card's overlay
    static constexpr float kCrumbsDrop = 0.92f;    // of the view's half height, below the centre
    static constexpr float kHeaderInset = 60;      // screen pixels from the left and top edges
    static constexpr float kCardsDrop = 120;       // screen pixels from the header to the first row
    static constexpr float kCardGap = 20;          // screen pixels between cards
    static constexpr int kRows = 2;

    /// World position of the screen's top-right corner, taken at the start.
    platform::Vec2 bounds;
    platform::Object* header = nullptr;
    platform::Object* levelHolder = nullptr;
    /// Screen pixels; only x (the left inset) is used.
    platform::Screen::Rect safeArea{0, 0, 0, 0};
    platform::Button* nextButton = nullptr;
    platform::Button* prevButton = nullptr;
    ProgressVectorAnim* crumbsAnim = nullptr;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Pages by a swipe whose finger is still down: to the left shows the later columns.
    void HandleSwipe(const platform::Finger& finger);
    /// A length in screen pixels as world units (from the main camera, at each call).
    float wX(float val) const;

    void NextPage();
    void PreviousPage();
    /// Which page the strip shows or moves to: 0 or 1.
    int page() const { return page_; }

    ZARVO_DESCRIBE(LevelSelect, bounds, header, levelHolder, safeArea, nextButton, prevButton, crumbsAnim)

private:
    void MakeCard(int i, const GameData& data);
    float PageWidth() const;
    void ShowButton(platform::Button* button, bool shown);

    float cardHeight_ = 0;
    int page_ = 0;
};

}  // namespace zarvo
