#include "bc3_encoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace artgen {

namespace {

constexpr int kSide = 4;
constexpr int kTexels = kSide * kSide;
constexpr int kBlockBytes = 16;
constexpr int kRefinePasses = 4;  // least-squares passes over the colour indices
// Squared error of a block (8-bit units, summed over its colours) below which searching every
// cut of its texels gains too little for its cost: about 4 a channel.
constexpr long kRunsWorthTrying = 800;
constexpr int kPolishRounds = 8;  // most blocks settle within a few
constexpr long kNoFit = std::numeric_limits<long>::max();

int Widen(int q, int bits) {
    return bits == 5 ? (q << 3) | (q >> 2) : (q << 2) | (q >> 4);
}

// ---- Alpha ----

struct AlphaFit {
    int a0 = 0;
    int a1 = 0;
    std::array<std::uint8_t, kTexels> index{};
    long error = kNoFit;
};

// The values a pair of alpha endpoints stands for, as the GPU derives them.
void AlphaValues(int a0, int a1, int out[8]) {
    out[0] = a0;
    out[1] = a1;
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) out[1 + i] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i <= 4; ++i) out[1 + i] = ((5 - i) * a0 + i * a1) / 5;
        out[6] = 0;
        out[7] = 255;
    }
}

// Nearest value for each texel; no fit when a fully transparent or fully opaque texel would not
// come back exactly (the renderer skips blending on rows it knows to be opaque).
AlphaFit FitAlphaPair(const std::uint8_t* alpha, int a0, int a1) {
    int values[8];
    AlphaValues(a0, a1, values);
    AlphaFit fit;
    fit.a0 = a0;
    fit.a1 = a1;
    long error = 0;
    for (int t = 0; t < kTexels; ++t) {
        int best = 0;
        int bestDiff = 1 << 30;
        for (int i = 0; i < 8; ++i) {
            const int diff = std::abs(values[i] - alpha[t]);
            if (diff < bestDiff) {
                bestDiff = diff;
                best = i;
            }
        }
        if (bestDiff != 0 && (alpha[t] == 0 || alpha[t] == 255)) return AlphaFit{};
        fit.index[t] = static_cast<std::uint8_t>(best);
        error += static_cast<long>(bestDiff) * bestDiff;
    }
    fit.error = error;
    return fit;
}

void KeepBetter(AlphaFit& best, const AlphaFit& candidate) {
    if (candidate.error < best.error) best = candidate;
}

// Every pair of the block's own alphas as endpoints, in either mode, then each endpoint moved a
// step at a time while the block comes closer. The eight-value mode has no exact 0 or 255 but
// its endpoints, so a block holding either keeps it as one there.
AlphaFit FitAlpha(const std::uint8_t* alpha) {
    bool seen[256] = {};
    int values[kTexels];
    int count = 0;
    for (int t = 0; t < kTexels; ++t) {
        if (!seen[alpha[t]]) values[count++] = alpha[t];
        seen[alpha[t]] = true;
    }
    std::sort(values, values + count);
    int inner[kTexels];  // neither transparent nor opaque
    int innerCount = 0;
    for (int i = 0; i < count; ++i) {
        if (values[i] != 0 && values[i] != 255) inner[innerCount++] = values[i];
    }
    if (innerCount <= 1) {
        const int only = innerCount == 1 ? inner[0] : 0;
        return FitAlphaPair(alpha, only, only);  // six values: exact
    }

    AlphaFit best;
    for (int i = 0; i < innerCount; ++i) {
        for (int j = i; j < innerCount; ++j) KeepBetter(best, FitAlphaPair(alpha, inner[i], inner[j]));
    }
    const int lo = values[0], hi = values[count - 1];
    for (int i = 0; i < count; ++i) {
        if (lo == 0 && values[i] != 0) break;
        for (int j = count - 1; j > i; --j) {
            if (hi == 255 && values[j] != 255) break;
            KeepBetter(best, FitAlphaPair(alpha, values[j], values[i]));
        }
    }

    for (int round = 0; round < kPolishRounds && best.error > 0; ++round) {
        const AlphaFit before = best;
        const bool eight = before.a0 > before.a1;
        for (int side = 0; side < 2; ++side) {
            for (int step : {-1, 1}) {
                int a0 = before.a0, a1 = before.a1;
                (side == 0 ? a0 : a1) += step;
                if (a0 < 0 || a1 < 0 || a0 > 255 || a1 > 255 || (a0 > a1) != eight) continue;
                KeepBetter(best, FitAlphaPair(alpha, a0, a1));
            }
        }
        if (best.error == before.error) break;
    }
    return best;
}

