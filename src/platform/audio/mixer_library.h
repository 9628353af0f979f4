#pragma once

#include <SDL_mixer.h>

namespace platform {

/// The SDL_mixer functions the mixer backend plays through (internal to the audio folder). On
/// the desktop the library is loaded when a sound device is about to open, not at the program's
/// start: it brings in a dozen codec libraries that a run without sound never needs.
struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_LoadWAV_RW) LoadWavRw;
    decltype(&Mix_FreeChunk) FreeChunk;
};

/// The library, loaded on first call; nullptr (logged once) when it cannot be loaded.
const MixerLibrary* Mixer();

}  // namespace platform
