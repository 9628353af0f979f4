/*
 * Synthesises the songs and sound effects as sample buffers. Music looks a song up in a fixed
 * table and mixes drums, bass, guitar, pads and tune into one buffer, bar by bar, with every pitch
 * worked out by Degree from the key. Effect builds a sound by name, mostly from swept tones and
 * filtered noise bursts that add themselves into a blank buffer. Both throw on an unknown name and
 * set the level once, after everything is mixed. The random parts start from fixed seeds written
 * beside each sound or song.
 */
#include "music.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace soundgen {
namespace {

// The table below fills these fields by position, so a new field belongs at the end with a
// default, or every row has to change.
struct Song {
    double bpm;
    int bars;
    int root;  // midi note of the key
    bool minor;
    std::vector<int> chords;  // scale degree (0..6) of each bar's chord
    int timbre;               // lead voice
    uint32_t seed;            // melody
    bool guitar;              // highlife guitar arpeggios
    bool pads;                // slow warm chords
    float drums;              // drum level
    int groove = 0;           // 0 Lagos dance (kick 1 and 3), 1 racing (kick every beat), 2 half time
    uint8_t rhythm = 0xff;    // which of the bar's eight eighths the tune plays (bit 7 first)
};

// The table is built on the first call and is constant afterwards. C++ guarantees that this
// happens once even when several threads ask for songs together, as the workers of the program do.
const std::map<std::string, Song>& Songs() {
    static const std::map<std::string, Song> songs = {
        {"title", {116, 8, 60, false, {0, 4, 5, 3, 0, 4, 5, 3}, 0, 11, true, false, 0.9f, 0, 0xee}},
        {"level1", {120, 8, 55, false, {0, 3, 4, 3, 0, 3, 4, 4}, 1, 21, true, false, 1.0f, 0, 0xda}},
        {"level2", {124, 8, 57, false, {0, 4, 3, 4, 0, 4, 3, 4}, 2, 22, true, false, 1.0f, 0, 0xb6}},
        {"level3", {128, 8, 62, false, {5, 3, 0, 4, 5, 3, 0, 4}, 0, 23, false, true, 1.0f, 1, 0xaa}},
        {"level4", {118, 8, 53, false, {0, 5, 3, 4, 0, 5, 3, 4}, 2, 24, true, true, 0.9f, 0, 0xe9}},
        {"level5", {110, 8, 52, true, {0, 5, 2, 6, 0, 5, 2, 6}, 1, 25, true, true, 0.9f, 2, 0xc8}},
        {"level6", {126, 8, 58, false, {0, 3, 0, 4, 5, 3, 0, 4}, 0, 26, true, false, 1.0f, 0, 0xdd}},
        {"level7", {136, 8, 50, true, {0, 6, 5, 6, 0, 6, 5, 4}, 1, 27, false, true, 1.1f, 1, 0xff}},
        {"level8", {140, 8, 64, false, {0, 4, 5, 3, 0, 4, 3, 4}, 2, 28, true, true, 1.1f, 1, 0xbb}},
        {"tamvel", {100, 5, 60, false, {0, 3, 0, 4, 0}, 2, 31, true, false, 0.7f, 0, 0xa9}},
        {"closing", {96, 11, 55, false, {0, 5, 3, 4, 0, 5, 3, 4, 0, 3, 4}, 0, 41, true, true, 0.6f, 2, 0x8a}},
    };
    return songs;
}

// Turns a scale degree of any size into a midi note. Integer division rounds towards zero, so
// negative degrees are shifted by 6 first to round down. In C major with root 60, degree 9 is
// octave 1 and step 2, giving 60 + 12 + 4 = 76, while degree -1 is octave -1 and step 6, giving 60
// - 12 + 11 = 59.
int Degree(const Song& s, int degree) {
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int oct = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int d = degree - oct * 7;
    return s.root + 12 * oct + (s.minor ? minor[d] : major[d]);
}

}  // namespace

