#pragma once

#include <string>

namespace platform {

class AudioClip;

/// Sound clips by name, from the audio folder of the resources' asset folder: "crash" is
/// <asset folder>/audio/crash.wav. Loaded clips belong to this cache and stay valid until Clear
/// (they survive scene loads); either sound backend plays them.
class AudioClips {
public:
    /// The clip of that name, read on first use. nullptr when the file is missing or is not a
    /// readable WAV file, with one logged error per file.
    static AudioClip* Load(const std::string& name);
    /// Tests only: forget every loaded clip (the sources that hold one must be gone).
    static void Clear();
};

}  // namespace platform
