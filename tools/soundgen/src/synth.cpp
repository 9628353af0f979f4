/*
 * Synthesises notes and drum hits sample by sample, mixes them into a float buffer and writes the
 * result as a WAV file. Each instrument computes a waveform times an envelope and passes every
 * sample to AddAt, which sums it into what is already there, so voices can overlap and be rendered
 * in any order. The sum may exceed full range while mixing; Normalize then scales it, and WriteWav
 * clamps whatever is still outside. Noise comes from caller-given seeds, so the same calls give
 * the same sound.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace soundgen {

// Xorshift step; the low 24 bits, 0 to 16777215, are then mapped linearly onto -1 to 1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>((state_ & 0xffffff) / 8388607.5 - 1.0);
}

// Without wrap, samples outside the buffer are dropped. With wrap the buffer must not be empty, as
// the index is reduced modulo its size: for 22050 samples, 22055 lands on 5.
void AddAt(Buffer& buf, long i, float v, bool wrap) {
    const long n = static_cast<long>(buf.size());
    if (wrap) {
        i %= n;
        // The remainder keeps the sign of a negative index, so -1 has to be moved up to n - 1.
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    buf[i] += v;
}

// Equal temperament around note 69 at 440 Hz; 12 notes lower, 57 gives 220 Hz.
double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

static long S(double seconds) {
    return static_cast<long>(std::lround(seconds * kRate));
}

void Kick(Buffer& buf, double start, float vol, bool wrap) {
    const long n = S(0.35);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from 155 Hz towards 45 Hz, which makes the thump.
        const double f = 45 + 110 * std::exp(-t * 30);
        // Phase is accumulated because the frequency changes; sin(2 * pi * f * t) would bend the
        // pitch wrongly.
        phase += 2 * M_PI * f / kRate;
        const double env = std::exp(-t * 9) * std::min(1.0, t * 2000);
        AddAt(buf, S(start) + i, static_cast<float>(vol * env * std::sin(phase)), wrap);
    }
}

void Snare(Buffer& buf, double start, float vol, bool wrap, uint32_t seed) {
    Noise noise(seed);
    const long n = S(0.22);
    float lp = 0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float x = noise.Next();
        // One-pole low-pass; subtracting it from x below leaves the bright part of the noise.
        lp += 0.5f * (x - lp);
        const double env = std::exp(-t * 18) * std::min(1.0, t * 3000);
        const double tone = std::sin(2 * M_PI * 190 * t) * std::exp(-t * 30);
        AddAt(buf, S(start) + i, static_cast<float>(vol * (env * (x - lp) * 0.9 + 0.5 * tone)), wrap);
    }
}

void Shaker(Buffer& buf, double start, float vol, bool wrap, uint32_t seed) {
    Noise noise(seed);
    const long n = S(0.06);
    float prev = 0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float x = noise.Next();
        const float hp = x - prev;  // a bright, hissing shake
        prev = x;
        // The half sine returns to zero at 0.06 s, exactly the rendered length, so the shake ends
        // without a click.
        const double env = std::sin(M_PI * std::min(1.0, t / 0.06)) * std::exp(-t * 40);
        AddAt(buf, S(start) + i, static_cast<float>(vol * env * hp * 0.5), wrap);
    }
}

void Bell(Buffer& buf, double start, int midi, float vol, bool wrap) {
    const double f = NoteHz(midi);
    const long n = S(0.5);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::exp(-t * 9) * std::min(1.0, t * 1500);
        // The upper partials are not whole multiples of f, which sounds metallic, and they die
        // away sooner than the fundamental.
        const double v = std::sin(2 * M_PI * f * t) +
                         0.5 * std::sin(2 * M_PI * f * 2.76 * t) * std::exp(-t * 8) +
                         0.25 * std::sin(2 * M_PI * f * 5.4 * t) * std::exp(-t * 15);
        AddAt(buf, S(start) + i, static_cast<float>(vol * env * v * 0.5), wrap);
    }
}

void Bass(Buffer& buf, double start, double dur, int midi, float vol, bool wrap) {
    const double f = NoteHz(midi);
    // The extra 0.08 s holds the release, which has fallen to about 0.8% when rendering stops.
    const long n = S(dur + 0.08);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rel = t > dur ? std::exp(-(t - dur) * 60) : 1.0;
        const double env = std::min(1.0, t * 400) * rel * (0.7 + 0.3 * std::exp(-t * 6));
        const double v = std::sin(2 * M_PI * f * t) + 0.35 * std::sin(4 * M_PI * f * t) +
                         0.15 * std::sin(6 * M_PI * f * t);
        AddAt(buf, S(start) + i, static_cast<float>(vol * env * v * 0.6), wrap);
    }
}

void Pluck(Buffer& buf, double start, double dur, int midi, float vol, bool wrap, uint32_t seed) {
    // Karplus-Strong string: a highlife guitar voice.
    const int period = std::max(2, static_cast<int>(std::lround(kRate / NoteHz(midi))));
    std::vector<float> line(period);
    Noise noise(seed);
    for (float& s : line) s = noise.Next();
    const long n = S(dur + 0.3);
    size_t k = 0;
    for (long i = 0; i < n; ++i) {
        const size_t next = (k + 1) % period;
        const float out = line[k];
        // Averaging neighbours on each pass wears down high frequencies first, so the noise burst
        // mellows into a string tone; 0.996 adds a slight overall loss.
        line[k] = 0.5f * (line[k] + line[next]) * 0.996f;
        k = next;
        const double t = static_cast<double>(i) / kRate;
        const double rel = t > dur ? std::exp(-(t - dur) * 20) : 1.0;
        AddAt(buf, S(start) + i, static_cast<float>(vol * out * rel * std::min(1.0, t * 2000)), wrap);
    }
}

void Lead(Buffer& buf, double start, double dur, int midi, float vol, bool wrap, int timbre) {
    const double f = NoteHz(midi);
    const long n = S(dur + 0.12);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Vibrato of 0.6% at 5.5 Hz, eased in over the first quarter second.
        const double vib = 1 + 0.006 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t * 4);
        phase += 2 * M_PI * f * vib / kRate;
        const double rel = t > dur ? std::exp(-(t - dur) * 40) : 1.0;
        const double env = std::min(1.0, t * 150) * rel * (0.75 + 0.25 * std::exp(-t * 5));
        double v;
        if (timbre == 0)
            v = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);  // flute-ish
        else if (timbre == 1)
            v = std::tanh(2.2 * std::sin(phase)) * 0.8;  // reed
        else
            v = std::sin(phase + 0.8 * std::sin(2 * phase) * std::exp(-t * 3));  // e-piano
        AddAt(buf, S(start) + i, static_cast<float>(vol * env * v * 0.5), wrap);
    }
}

void Pad(Buffer& buf, double start, double dur, int midi, float vol, bool wrap) {
    const double f = NoteHz(midi);
    const long n = S(dur + 0.3);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double att = std::min(1.0, t / 0.25);
        const double rel = t > dur ? std::exp(-(t - dur) * 12) : 1.0;
        // The second sine is 0.3% sharp, so the pair beats slowly: about 1.3 times a second at 440
        // Hz.
        const double v = std::sin(2 * M_PI * f * t) + std::sin(2 * M_PI * f * 1.003 * t) +
                         0.4 * std::sin(4 * M_PI * f * t);
        AddAt(buf, S(start) + i, static_cast<float>(vol * att * rel * v * 0.25), wrap);
    }
}

void Normalize(Buffer& buf, float peak) {
    // The tiny floor avoids dividing by zero, so a silent buffer stays silent.
    float m = 1e-9f;
    for (float s : buf) m = std::max(m, std::fabs(s));
    for (float& s : buf) s *= peak / m;
}

void FadeEnds(Buffer& buf, double inSeconds, double outSeconds) {
    const long n = static_cast<long>(buf.size());
    // Fades are capped at the buffer length and may overlap, in which case both gains apply. A
    // zero-length fade skips its loop and so never divides by zero.
    const long fi = std::min(n, S(inSeconds)), fo = std::min(n, S(outSeconds));
    for (long i = 0; i < fi; ++i) buf[i] *= static_cast<float>(i) / fi;
    for (long i = 0; i < fo; ++i) buf[n - 1 - i] *= static_cast<float>(i) / fo;
}

bool WriteWav(const Buffer& buf, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    // Integers go out in the host's byte order, while WAV expects little-endian.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(buf.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : buf) {
        // Clamping before scaling keeps the value within -32767 to 32767, so the 16-bit cast
        // cannot wrap a loud peak round to the opposite sign.
        const int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    // A file that could not be opened leaves the stream failed, the writes do nothing and the
    // result is false.
    return static_cast<bool>(out);
}

}  // namespace soundgen
