#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"

namespace platform {
class RectTransform;
}

namespace zarvo {

/// The difficulty dropdown and its notice, shown once, the first time the easier setting is
/// chosen from the open list.
class Difficulty : public platform::Cloneable<Difficulty, platform::Behaviour> {
public:
    static constexpr float kSlideSeconds = 0.5f;
    /// The dropdown's option that makes the run easier.
    static constexpr int kEasier = 1;

    platform::RectTransform* popup = nullptr;
    int difficulty = 1;

    void Start() override;
    void OnDestroy() override;
    /// The dropdown's choice changed to val.
    void HandleInputData(int val);
    /// Slides the notice into view.
    void ShowPopup();
    /// Slides the notice up out of view for good.
    void ClosePopup();

    ZARVO_DESCRIBE(Difficulty, popup, difficulty)
};

}  // namespace zarvo