Buffer Music(const std::string& name) {
    const auto it = Songs().find(name);
    if (it == Songs().end()) throw std::runtime_error("no song " + name);
    const Song& s = it->second;
    // At 120 beats a minute a beat lasts 0.5 s, a bar 2 s and a sixteenth 0.125 s, so eight bars
    // fill 16 s. The buffer is exactly that long, with no room added for a tail.
    const double beat = 60.0 / s.bpm, bar = 4 * beat, six = beat / 4;
    Buffer buf(static_cast<size_t>(std::lround(s.bars * bar * kRate)), 0.0f);
    const bool wrap = true;
    // The bell (agogo) line of Lagos dance music, in sixteenths.
    const int bell[16] = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0};
    Noise melodyDice(s.seed);
    std::vector<int> motif;
    // Sixteen steps are drawn up front, one for each eighth of two bars, whether or not the rhythm
    // plays them. Changing a song's rhythm therefore leaves the pitches of its other notes alone.
    for (int k = 0; k < 16; ++k) motif.push_back(static_cast<int>((melodyDice.Next() + 1) * 3.5));
    for (int b = 0; b < s.bars; ++b) {
        const double t0 = b * bar;
        const int deg = s.chords[b % s.chords.size()];
        // An octave below the chord. The bass goes down another one: for level1's first bar the
        // chord is 55, root is 43 and the bass starts on 31.
        const int root = Degree(s, deg) - 12;
        for (int k = 0; k < 16; ++k) {
            const double t = t0 + k * six;
            if (s.drums > 0) {
                // k counts sixteenths, so k % 4 == 0 is every beat. The two other grooves add an
                // extra kick in every second bar, at k = 6 in half time and at k = 10 in the Lagos
                // dance.
                const bool kick = s.groove == 1   ? k % 4 == 0
                                  : s.groove == 2 ? (k == 0 || (k == 6 && b % 2))
                                                  : (k == 0 || k == 8 || (k == 10 && b % 2));
                const bool snare = s.groove == 2 ? k == 8 : (k == 4 || k == 12);
                if (kick) Kick(buf, t, 0.8f * s.drums, wrap);
                if (snare) Snare(buf, t, 0.35f * s.drums, wrap, 100 + b * 16 + k);
                Shaker(buf, t, (k % 2 ? 0.18f : 0.28f) * s.drums, wrap, 500 + b * 16 + k);
                // The bell follows the song's key and not the chord of the bar. It sits two
                // octaves up, and a fifth higher on the strokes that fall on a beat.
                if (bell[k]) Bell(buf, t, s.root + 24 + (k % 4 == 0 ? 7 : 0), 0.09f * s.drums, wrap);
            }
        }
        // Syncopated bass: root, fifth on the and of two, root, octave walk-up.
        Bass(buf, t0, beat * 0.9, root - 12, 0.55f, wrap);
        // The note is found as a scale degree, four above the chord, so it stays in the key. Minus
        // 24 puts it in the same octave as the bass root.
        Bass(buf, t0 + 1.5 * beat, beat * 0.45, Degree(s, deg + 4) - 24, 0.45f, wrap);
        Bass(buf, t0 + 2 * beat, beat * 0.9, root - 12, 0.5f, wrap);
        Bass(buf, t0 + 3.5 * beat, beat * 0.45, root, 0.4f, wrap);
        if (s.guitar) {
            // Scale steps above the chord: root, third, fifth and octave, then back down. Each
            // note lasts 0.45 of a beat, a little less than the half beat to the next.
            const int arp[8] = {0, 2, 4, 7, 4, 2, 4, 2};
            for (int k = 0; k < 8; ++k)
                Pluck(buf, t0 + k * beat / 2, beat * 0.45, Degree(s, deg + arp[k]) + 12, 0.22f, wrap,
                      900 + b * 8 + k);
        }
        if (s.pads)
            for (int k : {0, 2, 4}) Pad(buf, t0, bar * 0.95, Degree(s, deg + k), 0.16f, wrap);
        // The tune: a two-bar motif on the chord, answered an octave up in the second half.
        const int half = b >= s.bars / 2 ? 7 : 0;
        for (int k = 0; k < 8; ++k) {
            const int step = motif[(b % 2) * 8 + k];
            // Bit 7 is the first eighth. 0xee is 11101110 in binary, so the fourth and eighth
            // eighths rest.
            if (!(s.rhythm & (0x80 >> k))) continue;
            if (k == 7 && b % 2) continue;  // breathing room at the end of each phrase
            // step % 5 keeps the tune within five degrees of the chord's root; a step of 5 comes
            // back to the root itself.
            const int note = Degree(s, deg + step % 5 + half) + 12;
            const double dur = (k % 4 == 3 ? 1.0 : 0.45) * beat;
            Lead(buf, t0 + k * beat / 2, dur, note, 0.3f, wrap, s.timbre);
        }
    }
    Normalize(buf);
    return buf;
}