// ---- Colour ----

struct Endpoint {
    int q[3] = {0, 0, 0};  // 5, 6 and 5 bits

    unsigned Packed() const { return static_cast<unsigned>((q[0] << 11) | (q[1] << 5) | q[2]); }
};

constexpr int kBits[3] = {5, 6, 5};

struct ColourFit {
    Endpoint e0, e1;
    std::array<std::uint8_t, kTexels> index{};
    long error = kNoFit;
};

// What the block's texels are to become, and how much each counts when the endpoints are fitted.
struct ColourTarget {
    int rgb[kTexels][3];
    int alpha[kTexels];  // as decoded: the decoder clamps each colour channel to it
    float weight[kTexels];
};

// Four colours in 4-colour mode, every channel clamped to each texel's decoded alpha when scored.
// Scoring stops, with no fit, once the error reaches bound.
ColourFit Score(const ColourTarget& target, const Endpoint& e0, const Endpoint& e1, long bound = kNoFit) {
    int palette[3][4];
    for (int ch = 0; ch < 3; ++ch) {
        const int c0 = Widen(e0.q[ch], kBits[ch]), c1 = Widen(e1.q[ch], kBits[ch]);
        palette[ch][0] = c0;
        palette[ch][1] = c1;
        palette[ch][2] = (2 * c0 + c1) / 3;
        palette[ch][3] = (c0 + 2 * c1) / 3;
    }
    ColourFit fit;
    fit.e0 = e0;
    fit.e1 = e1;
    long error = 0;
    for (int t = 0; t < kTexels; ++t) {
        const int a = target.alpha[t];
        int e[4] = {0, 0, 0, 0};
        for (int ch = 0; ch < 3; ++ch) {
            for (int i = 0; i < 4; ++i) {
                const int d = std::min(palette[ch][i], a) - target.rgb[t][ch];
                e[i] += d * d;
            }
        }
        int best = 0;
        for (int i = 1; i < 4; ++i) {
            if (e[i] < e[best]) best = i;
        }
        fit.index[t] = static_cast<std::uint8_t>(best);
        error += e[best];
        if (error >= bound) return ColourFit{};
    }
    fit.error = error;
    return fit;
}

void KeepBetter(ColourFit& best, const ColourFit& candidate) {
    if (candidate.error < best.error) best = candidate;
}

// The nearest 565 endpoint to a colour of 8-bit channels (clamped into range).
Endpoint Quantise(const float colour[3]) {
    Endpoint e;
    for (int ch = 0; ch < 3; ++ch) {
        const int top = (1 << kBits[ch]) - 1;
        const float v = std::clamp(colour[ch], 0.0f, 255.0f);
        const int guess = static_cast<int>(std::lround(v * top / 255.0f));
        int best = guess;
        float bestDiff = 1e9f;
        for (int q = std::max(0, guess - 1); q <= std::min(top, guess + 1); ++q) {
            const float diff = std::fabs(static_cast<float>(Widen(q, kBits[ch])) - v);
            if (diff < bestDiff) {
                bestDiff = diff;
                best = q;
            }
        }
        e.q[ch] = best;
    }
    return e;
}

// For each 8-bit value, the endpoint pair whose colour a third of the way along comes nearest
// to it: a flat block then lands closer than its nearest 565 colour.
struct FlatPair {
    std::uint8_t near = 0;  // the endpoint the texels sit closer to
    std::uint8_t far = 0;
};

std::array<FlatPair, 256> MakeFlatPairs(int bits) {
    std::array<FlatPair, 256> pairs{};
    const int top = (1 << bits) - 1;
    for (int v = 0; v < 256; ++v) {
        int bestDiff = 1 << 30, bestSpread = 1 << 30;
        for (int n = 0; n <= top; ++n) {
            for (int f = 0; f <= top; ++f) {
                const int cn = Widen(n, bits), cf = Widen(f, bits);
                const int diff = std::abs((2 * cn + cf) / 3 - v);
                // Of equally near pairs, the closest endpoints, so decoders that round the thirds
                // differently still land near.
                const int spread = std::abs(cn - cf);
                if (diff < bestDiff || (diff == bestDiff && spread < bestSpread)) {
                    bestDiff = diff;
                    bestSpread = spread;
                    pairs[v] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(f)};
                }
            }
        }
    }
    return pairs;
}

