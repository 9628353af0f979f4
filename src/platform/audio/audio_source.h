#pragma once

#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace platform {

/// A loaded sound (WAV), owned by the resource cache.
class AudioClip {
public:
    explicit AudioClip(std::string name) : name_(std::move(name)) {}
    virtual ~AudioClip() = default;
    const std::string& name() const { return name_; }
    /// Length in seconds (0 when unknown).
    virtual float length() const { return 0; }

private:
    std::string name_;
};

/// Plays clips on its object. With no sound device the null backend keeps the same state
/// and records what played.
class AudioSource : public Cloneable<AudioSource, Component> {
public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClip* clip = nullptr;
    /// 0..1.
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    /// Plays clip from its start (restarting it if it plays). A disabled source, or one whose
    /// object is not in play (inactive, destroyed, a template), stays silent.
    void Play();
    void Stop();
    /// Plays another clip once over whatever this source plays, at volumeScale x volume.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    bool isPlaying() const;
    void SetVolume(float v);

    ZARVO_DESCRIBE(AudioSource, clip, volume, loop)
};

/// The global listener: master volume and pause.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool paused);
};

/// What the sound backend played, newest last (the null backend and dumps).
struct PlayedSound {
    std::string clip;
    float volume;
    bool oneShot;
};

}  // namespace platform
