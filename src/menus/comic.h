#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace platform {
class AudioClip;
class Template;
}  // namespace platform

namespace zarvo {

/// The story before a level: its strips fade in one after another, each over the ones before,
/// and a press on the screen starts the level.
class Comic : public platform::Cloneable<Comic, platform::Behaviour> {
public:
    static constexpr float kStripSeconds = 4.0f;  // between strips
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr int kMusicLevel = 2;  // the level whose comic brings its own music

    int level = 1;
    /// Strips shown so far.
    int count = 0;
    platform::AudioClip* tamvel = nullptr;
    /// World position of the screen's top-right corner.
    platform::Vec2 bounds;
    std::vector<platform::Template*> strips;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    /// Shows one more strip, or ends the timer when every strip is out.
    void ShowNextStrip();
    /// Leaves for the level.
    void OnMouseDown() override;
    void StartLevel();

    ZARVO_DESCRIBE(Comic, level, count, tamvel, bounds, strips)
};

}  // namespace zarvo