namespace {

// A second-order filter that remembers its last two inputs and outputs between calls of Run.
// Samples have to go through in order, and each sound needs its own instance.
struct Biquad {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Returns the coefficients already divided by a0, with an empty history. Code that retunes a
    // running filter copies only the coefficients, because a fresh history would make the sound
    // jump. A higher q gives a narrower band.
    static Biquad BandPass(double hz, double q) {
        const double w = 2 * M_PI * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        return {alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0};
    }
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

Buffer Blank(double seconds) {
    return Buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f);
}
double T(long i) {
    return static_cast<double>(i) / kRate;
}

// Adds a tone gliding from f0 to f1 onto what the buffer already holds; samples past the end of
// the buffer are dropped. Shape 0 is a sine, 1 a square wave and 2 a sawtooth.
void Tone(Buffer& b, double start, double dur, double f0, double f1, float vol, double decay, int shape = 0) {
    double phase = 0;
    const long s = std::lround(start * kRate), n = std::lround(dur * kRate);
    for (long i = 0; i < n && s + i < static_cast<long>(b.size()); ++i) {
        const double u = static_cast<double>(i) / n, t = T(i);
        // The phase is summed step by step so that the wave stays continuous while the pitch
        // moves. Multiplying the current frequency by the time would bend the glide.
        phase += 2 * M_PI * (f0 + (f1 - f0) * u) / kRate;
        double v = std::sin(phase);
        if (shape == 1) v = v > 0 ? 0.6 : -0.6;
        if (shape == 2) v = std::fmod(phase / (2 * M_PI), 1.0) * 2 - 1;
        // Three factors shape the level: a rise over 1.25 ms, the decay, and a fade over the last
        // 80 samples. The rise and the fade prevent clicks. A decay of 8 leaves about 37% after an
        // eighth of a second.
        const double env = std::min(1.0, t * 800) * std::exp(-t * decay) * std::min(1.0, (n - i) / 80.0);
        b[s + i] += static_cast<float>(vol * env * v);
    }
}

void NoiseBurst(Buffer& b, double start, double dur, double hz0, double hz1, double q, float vol,
                double decay, uint32_t seed) {
    Noise noise(seed);
    const long s = std::lround(start * kRate), n = std::lround(dur * kRate);
    Biquad f = Biquad::BandPass(hz0, q);
    for (long i = 0; i < n && s + i < static_cast<long>(b.size()); ++i) {
        // The centre frequency moves in steps of 64 samples, which spares computing a new filter
        // for each one. The history in f is kept across a step.
        if (i % 64 == 0 && hz1 != hz0) {
            Biquad g = Biquad::BandPass(hz0 + (hz1 - hz0) * i / n, q);
            f.b0 = g.b0;
            f.b1 = g.b1;
            f.b2 = g.b2;
            f.a1 = g.a1;
            f.a2 = g.a2;
        }
        const double t = T(i);
        const double env = std::min(1.0, t * 600) * std::exp(-t * decay) * std::min(1.0, (n - i) / 80.0);
        b[s + i] += static_cast<float>(vol * env * f.Run(noise.Next()) * 3);
    }
}

// Noise that repeats exactly every loop: many partials on the loop's own harmonics.
void PeriodicNoise(Buffer& b, double lowHz, double highHz, float vol, uint32_t seed) {
    const double period = static_cast<double>(b.size()) / kRate;
    Noise dice(seed);
    // Only whole numbers of cycles per buffer are used, so every partial ends where it began. A 2
    // s buffer with a range of 80 to 400 Hz gives k from 160 to 800, half a hertz apart. The
    // buffer must have its final length before the call, and lowHz must be above 0 because the
    // level divides by the root of f.
    const int k0 = static_cast<int>(std::ceil(lowHz * period)), k1 = static_cast<int>(highHz * period);
    for (int k = k0; k <= k1; ++k) {
        const double f = k / period, ph = (dice.Next() + 1) * M_PI, a = vol / std::sqrt(f) * 0.5;
        for (size_t i = 0; i < b.size(); ++i)
            b[i] += static_cast<float>(a * std::sin(2 * M_PI * f * T(i) + ph));
    }
}

// "Let's go!": a buzzing voice through vowel resonances, with the hiss of the s.
Buffer LetsGo() {
    Buffer b = Blank(0.8);
    struct Seg {
        double t0, t1, f1a, f2a, f1b, f2b, amp;
    };
    // Times in seconds, then the first two resonances at the start and end of the segment, then
    // the level. The gap from 0.20 to 0.42 is left for the noise bursts added at the end.
    const Seg segs[] = {{0.00, 0.06, 360, 1300, 450, 1700, 0.5},
                        {0.06, 0.20, 530, 1840, 560, 1750, 1.0},
                        {0.42, 0.78, 520, 950, 360, 720, 1.0}};
    double phase = 0;
    Biquad r1 = Biquad::BandPass(500, 6), r2 = Biquad::BandPass(1500, 8), r3 = Biquad::BandPass(2500, 10);
    for (long i = 0; i < static_cast<long>(b.size()); ++i) {
        const double t = T(i);
        const Seg* seg = nullptr;
        for (const Seg& s : segs)
            if (t >= s.t0 && t < s.t1) seg = &s;
        // The pitch rises from 190 to 202 Hz in the first part, then falls from 240 at 0.42 s to
        // about 208 at 0.78 s.
        const double f0 = t < 0.3 ? 190 + 40 * t : 240 - 90 * (t - 0.42);
        phase += 2 * M_PI * f0 / kRate;
        // The eighth power squeezes each half wave into a narrow pulse, which is rich in overtones
        // for the resonators to pick out.
        const double pulse = std::pow(std::max(0.0, std::sin(phase)), 8) - 0.1;
        if (!seg) {
            // Between segments the filters are fed silence and their output is dropped, so old
            // ringing dies away before the next vowel starts.
            r1.Run(0);
            r2.Run(0);
            r3.Run(0);
            continue;
        }
        if (i % 64 == 0) {
            const double u = (t - seg->t0) / (seg->t1 - seg->t0);
            Biquad a = Biquad::BandPass(seg->f1a + (seg->f1b - seg->f1a) * u, 6);
            Biquad c = Biquad::BandPass(seg->f2a + (seg->f2b - seg->f2a) * u, 8);
            // b1 is left out because BandPass always sets it to 0. The third resonance stays at
            // 2500 Hz throughout.
            r1.b0 = a.b0;
            r1.b2 = a.b2;
            r1.a1 = a.a1;
            r1.a2 = a.a2;
            r2.b0 = c.b0;
            r2.b2 = c.b2;
            r2.a1 = c.a1;
            r2.a2 = c.a2;
        }
        const double u = (t - seg->t0) / (seg->t1 - seg->t0);
        // Fades in over the first eighth of the segment and out over the last sixth; for the 0.36
        // s segment that is 45 ms and 60 ms.
        const double env = seg->amp * std::min(1.0, u * 8) * std::min(1.0, (1 - u) * 6);
        b[i] += static_cast<float>(env * (r1.Run(pulse) * 1.0 + r2.Run(pulse) * 0.6 + r3.Run(pulse) * 0.25));
    }
    NoiseBurst(b, 0.20, 0.03, 3000, 3000, 1.5, 0.25f, 30, 5);  // t
    NoiseBurst(b, 0.24, 0.13, 5500, 6000, 2.0, 0.15f, 2, 6);   // s
    NoiseBurst(b, 0.38, 0.04, 900, 700, 1.5, 0.3f, 30, 7);     // g
    return b;
}

}  // namespace