ColourFit FitFlat(const ColourTarget& target, const float colour[3]) {
    static const std::array<FlatPair, 256> pairs5 = MakeFlatPairs(5);
    static const std::array<FlatPair, 256> pairs6 = MakeFlatPairs(6);
    Endpoint near, far;
    for (int ch = 0; ch < 3; ++ch) {
        const int v = static_cast<int>(std::lround(std::clamp(colour[ch], 0.0f, 255.0f)));
        const FlatPair& pair = (kBits[ch] == 6 ? pairs6 : pairs5)[v];
        near.q[ch] = pair.near;
        far.q[ch] = pair.far;
    }
    return Score(target, near, far);
}

// Endpoints that best fit the given indices in the least-squares sense, weighted.
bool SolveEndpoints(const ColourTarget& target, const std::array<std::uint8_t, kTexels>& index, Endpoint& e0,
                    Endpoint& e1) {
    static constexpr float kAlong[4] = {0.0f, 1.0f, 1.0f / 3.0f, 2.0f / 3.0f};  // share of e1
    float aa = 0, ab = 0, bb = 0, ax[3] = {0, 0, 0}, bx[3] = {0, 0, 0};
    for (int t = 0; t < kTexels; ++t) {
        const float w = target.weight[t];
        if (w <= 0) continue;
        const float b = kAlong[index[t]], a = 1.0f - b;
        aa += w * a * a;
        ab += w * a * b;
        bb += w * b * b;
        for (int ch = 0; ch < 3; ++ch) {
            ax[ch] += w * a * target.rgb[t][ch];
            bx[ch] += w * b * target.rgb[t][ch];
        }
    }
    const float det = aa * bb - ab * ab;
    if (std::fabs(det) < 1e-6f * (aa + bb) * (aa + bb) || det == 0) return false;
    float c0[3], c1[3];
    for (int ch = 0; ch < 3; ++ch) {
        c0[ch] = (bb * ax[ch] - ab * bx[ch]) / det;
        c1[ch] = (aa * bx[ch] - ab * ax[ch]) / det;
    }
    e0 = Quantise(c0);
    e1 = Quantise(c1);
    return true;
}

// Of every way to cut the texels, in their order along the axis, into four runs (one a colour
// of the palette), the one whose least-squares endpoints leave the smallest weighted error.
// Sums of each prefix make a cut cost a handful of multiplications.
ColourFit FitRuns(const ColourTarget& target, const float mean[3], const float axis[3]) {
    int order[kTexels];
    float along[kTexels];
    int count = 0;
    for (int t = 0; t < kTexels; ++t) {
        if (target.weight[t] <= 0) continue;
        float p = 0;
        for (int ch = 0; ch < 3; ++ch) p += (target.rgb[t][ch] - mean[ch]) * axis[ch];
        along[t] = p;
        order[count++] = t;
    }
    std::sort(order, order + count, [&](int a, int b) { return along[a] > along[b]; });
    float weights[kTexels + 1] = {0};
    float sums[kTexels + 1][3] = {{0, 0, 0}};
    for (int k = 0; k < count; ++k) {
        const int t = order[k];
        weights[k + 1] = weights[k] + target.weight[t];
        for (int ch = 0; ch < 3; ++ch) sums[k + 1][ch] = sums[k][ch] + target.weight[t] * target.rgb[t][ch];
    }
    // Runs [0,i) at e0, [i,j) a third of the way, [j,k) two thirds, [k,count) at e1. What the two
    // endpoints see of a cut: weights aa, ab, bb and weighted colours ax, bx, summed a run at a
    // time so that the innermost loop adds only the last two runs.
    constexpr float kNinth = 1.0f / 9, kThird = 1.0f / 3;
    struct Sums {
        float aa, ab, bb, ax[3], bx[3];
    };
    const auto firstRuns = [&](int i, int j) {
        const float w0 = weights[i], w1 = weights[j] - weights[i];
        Sums r{w0 + 4 * kNinth * w1, 2 * kNinth * w1, kNinth * w1, {}, {}};
        for (int ch = 0; ch < 3; ++ch) {
            const float x1 = sums[j][ch] - sums[i][ch];
            r.ax[ch] = sums[i][ch] + 2 * kThird * x1;
            r.bx[ch] = kThird * x1;
        }
        return r;
    };
    const auto allRuns = [&](const Sums& first, int j, int k) {
        const float w2 = weights[k] - weights[j], w3 = weights[count] - weights[k];
        Sums r{first.aa + kNinth * w2, first.ab + 2 * kNinth * w2, first.bb + 4 * kNinth * w2 + w3, {}, {}};
        for (int ch = 0; ch < 3; ++ch) {
            const float x2 = sums[k][ch] - sums[j][ch], x3 = sums[count][ch] - sums[k][ch];
            r.ax[ch] = first.ax[ch] + kThird * x2;
            r.bx[ch] = first.bx[ch] + 2 * kThird * x2 + x3;
        }
        return r;
    };
    // At the least-squares endpoints the error is a constant less (bb|ax|^2 - 2ab ax.bx + aa|bx|^2)
    // / det: compared without dividing.
    float bestGain = 0, bestDet = 1;
    int bestCut[3] = {-1, -1, -1};
    for (int i = 0; i <= count; ++i) {
        for (int j = i; j <= count; ++j) {
            const Sums first = firstRuns(i, j);
            for (int k = j; k <= count; ++k) {
                const Sums r = allRuns(first, j, k);
                const float det = r.aa * r.bb - r.ab * r.ab;
                if (det <= 1e-4f) continue;
                float xx = 0, xy = 0, yy = 0;
                for (int ch = 0; ch < 3; ++ch) {
                    xx += r.ax[ch] * r.ax[ch];
                    xy += r.ax[ch] * r.bx[ch];
                    yy += r.bx[ch] * r.bx[ch];
                }
                const float gain = r.bb * xx - 2 * r.ab * xy + r.aa * yy;
                if (gain * bestDet > bestGain * det) {
                    bestGain = gain;
                    bestDet = det;
                    bestCut[0] = i;
                    bestCut[1] = j;
                    bestCut[2] = k;
                }
            }
        }
    }
    if (bestCut[0] < 0) return ColourFit{};
    const Sums r = allRuns(firstRuns(bestCut[0], bestCut[1]), bestCut[1], bestCut[2]);
    float a[3], b[3];
    for (int ch = 0; ch < 3; ++ch) {
        a[ch] = (r.bb * r.ax[ch] - r.ab * r.bx[ch]) / bestDet;
        b[ch] = (r.aa * r.bx[ch] - r.ab * r.ax[ch]) / bestDet;
    }
    return Score(target, Quantise(a), Quantise(b));
}

