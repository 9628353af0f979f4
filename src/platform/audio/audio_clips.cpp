/*
 * Finds sound files by name and keeps one WavClip per file path, handing out plain pointers while
 * the map keeps ownership. Only the length is read here; the samples wait for the first play.
 */
#include "platform/audio/audio_clips.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/audio/sound_backend.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

// By file, so that clips of another asset folder are clips of their own.
std::unordered_map<std::string, std::unique_ptr<AudioClip>>& Loaded() {
    static std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;
    return clips;
}

}  // namespace

AudioClip* AudioClips::Load(const std::string& name) {
    const std::string file = Resources::AssetDir() + "/audio/" + name + ".wav";
    auto& loaded = Loaded();
    // Only successes are stored, so a file that failed is looked for again on the next call.
    if (auto it = loaded.find(file); it != loaded.end()) return it->second.get();
    // With an error code, a file system failure counts as a missing file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::ErrorOnce("Audio: no sound \"" + name + "\" (" + file + ")");
        return nullptr;
    }
    const std::optional<float> seconds = ReadWavLength(file);
    if (!seconds) {
        Log::ErrorOnce("Audio: the sound \"" + name + "\" could not be read (" + file + ")");
        return nullptr;
    }
    auto clip = std::make_unique<WavClip>(name, file, *seconds);
    // The clip's address stays the same when the map grows, since only the unique_ptr moves.
    AudioClip* out = clip.get();
    loaded[file] = std::move(clip);
    return out;
}

void AudioClips::Clear() {
    Loaded().clear();
}

}  // namespace platform
