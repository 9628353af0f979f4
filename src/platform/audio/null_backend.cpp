/*
 * Stands in for a sound device by counting down each voice's remaining time, so that sounds end
 * about when they would be heard to end.
 */
#include <iterator>
#include <unordered_map>

#include "platform/audio/sound_backend.h"

namespace platform {
namespace {

class NullBackend : public SoundBackend {
public:
    VoiceId Start(const AudioClip& clip, float, bool loop) override {
        // Counting up before use keeps 0 free to mean no voice.
        VoiceId id = ++next_;
        voices_[id] = {clip.length(), loop};
        return id;
    }
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    bool Playing(VoiceId voice) const override { return voices_.count(voice) != 0; }
    void SetGain(VoiceId, float) override {}
    void SetPaused(bool paused) override { paused_ = paused; }
    void Advance(float seconds) override {
        if (paused_ || seconds <= 0) return;
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            // A one-second clip advanced in steps of 0.4 goes to 0.6, 0.2 and then below zero,
            // where it is removed. A clip of length 0 goes at the first step that counts.
            if (!v.loop) v.remaining -= seconds;
            it = (!v.loop && v.remaining <= 0) ? voices_.erase(it) : std::next(it);
        }
    }
    bool IsNull() const override { return true; }

private:
    struct Voice {
        float remaining;  // seconds
        bool loop;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 0;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<SoundBackend> MakeNullBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace platform
