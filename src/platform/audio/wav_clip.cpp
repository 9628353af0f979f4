/*
 * Holds WAV clips whose samples are loaded on demand, and works out a clip's length from its
 * file's chunk headers. Each WavClip enters itself in a shared list while it lives, which lets
 * FreeAllChunks release every loaded chunk before the mixer closes. A freed chunk is loaded again
 * by the next call to Chunk.
 */
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer_library.h"
#include "platform/audio/sound_backend.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// The list is not freed, so clips destroyed during static destruction can still remove themselves.
std::vector<const WavClip*>& LiveClips() {
    static auto* clips = new std::vector<const WavClip*>;
    return *clips;
}

// Lowest byte first, as WAV files store numbers: 0x22 0x56 0 0 gives 22050. The top byte is made
// unsigned before the shift, since 0x80 or more would not fit in an int.
std::uint32_t ReadU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::size_t kRiffHeaderBytes = 12;  // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeaderBytes = 8;  // id, size
constexpr std::size_t kByteRateOffset = 8;    // within the "fmt " chunk's body

}  // namespace

WavClip::WavClip(std::string name, std::string path, float seconds)
    : AudioClip(std::move(name)), path_(std::move(path)), seconds_(seconds) {
    LiveClips().push_back(this);
}

WavClip::~WavClip() {
    FreeChunk();
    std::erase(LiveClips(), this);
}

// After a failure failed_ holds back further attempts, so a broken file is not read and logged at
// each play. FreeChunk lifts that.
void* WavClip::Chunk() const {
    if (!chunk_ && !failed_) {
        const MixerLibrary* mix = Mixer();
        // The final 1 makes the mixer close the opened file itself.
        chunk_ = mix ? mix->LoadWavRw(SDL_RWFromFile(path_.c_str(), "rb"), 1) : nullptr;
        if (!chunk_) {
            failed_ = true;
            Log::Error("sound: cannot load " + path_ + ": " + Mix_GetError());
        }
    }
    return chunk_;
}

void WavClip::FreeChunk() const {
    // A chunk exists only where the library was loaded.
    if (chunk_) Mixer()->FreeChunk(static_cast<Mix_Chunk*>(chunk_));
    chunk_ = nullptr;
    failed_ = false;
}

void FreeAllChunks() {
    for (const WavClip* clip : LiveClips()) clip->FreeChunk();
}

std::optional<float> ReadWavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Only the chunk headers are read: a clip's length needs none of its samples.
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0) return std::nullopt;
    const auto fileBytes = static_cast<std::size_t>(end);
    auto readAt = [&in](std::size_t at, unsigned char* out, std::size_t count) {
        // A read that ran past the end leaves the stream in a failed state, in which the next seek
        // would fail too.
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        return static_cast<std::size_t>(in.gcount()) == count;
    };
    unsigned char riff[kRiffHeaderBytes];
    if (fileBytes < kRiffHeaderBytes || !readAt(0, riff, kRiffHeaderBytes) ||
        std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint32_t byteRate = 0;
    std::size_t pos = kRiffHeaderBytes;
    // Walks from chunk to chunk; pos grows by at least the 8 header bytes each time, so the loop
    // ends even on chunks of size 0.
    while (pos + kChunkHeaderBytes <= fileBytes) {
        unsigned char chunk[kChunkHeaderBytes];
        if (!readAt(pos, chunk, kChunkHeaderBytes)) return std::nullopt;
        std::uint32_t size = ReadU32(chunk + 4);
        std::size_t available = fileBytes - pos - kChunkHeaderBytes;
        // The rate fills bytes 8 to 11 of the body, so 12 bytes must be both declared and present.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= kByteRateOffset + 4 &&
            available >= kByteRateOffset + 4) {
            unsigned char rate[4];
            if (!readAt(pos + kChunkHeaderBytes + kByteRateOffset, rate, 4)) return std::nullopt;
            byteRate = ReadU32(rate);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The rate must come before the samples; this also keeps the division below from
            // dividing by zero.
            if (byteRate == 0) return std::nullopt;
            // A file cut short still plays what it holds.
            std::size_t dataBytes = std::min<std::size_t>(size, available);
            // At 44100 bytes a second, 88200 bytes of data last 2 seconds.
            return static_cast<float>(static_cast<double>(dataBytes) / byteRate);
        }
        // Chunks are padded to an even size.
        pos += kChunkHeaderBytes + size + (size & 1);
    }
    return std::nullopt;
}

float Audio::WavLength(const std::string& path) {
    return ReadWavLength(path).value_or(0);
}

}  // namespace platform