// Moves one endpoint channel a step at a time while the block comes closer: the fits above
// work on unrounded colours and ignore the clamp to alpha, the score does not.
void Polish(const ColourTarget& target, ColourFit& best) {
    for (int round = 0; round < kPolishRounds && best.error > 0; ++round) {
        bool closer = false;
        for (int side = 0; side < 2; ++side) {
            for (int ch = 0; ch < 3; ++ch) {
                for (int step : {-1, 1}) {
                    Endpoint e0 = best.e0, e1 = best.e1;
                    int& q = (side == 0 ? e0 : e1).q[ch];
                    q += step;
                    if (q < 0 || q >= (1 << kBits[ch])) continue;
                    const ColourFit moved = Score(target, e0, e1, best.error);
                    if (moved.error < best.error) {
                        best = moved;
                        closer = true;
                    }
                }
            }
        }
        if (!closer) break;
    }
}

ColourFit FitColour(const ColourTarget& target) {
    float total = 0, mean[3] = {0, 0, 0};
    for (int t = 0; t < kTexels; ++t) {
        total += target.weight[t];
        for (int ch = 0; ch < 3; ++ch) mean[ch] += target.weight[t] * target.rgb[t][ch];
    }
    if (total <= 0) return Score(target, Endpoint{}, Endpoint{});  // nothing shows
    for (float& m : mean) m /= total;

    ColourFit best = FitFlat(target, mean);
    if (best.error == 0) return best;

    // The principal axis of the visible texels' colours, by power iteration.
    float cov[3][3] = {};
    for (int t = 0; t < kTexels; ++t) {
        const float w = target.weight[t];
        float d[3];
        for (int ch = 0; ch < 3; ++ch) d[ch] = target.rgb[t][ch] - mean[ch];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) cov[i][j] += w * d[i] * d[j];
        }
    }
    float axis[3] = {1.0f, 1.0f, 1.0f};
    for (int step = 0; step < 8; ++step) {
        float next[3];
        for (int i = 0; i < 3; ++i) next[i] = cov[i][0] * axis[0] + cov[i][1] * axis[1] + cov[i][2] * axis[2];
        const float length = std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2]);
        if (length < 1e-12f) break;
        for (int i = 0; i < 3; ++i) axis[i] = next[i] / length;
    }
    float lo = 0, hi = 0;
    for (int t = 0; t < kTexels; ++t) {
        if (target.weight[t] <= 0) continue;
        float along = 0;
        for (int ch = 0; ch < 3; ++ch) along += (target.rgb[t][ch] - mean[ch]) * axis[ch];
        lo = std::min(lo, along);
        hi = std::max(hi, along);
    }
    float c0[3], c1[3];
    for (int ch = 0; ch < 3; ++ch) {
        c0[ch] = mean[ch] + hi * axis[ch];
        c1[ch] = mean[ch] + lo * axis[ch];
    }
    ColourFit current = Score(target, Quantise(c0), Quantise(c1));
    KeepBetter(best, current);

    for (int pass = 0; pass < kRefinePasses && best.error > 0; ++pass) {
        Endpoint e0, e1;
        if (!SolveEndpoints(target, current.index, e0, e1)) break;
        const ColourFit next = Score(target, e0, e1);
        if (next.error >= current.error) break;
        current = next;
        KeepBetter(best, current);
    }
    if (best.error > kRunsWorthTrying) KeepBetter(best, FitRuns(target, mean, axis));
    Polish(target, best);
    return best;
}

