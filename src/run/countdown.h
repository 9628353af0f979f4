#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/ui/label.h"
#include "run/player_controller.h"

namespace platform {
class Object;
}  // namespace platform

namespace zarvo {

struct LevelParameters;

/// Opens every level: "3", "2", "1", "GO!" over an overlay with the score to reach, then starts the rider.
class Countdown : public platform::Cloneable<Countdown, platform::Behaviour> {
public:
    static constexpr float kFirstTickSeconds = 0.3f;
    static constexpr float kTickSeconds = 1.0f;
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kLetsGoVolume = 0.5f;
    static constexpr float kCountdownFontPerWidth = 0.161f;    // of the screen width in pixels
    static constexpr float kInstructionFontPerWidth = 0.037f;  // of the screen width in pixels

    PlayerController* zarvo = nullptr;
    platform::Label* countdown = nullptr;
    platform::Label* instruction = nullptr;
    platform::AudioSource* beep = nullptr;
    platform::AudioClip* letsGo = nullptr;
    platform::Object* overlay = nullptr;
    int count = 0;
    std::vector<std::string> countdownArray{"3", "2", "1", "GO!"};

    void Start() override;
    void Counter();

    /// The instruction for a road, from the scene's text with its "XXX" placeholder: the race
    /// names the rival, a road with a completion bonus announces it on a line of its own.
    static std::string InstructionText(const LevelParameters& road, const std::string& sceneText);

    ZARVO_DESCRIBE(Countdown, zarvo, countdown, instruction, beep, letsGo, overlay, count, countdownArray)

private:
    void fadeText(platform::Label& obj);
};

}  // namespace zarvo
