#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"

namespace platform {

/// The sound system behind AudioSource and AudioListener: SDL_mixer when a device opens,
/// otherwise (or when asked) a null backend that keeps the same state and plays nothing.
/// Before Init, and after Shutdown, the null backend serves.
class Audio {
public:
    /// Mixer channels opened at first; more are added when every one is busy.
    static constexpr int kInitialChannels = 32;
    /// Format the mixer mixes in: the game's own clips' format (mono, 22,050 samples a second),
    /// so a clip is held as its file holds it. Mixed at a higher rate or in stereo, every clip
    /// would be held two to four times larger for no difference a player hears (a level's music
    /// was 11 MiB). The device is opened allowing SDL no change of format: a device that wants
    /// another (48 kHz stereo) gets the mixed output converted by SDL as it plays, not the clips.
    static constexpr int kSampleRate = 22050;  // samples per second
    static constexpr int kChannels = 1;
    static constexpr int kChunkSamples = 512;  // samples per mixing buffer (23 ms, as before)
    /// A clip at least this long (seconds; the screens' music) is held only while it plays.
    static constexpr float kHeldClipSeconds = 4;

    /// Opens the sound device (or the null backend when nullBackend, or when no device opens:
    /// that is logged and the game goes on silently). Calling it again first shuts the previous
    /// backend down. Clips come from AudioClips.
    static void Init(bool nullBackend);
    /// Loads the libraries a sound device opens through, so that a later Init spends no time on
    /// them. Any thread; Init waits for a load in progress.
    static void LoadDeviceLibraries();
    /// Stops every sound and closes the device.
    static void Shutdown();
    /// Once a frame with the real frame time: advances the null backend's clock, ends sounds
    /// whose source was disabled, deactivated or destroyed, and starts play-on-awake sources
    /// that have become live.
    static void Update(float unscaledDt);
    /// Whether the null backend is serving.
    static bool IsNull();

    /// Pauses every channel while the window is out of focus or the app in the background,
    /// apart from the listener's own pause (which it does not change).
    static void SetFocusPause(bool paused);

    /// Everything played since Init (or the last TakePlayed), oldest first, with either backend.
    static const std::vector<PlayedSound>& Played();
    static std::vector<PlayedSound> TakePlayed();

    /// Length in seconds of a WAV file from its header; 0 when it cannot be read.
    static float WavLength(const std::string& path);
};

}  // namespace platform
