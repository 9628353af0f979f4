#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_source.h"

namespace platform {

/// One playing sound of a backend; 0 is "none".
using VoiceId = std::uint64_t;

/// What AudioSource needs of a sound backend (internal to the audio folder).
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    /// Starts clip at gain (0..1, already multiplied by the listener volume); 0 if it cannot.
    virtual VoiceId Start(const AudioClip& clip, float gain, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    /// Playing or paused, not yet finished.
    virtual bool Playing(VoiceId voice) const = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPaused(bool paused) = 0;
    /// Real seconds since the last call.
    virtual void Advance(float seconds) = 0;
    virtual bool IsNull() const = 0;
};

/// Plays nothing; a voice lasts its clip's length (forever when looping), held while paused.
std::unique_ptr<SoundBackend> MakeNullBackend();
/// SDL_mixer on an opened device; nullptr (after logging why) when no device opens.
std::unique_ptr<SoundBackend> MakeMixerBackend();
/// Loads what MakeMixerBackend opens the device through, where a device may be there. Any thread.
void LoadMixerLibrary();

/// A WAV clip: its length from the header, its samples loaded for the mixer on first play.
class WavClip : public AudioClip {
public:
    WavClip(std::string name, std::string path, float seconds);
    ~WavClip() override;
    float length() const override { return seconds_; }
    const std::string& path() const { return path_; }
    /// The mixer's chunk (a Mix_Chunk*), loaded on first use; nullptr if it cannot be read.
    void* Chunk() const;
    /// Frees the chunk (before the mixer closes, or when nothing plays the clip); the next play
    /// loads it again.
    void FreeChunk() const;
    /// Whether the chunk is loaded now.
    bool loaded() const { return chunk_ != nullptr; }

private:
    std::string path_;
    float seconds_;
    mutable void* chunk_ = nullptr;
    mutable bool failed_ = false;
};

/// Frees the chunks of every WavClip alive (the mixer is about to close).
void FreeAllChunks();

/// Seconds of sound in a WAV file by its header; nullopt when it is not a readable WAV file.
std::optional<float> ReadWavLength(const std::string& path);

}  // namespace platform
