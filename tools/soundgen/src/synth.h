#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;  // samples per second, mono

using Buffer = std::vector<float>;

/// A deterministic noise source (never seeded from the clock).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
    float Next();  // -1..1

private:
    uint32_t state_;
};

/// Adds v into buf at sample i; with wrap, samples past the end come round to the start,
/// which is what makes a loop's tails join its beginning without a seam.
void AddAt(Buffer& buf, long i, float v, bool wrap);

double NoteHz(int midi);

/// Instruments render one note into buf from start (seconds) for dur seconds at a volume.
void Kick(Buffer& buf, double start, float vol, bool wrap);
void Snare(Buffer& buf, double start, float vol, bool wrap, uint32_t seed);
void Shaker(Buffer& buf, double start, float vol, bool wrap, uint32_t seed);
void Bell(Buffer& buf, double start, int midi, float vol, bool wrap);
void Bass(Buffer& buf, double start, double dur, int midi, float vol, bool wrap);
void Pluck(Buffer& buf, double start, double dur, int midi, float vol, bool wrap, uint32_t seed);
void Lead(Buffer& buf, double start, double dur, int midi, float vol, bool wrap, int timbre);
void Pad(Buffer& buf, double start, double dur, int midi, float vol, bool wrap);

/// Scales to a peak of 0.89 of full range.
void Normalize(Buffer& buf, float peak = 0.89f);
/// Short fades at both ends so an effect starts and stops without a click.
void FadeEnds(Buffer& buf, double inSeconds, double outSeconds);
/// 16-bit mono PCM WAV.
bool WriteWav(const Buffer& buf, const std::string& path);

}  // namespace soundgen
