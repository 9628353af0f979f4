/*
 * Fills a table of SDL_mixer functions, either from a shared library opened at run time or from
 * functions linked into the program, depending on ZARVO_MIXER_LIBRARY. Callers reach the table
 * through Mixer, which loads it once and returns nullptr if that failed.
 */
#include "platform/audio/mixer_library.h"

#include <SDL.h>

#include <string>
#include <type_traits>

#include "platform/core/log.h"

namespace platform {

namespace {

#ifdef ZARVO_MIXER_LIBRARY
// Resolves every function, or none.
bool Load(MixerLibrary& mix) {
    void* library = SDL_LoadObject(ZARVO_MIXER_LIBRARY);
    if (!library) {
        Log::Warning(std::string("sound: cannot load ") + ZARVO_MIXER_LIBRARY + " (" + SDL_GetError() +
                     "), playing silently");
        return false;
    }
    bool complete = true;
    // Casts each address to its slot's own type, and notes a miss without stopping the search.
    auto find = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(SDL_LoadFunction(library, name));
        if (!slot) complete = false;
    };
    find(mix.OpenAudioDevice, "Mix_OpenAudioDevice");
    find(mix.QuerySpec, "Mix_QuerySpec");
    find(mix.CloseAudio, "Mix_CloseAudio");
    find(mix.AllocateChannels, "Mix_AllocateChannels");
    find(mix.PlayChannelTimed, "Mix_PlayChannelTimed");
    find(mix.HaltChannel, "Mix_HaltChannel");
    find(mix.Playing, "Mix_Playing");
    find(mix.Volume, "Mix_Volume");
    find(mix.Pause, "Mix_Pause");
    find(mix.Resume, "Mix_Resume");
    find(mix.LoadWavRw, "Mix_LoadWAV_RW");
    find(mix.FreeChunk, "Mix_FreeChunk");
    if (!complete) {
        Log::Warning(std::string("sound: ") + ZARVO_MIXER_LIBRARY +
                     " lacks a function the game plays through, playing silently");
        // The slots already filled now point into an unloaded library, but Mixer does not hand the
        // table out after a failure.
        SDL_UnloadObject(library);
    }
    // Kept loaded once complete: chunks and channels live in it until the program ends.
    return complete;
}
#else
// Linked in (the browser build has no shared libraries).
bool Load(MixerLibrary& mix) {
    // The values are matched by position, so they must follow the order of the fields in
    // MixerLibrary.
    mix = {Mix_OpenAudioDevice,  Mix_QuerySpec,        Mix_CloseAudio,
           Mix_AllocateChannels, Mix_PlayChannelTimed, Mix_HaltChannel,
           Mix_Playing,          Mix_Volume,           Mix_Pause,
           Mix_Resume,           Mix_LoadWAV_RW,       Mix_FreeChunk};
    return true;
}
#endif

}  // namespace

const MixerLibrary* Mixer() {
    static MixerLibrary mix{};
    // A static local is initialised once even with several threads: a second caller waits for the
    // first to finish. A failed load is not tried again.
    static const bool loaded = Load(mix);
    return loaded ? &mix : nullptr;
}

}  // namespace platform
