/*
 * Shows one image of a loaded set on request, with no timing of its own: Awake fills frames and
 * Play picks from them by index.
 */
#include "anim/progress_vector_anim.h"

#include "anim/frame_animator.h"
#include "platform/core/object.h"
#include "platform/gfx/sprite_renderer.h"

namespace zarvo {

void ProgressVectorAnim::Awake() {
    FPS = FPS * speed;
    outputRenderer = object().GetComponent<platform::SpriteRenderer>();
    totalFrames = LoadImages(spritePath, firstFrame, lastFrame);
    frames = totalFrames;
    if (awake) Play(0);
}

void ProgressVectorAnim::Play(int frame) {
    if (outputRenderer) outputRenderer->SetEnabled(true);
    // With images 1 to 6 loaded, frame 5 shows image 6 and frame 6 leaves the sprite as it was.
    if (frame < 0 || frames.size() < 2 || frame >= static_cast<int>(frames.size())) return;
    if (outputRenderer) outputRenderer->sprite = frames[static_cast<std::size_t>(frame)];
}

}  // namespace zarvo