// Each branch sizes the buffer first, since Tone and NoiseBurst write only inside it. Most layers
// are added together, so their order does not matter except where a branch assigns or multiplies
// samples.
Buffer Effect(const std::string& name) {
    Buffer b;
    if (name == "beep") {
        b = Blank(0.25);
        Tone(b, 0, 0.25, 880, 880, 0.7f, 4);
        Tone(b, 0, 0.25, 1760, 1760, 0.15f, 8);
    } else if (name == "letsgo") {
        b = LetsGo();
    } else if (name == "crash") {
        b = Blank(0.9);
        Tone(b, 0, 0.4, 90, 45, 0.9f, 8);
        NoiseBurst(b, 0, 0.5, 2500, 800, 0.7, 0.8f, 7, 11);
        for (double f : {420.0, 1130.0, 1870.0}) Tone(b, 0.02, 0.7, f, f * 0.98, 0.18f, 6);
        // Five bits of debris, 0.11 s apart, each quieter than the last: 0.25, 0.125 and so on
        // down to 0.05.
        for (int k = 0; k < 5; ++k)
            NoiseBurst(b, 0.25 + k * 0.11, 0.06, 3000, 3000, 3, 0.25f / (k + 1), 30, 20 + k);
    } else if (name == "turbo") {
        b = Blank(1.2);
        Tone(b, 0, 1.15, 70, 520, 0.45f, 0.8, 2);
        Tone(b, 0, 1.15, 140, 1040, 0.15f, 1.2, 2);
        NoiseBurst(b, 0, 1.15, 400, 3000, 1.2, 0.5f, 1.0, 31);
        Tone(b, 0, 0.08, 200, 60, 0.6f, 20);
    } else if (name == "ching") {
        b = Blank(0.6);
        NoiseBurst(b, 0, 0.04, 4000, 4000, 2, 0.4f, 40, 41);
        Tone(b, 0.03, 0.57, 2093, 2093, 0.5f, 5);
        Tone(b, 0.03, 0.57, 3136, 3136, 0.35f, 6);
        Tone(b, 0.03, 0.57, 5274, 5274, 0.15f, 9);
    } else if (name == "engine") {
        // Single-cylinder putter: 36 firings a second, each shaped to start and end at zero.
        b = Blank(2.0);
        Noise noise(51);
        // 36 firings a second make 72 whole ones in the 2 s buffer, so the engine can loop without
        // a seam. A new rate or length must keep that product whole.
        const double fire = 36;
        double rumble = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = T(i), ph = std::fmod(t * fire, 1.0);
            const double putt = std::pow(std::sin(M_PI * ph), 2) * std::exp(-ph * 4);
            double v = 0;
            for (int h = 1; h <= 6; ++h) v += std::sin(2 * M_PI * fire * h * t + h) / h;
            rumble += 0.08 * (noise.Next() - rumble);  // low, throaty exhaust noise
            // This assigns rather than adds, so it has to run before PeriodicNoise. The noise in
            // rumble does not repeat, but putt is 0 at the start of each firing and hides the
            // join.
            b[i] = static_cast<float>(putt * (0.6 * v + 0.6 * rumble));
        }
        PeriodicNoise(b, 80, 400, 0.02f, 52);
    } else if (name == "ride") {
        // Tyres on the road and wind past the helmet, repeating exactly every two seconds.
        b = Blank(2.0);
        PeriodicNoise(b, 40, 1800, 0.05f, 61);
        // The swell moves the level between 0.7 and 1.0, three times a second. That is six whole
        // waves in 2 s, so the loop still closes.
        for (size_t i = 0; i < b.size(); ++i)
            b[i] *= static_cast<float>(0.85 + 0.15 * std::sin(2 * M_PI * 3 * T(i)));
    } else if (name == "vehicle_crash1") {
        b = Blank(0.7);
        Tone(b, 0, 0.35, 110, 50, 0.9f, 9);
        NoiseBurst(b, 0, 0.3, 1500, 600, 0.8, 0.7f, 10, 71);
        for (int k = 0; k < 8; ++k) Tone(b, 0.05 + k * 0.05, 0.2, 3000 + k * 370, 3000 + k * 370, 0.12f, 25);
    } else if (name == "vehicle_crash2") {
        b = Blank(0.8);
        Tone(b, 0, 0.3, 95, 50, 0.8f, 10);
        NoiseBurst(b, 0, 0.25, 1200, 500, 0.8, 0.5f, 12, 72);
        Tone(b, 0.18, 0.5, 415, 405, 0.35f, 1.5, 1);
        Tone(b, 0.18, 0.5, 523, 515, 0.3f, 1.5, 1);
    } else if (name == "vehicle_crash3") {
        b = Blank(0.6);
        NoiseBurst(b, 0, 0.5, 700, 300, 0.6, 0.9f, 6, 73);
        for (double f : {310.0, 870.0, 1420.0}) Tone(b, 0.01, 0.5, f, f * 0.95, 0.2f, 7);
    } else if (name == "psg") {
        b = Blank(0.5);
        Tone(b, 0, 0.2, 1318, 1318, 0.5f, 10);
        Tone(b, 0.11, 0.38, 1760, 1760, 0.55f, 7);
    } else if (name == "boost") {
        b = Blank(0.5);
        const double notes[4] = {1047, 1319, 1568, 2093};
        // Each note starts 0.07 s after the one before and is shortened by as much, so all four
        // ring on together and end at 0.5 s.
        for (int k = 0; k < 4; ++k) Tone(b, k * 0.07, 0.5 - k * 0.07, notes[k], notes[k], 0.4f, 9);
    } else if (name == "pothole") {
        b = Blank(0.4);
        Tone(b, 0, 0.3, 80, 55, 0.9f, 12);
        for (int k = 0; k < 4; ++k) NoiseBurst(b, 0.05 + k * 0.07, 0.05, 2000, 2000, 2, 0.3f, 35, 80 + k);
    } else if (name == "sewer") {
        b = Blank(0.6);
        NoiseBurst(b, 0, 0.45, 600, 1800, 0.7, 0.7f, 6, 90);
        for (int k = 0; k < 4; ++k) Tone(b, 0.12 + k * 0.09, 0.08, 500 + k * 120, 1200 + k * 150, 0.2f, 10);
    } else if (name == "jump") {
        b = Blank(0.5);
        NoiseBurst(b, 0, 0.45, 500, 2500, 1.5, 0.5f, 3, 95);
        Tone(b, 0, 0.4, 300, 520, 0.35f, 4);
    } else if (name == "lifelost") {
        b = Blank(0.7);
        const double notes[3] = {392, 370, 311};
        for (int k = 0; k < 3; ++k)
            Tone(b, k * 0.18, k == 2 ? 0.5 : 0.2, notes[k], notes[k] * (k == 2 ? 0.94 : 1), 0.5f, 3, 2);
    } else if (name == "click") {
        b = Blank(0.12);
        Tone(b, 0, 0.05, 1500, 1200, 0.6f, 60);
        NoiseBurst(b, 0, 0.03, 4000, 4000, 2, 0.3f, 80, 99);
    } else if (name == "whoosh") {
        b = Blank(0.4);
        NoiseBurst(b, 0, 0.4, 300, 2200, 1.2, 0.8f, 2, 101);
    } else {
        throw std::runtime_error("no effect " + name);
    }
    Normalize(b);
    // The engine and the ride are loops, and a fade at their ends would be heard as a dip at every
    // repeat.
    if (name != "engine" && name != "ride") FadeEnds(b, 0.004, 0.02);
    return b;
}

}  // namespace soundgen
