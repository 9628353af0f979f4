#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer_library.h"
#include "platform/audio/sound_backend.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// Whether a sound device could be there at all. Asking SDL on a machine without one (a build
// server, a container) costs a tenth of a second of probing sound servers and cards; a socket of
// a sound server or an ALSA card is what SDL would find. A driver named in SDL_AUDIODRIVER
// (dummy, disk) is always tried.
bool SoundDevicePossible() {
#ifdef __linux__
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(run) / socket, ec)) return true;
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

int ToMixerVolume(float gain) {
    if (gain < 0) gain = 0;
    if (gain > 1) gain = 1;
    return static_cast<int>(gain * MIX_MAX_VOLUME + 0.5f);
}

class MixerBackend : public SoundBackend {
public:
    explicit MixerBackend(const MixerLibrary& mix) : mix_(mix), owner_(Audio::kInitialChannels, 0) {}
    ~MixerBackend() override {
        mix_.HaltChannel(-1);
        FreeAllChunks();
        mix_.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    VoiceId Start(const AudioClip& clip, float gain, bool loop) override {
        auto* wav = dynamic_cast<const WavClip*>(&clip);
        auto* chunk = wav ? static_cast<Mix_Chunk*>(wav->Chunk()) : nullptr;
        if (!chunk) return 0;
        int channel = mix_.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (channel < 0) {
            // Every channel is busy: open more rather than drop the sound.
            int count = static_cast<int>(owner_.size()) * 2;
            mix_.AllocateChannels(count);
            owner_.resize(count, 0);
            channel = mix_.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
            if (channel < 0) {
                Log::Warning(std::string("sound: cannot play ") + clip.name() + ": " + Mix_GetError());
                return 0;
            }
        }
        mix_.Volume(channel, ToMixerVolume(gain));
        if (paused_) {
            if (SDL_GetTicks() == 0) SDL_Delay(1);
            mix_.Pause(channel);
        }
        VoiceId id = ++next_;
        owner_[channel] = id;
        channels_[id] = {channel, wav};
        return id;
    }

    void Stop(VoiceId voice) override {
        int channel = ChannelOf(voice);
        if (channel >= 0) mix_.HaltChannel(channel);
        auto it = channels_.find(voice);
        if (it == channels_.end()) return;
        const WavClip* clip = it->second.clip;
        channels_.erase(it);
        LetGoIfUnheard(clip);
    }

    bool Playing(VoiceId voice) const override {
        int channel = ChannelOf(voice);
        return channel >= 0 && mix_.Playing(channel) != 0;
    }

    void SetGain(VoiceId voice, float gain) override {
        int channel = ChannelOf(voice);
        if (channel >= 0) mix_.Volume(channel, ToMixerVolume(gain));
    }

    void SetPaused(bool paused) override {
        paused_ = paused;
        // The mixer marks a channel paused with the tick count of the moment, so a pause in
        // SDL's first millisecond would read as no pause at all.
        if (paused && SDL_GetTicks() == 0) SDL_Delay(1);
        if (paused)
            mix_.Pause(-1);
        else
            mix_.Resume(-1);
    }

    void Advance(float) override {
        std::vector<const WavClip*> ended;
        std::erase_if(channels_, [&](const auto& entry) {
            if (ChannelOf(entry.first) >= 0) return false;
            ended.push_back(entry.second.clip);
            return true;
        });
        for (const WavClip* clip : ended) LetGoIfUnheard(clip);
    }

    bool IsNull() const override { return false; }

private:
    struct Voice {
        int channel = -1;
        const WavClip* clip = nullptr;
    };

    // The channel still playing this voice, or -1 when it has finished and been reused.
    int ChannelOf(VoiceId voice) const {
        auto it = channels_.find(voice);
        if (it == channels_.end() || owner_[it->second.channel] != voice) return -1;
        if (!mix_.Playing(it->second.channel)) return -1;
        return it->second.channel;
    }

    // A long clip (a screen's music) that nothing plays any more is let go: the next screen
    // plays its own, and a screen that plays it again reads it again. Short sounds come back
    // too often to be read each time.
    void LetGoIfUnheard(const WavClip* clip) {
        if (!clip || clip->length() < Audio::kHeldClipSeconds) return;
        for (const auto& [id, v] : channels_)
            if (v.clip == clip) return;
        clip->FreeChunk();
    }

    const MixerLibrary& mix_;
    std::vector<VoiceId> owner_;  // by channel: the voice that last started on it
    std::unordered_map<VoiceId, Voice> channels_;
    VoiceId next_ = 0;
    bool paused_ = false;
};

}  // namespace

void LoadMixerLibrary() {
    if (SoundDevicePossible()) Mixer();
}

std::unique_ptr<SoundBackend> MakeMixerBackend() {
    if (!SoundDevicePossible()) {
        Log::Warning("sound: no sound card or sound server here, playing silently");
        return nullptr;
    }
    const MixerLibrary* mix = Mixer();
    if (!mix) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("sound: no audio device (") + SDL_GetError() + "), playing silently");
        return nullptr;
    }
    // No change allowed: the mixer then mixes in the clips' own format, and SDL converts the
    // mixed output for a device that wants another, instead of each clip as it loads.
    if (mix->OpenAudioDevice(Audio::kSampleRate, MIX_DEFAULT_FORMAT, Audio::kChannels, Audio::kChunkSamples,
                             nullptr, 0) != 0) {
        Log::Warning(std::string("sound: cannot open the mixer (") + Mix_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    mix->QuerySpec(&rate, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("sound: ") + (driver ? driver : "?") + " device open, mixing " +
              std::to_string(channels) + (channels == 1 ? " channel" : " channels") + " at " +
              std::to_string(rate) + " Hz");
    mix->AllocateChannels(Audio::kInitialChannels);
    return std::make_unique<MixerBackend>(*mix);
}

}  // namespace platform