// ---- Block ----

void WriteAlpha(const AlphaFit& fit, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(fit.a0);
    out[1] = static_cast<std::uint8_t>(fit.a1);
    std::uint64_t bits = 0;
    for (int t = 0; t < kTexels; ++t) bits |= static_cast<std::uint64_t>(fit.index[t]) << (3 * t);
    for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The larger endpoint first, so that decoders which would read the block in 3-colour mode
// (first endpoint not larger) see the same colours; equal endpoints use the first alone.
void WriteColour(ColourFit fit, std::uint8_t* out) {
    unsigned c0 = fit.e0.Packed(), c1 = fit.e1.Packed();
    if (c0 < c1) {
        std::swap(c0, c1);
        for (auto& i : fit.index) i ^= 1;  // 0<->1 and 2<->3
    } else if (c0 == c1) {
        fit.index.fill(0);
    }
    out[0] = static_cast<std::uint8_t>(c0);
    out[1] = static_cast<std::uint8_t>(c0 >> 8);
    out[2] = static_cast<std::uint8_t>(c1);
    out[3] = static_cast<std::uint8_t>(c1 >> 8);
    std::uint32_t bits = 0;
    for (int t = 0; t < kTexels; ++t) bits |= static_cast<std::uint32_t>(fit.index[t]) << (2 * t);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

void EncodeBc3Block(const std::uint8_t* rgba, std::uint8_t* block) {
    std::uint8_t alpha[kTexels];
    for (int t = 0; t < kTexels; ++t) alpha[t] = rgba[4 * t + 3];
    const AlphaFit alphaFit = FitAlpha(alpha);
    WriteAlpha(alphaFit, block);

    int values[8];
    AlphaValues(alphaFit.a0, alphaFit.a1, values);
    ColourTarget target;
    for (int t = 0; t < kTexels; ++t) {
        for (int ch = 0; ch < 3; ++ch) target.rgb[t][ch] = rgba[4 * t + ch];
        target.alpha[t] = values[alphaFit.index[t]];
        // A faint texel's colour can go wrong by no more than its alpha, so it counts that much.
        target.weight[t] = alpha[t] / 255.0f;
    }
    WriteColour(FitColour(target), block + 8);
}

std::vector<std::uint8_t> EncodeBc3(const std::uint8_t* rgba, int width, int height, std::size_t rowBytes) {
    if (width < 0 || height < 0 || width % kSide != 0 || height % kSide != 0) {
        throw std::invalid_argument(
            "a block-compressed picture must be a multiple of 4 texels each way, not " +
            std::to_string(width) + "x" + std::to_string(height));
    }
    const int blocksWide = width / kSide, blocksHigh = height / kSide;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(blocksWide) * blocksHigh * kBlockBytes);
    std::uint8_t texels[kTexels * 4];
    std::uint8_t* block = out.data();
    for (int by = 0; by < blocksHigh; ++by) {
        for (int bx = 0; bx < blocksWide; ++bx) {
            for (int y = 0; y < kSide; ++y) {
                const std::uint8_t* row = rgba + (static_cast<std::size_t>(by) * kSide + y) * rowBytes +
                                          static_cast<std::size_t>(bx) * kSide * 4;
                std::copy_n(row, kSide * 4, texels + y * kSide * 4);
            }
            EncodeBc3Block(texels, block);
            block += kBlockBytes;
        }
    }
    return out;
}

}  // namespace artgen
