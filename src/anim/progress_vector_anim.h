#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"

namespace zarvo {

/// A gauge: loads an image set and shows the image whose index it is given (lives lost,
/// level progress, stars, page marks).
class ProgressVectorAnim : public platform::Cloneable<ProgressVectorAnim, platform::Behaviour> {
public:
    float FPS = 12;
    std::string animName;
    int firstFrame = 0;
    int lastFrame = 0;
    std::array<int, 2> Move{0, 0};
    bool loop = true;
    float speed = 1;
    /// Show index 0 as soon as the object is created.
    bool awake = true;
    std::string spritePath;
    std::vector<const platform::Sprite*> frames;
    std::vector<const platform::Sprite*> totalFrames;
    platform::SpriteRenderer* outputRenderer = nullptr;

    /// Loads the images and, if awake, shows index 0.
    void Awake() override;
    /// Enables the renderer and shows the image at index frame (0 is image firstFrame). An index
    /// outside the set, or a set of fewer than two images, changes nothing else.
    void Play(int frame);

    ZARVO_DESCRIBE(ProgressVectorAnim, FPS, animName, firstFrame, lastFrame, Move, loop, speed, awake,
                   spritePath, frames, totalFrames, outputRenderer)
};

}  // namespace zarvo
