/*
 * Synthesises nine clips from sines, filtered noise and decaying envelopes, and keeps each one
 * once made. An accessor goes through Cached to FromBankOrMade, which asks the embedded bank first
 * and runs the Make function only if that gives nothing; Synthesise calls the Make function
 * directly. Both routes find their clip in kMakers. Noise and filter states are locals of each
 * Make function, so a clip does not depend on which others were made before it.
 */
#include "game/sound/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/sound/GameSoundBank.h"

using Engine::AudioClip;
using Engine::AudioClipPtr;

namespace {


constexpr double kRate = AudioClip::frequency;
constexpr double kTau = 2.0 * std::numbers::pi;

// Noise of its own seed per sound, so the clips do not depend on (or shift) the game's random draws.
struct Noise {
    // Must not start at 0: shifting and xoring 0 gives 0 again, and Next would return -1 for ever.
    uint32_t state;
    // One xorshift step, then the top 24 bits, which a float holds exactly, scaled into [-1, 1): 0
    // gives -1 and 8388608 gives 0.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

// The share of the gap between output and input that a one-pole low-pass closes per sample: near 0
// for a low cutoff, nearer 1 for a high one.
float PoleCoefficient(double hz) { return static_cast<float>(1.0 - std::exp(-kTau * hz / kRate)); }

// High is what Low leaves over, and both advance the same y. An instance therefore serves one
// signal, with one call per sample.
struct OnePole {
    float y = 0;
    float Low(float x, float a) { return y += a * (x - y); }
    float High(float x, float a) { return x - Low(x, a); }
};

// Band-pass of 0 dB peak gain; the centre may move every sample.
struct BandPass {
    // The last two inputs and outputs. They carry over from call to call while the coefficients do
    // not, which is what lets the centre move.
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float Run(float x, double hz, double q) {
        // A larger q gives a narrower band. The centre has to lie between 0 and half of kRate,
        // where sin(w) is positive and the filter stays stable.
        const double w = kTau * hz / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double b0 = alpha / a0, b2 = -alpha / a0;
        const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
        // There is no x1 term because its coefficient is 0 in this filter.
        const float y = static_cast<float>(b0 * x + b2 * x2 - a1 * y1 - a2 * y2);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Rises from 0 to 1 over `seconds`, so no sound starts with a click.
// sin(p) + second * sin(2p) + third * sin(3p), from one sine and one cosine (the clips are made at start-up,
// sample by sample: sines are most of the game's start-up).
double Harmonics(double p, double second, double third) {
    // Uses sin(2p) = 2sc and sin(3p) = s(3 - 4s²). At a quarter turn s = 1 and c = 0, so the sum
    // is 1 - third.
    const double s = std::sin(p), c = std::cos(p);
    return s + second * (2.0 * s * c) + third * (s * (3.0 - 4.0 * s * s));
}

// The comparison comes first, so a length of 0 gives 1 and is never divided by. Attack(0.001,
// 0.004) is 0.25.
double Attack(double t, double seconds) { return t >= seconds ? 1.0 : t / seconds; }

// Rounded to the nearest frame, since times such as 0.35 are not exact in binary and cutting off
// the fraction could lose a frame.
int64_t Frames(double seconds) { return static_cast<int64_t>(std::llround(seconds * kRate)); }

// Scales by one factor for the whole buffer, which keeps the balance of a stereo clip: with a
// largest magnitude of 2 and a peak of 0.5, every sample is multiplied by 0.25.
void Normalize(std::vector<float>& s, float peak) {
    float most = 0;
    for (float v : s) most = std::max(most, std::fabs(v));
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (most <= 0) return;
    const float scale = peak / most;
    for (float& v : s) v *= scale;
}

// A linear fade to silence over the last `seconds` of a mono clip.
void FadeOut(std::vector<float>& s, double seconds) {
    // A fade longer than the clip is cut to the clip's length, so the first index cannot be
    // negative.
    const int64_t n = std::min<int64_t>(Frames(seconds), static_cast<int64_t>(s.size()));
    const int64_t from = static_cast<int64_t>(s.size()) - n;
    // With n = 4 the gains are 1, 0.75, 0.5 and 0.25, so the fade joins the samples before it at
    // full level.
    for (int64_t i = 0; i < n; ++i)
        s[static_cast<size_t>(from + i)] *= static_cast<float>(n - i) / static_cast<float>(n);
}

// Adds note(u) for u in [0, duration) seconds at `start` into a mono buffer.
template <typename F>
void AddMono(std::vector<float>& s, double start, double duration, F note) {
    const int64_t first = Frames(start);
    const int64_t count = Frames(duration);
    // What runs past the end is dropped here, not wrapped. The note gets the time since its own
    // start, not since the clip's.
    for (int64_t i = 0; i < count && first + i < static_cast<int64_t>(s.size()); ++i)
        s[static_cast<size_t>(first + i)] += static_cast<float>(note(static_cast<double>(i) / kRate));
}

// Adds note(u, channel) into an interleaved stereo loop; what runs past the end wraps to the start, so the
// loop has no seam.
template <typename F>
void AddLooped(std::vector<float>& s, double start, double duration, F note) {
    // Two samples make a frame. The buffer must hold at least one, because the position below is
    // taken modulo this count.
    const int64_t frames = static_cast<int64_t>(s.size()) / 2;
    const int64_t first = Frames(start);
    const int64_t count = Frames(duration);
    for (int64_t i = 0; i < count; ++i) {
        // In the 8 s loop the last bar's pads start at 6 s and last 2.8 s, so their final 0.8 s
        // are added at 0 to 0.8 s.
        const int64_t at = (first + i) % frames;
        const double u = static_cast<double>(i) / kRate;
        // The note is called twice per frame, so it has to work from its arguments and keep no
        // state between calls.
        s[static_cast<size_t>(2 * at)] += static_cast<float>(note(u, 0));
        s[static_cast<size_t>(2 * at + 1)] += static_cast<float>(note(u, 1));
    }
}

AudioClipPtr MakeWhipCrack() {
    const double crackAt = 0.11;
    std::vector<float> s(static_cast<size_t>(Frames(0.35)));
    Noise noise{0x9E3779B9u};
    BandPass swish, tail;
    OnePole crackFilter;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        if (t < crackAt) {
            const double k = t / crackAt;
            // The centre climbs with the square of k, from 500 Hz towards 4000 Hz, and so does the
            // loudness: half way, k² is 0.25, which gives 1375 Hz at a gain of 0.15.
            v = swish.Run(noise.Next(), 500.0 + 3500.0 * k * k, 1.2) * 0.6 * k * k;
        } else {
            const double u = t - crackAt;
            // From here each sample draws noise twice, first for the crack and then for the tail.
            // Adding, dropping or swapping a draw changes the samples that follow, and a bank
            // baked earlier no longer matches.
            v += crackFilter.High(noise.Next(), PoleCoefficient(1500.0)) * std::exp(-u / 0.01);
            // One full sine cycle in 2 ms: it starts and ends at zero, so it joins the rest
            // without a step.
            if (u < 0.002) v += 0.8 * std::sin(kTau * u / 0.002);  // the boom's pressure edge
            v += tail.Run(noise.Next(), 3000.0, 2.0) * 0.6 * std::exp(-u / 0.07);
            v += 0.12 * std::sin(kTau * 1700.0 * u) * std::exp(-u / 0.03);
        }
        s[i] = static_cast<float>(v);
    }
    Normalize(s, 0.85f);
    // The fade only lowers samples, so running it after Normalize cannot lift the clip above its
    // peak.
    FadeOut(s, 0.02);
    // The name has to equal the one in kMakers: the bank stores the clip's own name, and
    // FromBankOrMade looks for the table's.
    return std::make_shared<const AudioClip>("WhipCrack", 1, std::move(s));
}

AudioClipPtr MakeSlap() {
    std::vector<float> s(static_cast<size_t>(Frames(0.2)));
    Noise noise{0x85EBCA6Bu};
    OnePole high, low1, low2;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch falls from 270 Hz towards 150 Hz. The phase is summed step by step because
        // multiplying a changing frequency by t would give a different sweep.
        phase += kTau * (150.0 + 120.0 * std::exp(-t / 0.015)) / kRate;
        double v = 0.4 * std::sin(phase) * std::exp(-t / 0.035) * Attack(t, 0.001);
        float smack = high.High(noise.Next(), PoleCoefficient(800.0));
        // Two equal low-passes in a row cut the highs more steeply than one, and each needs a
        // state of its own.
        smack = low2.Low(low1.Low(smack, PoleCoefficient(6000.0)), PoleCoefficient(6000.0));
        v += 1.2 * smack * std::exp(-t / 0.025) * Attack(t, 0.0005);
        s[i] = static_cast<float>(v);
    }
    Normalize(s, 0.8f);
    FadeOut(s, 0.01);
    return std::make_shared<const AudioClip>("Slap", 1, std::move(s));
}

AudioClipPtr MakeExplosion() {
    std::vector<float> s(static_cast<size_t>(Frames(1.4)));
    // The pops draw from a second generator, so changing them leaves the rumble's noise alone.
    Noise noise{0xC2B2AE35u}, sparks{0x27D4EB2Fu};
    OnePole low1, low2, crackleHigh;
    double phase = 0, crackle = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The noise darkens as the burst ages: the cutoff falls from 4000 Hz towards 300 Hz.
        const float cutoff = PoleCoefficient(300.0 + 3700.0 * std::exp(-t / 0.25));
        const double rumble = low2.Low(low1.Low(noise.Next(), cutoff), cutoff);
        const double envelope = Attack(t, 0.004) * (std::exp(-t / 0.35) + 0.3 * std::exp(-t / 0.9));
        phase += kTau * (30.0 + 50.0 * std::exp(-t / 0.2)) / kRate;
        const double boom = 0.9 * std::sin(phase) * std::exp(-t / 0.3) * Attack(t, 0.006);
        // Sparse pops, fewer as the burst dies down.
        crackle *= 0.97;
        // The level loses 3 % per sample until a draw sets it again. The threshold climbs from
        // 0.9985 to 1 over 0.7 s, so about 0.15 % of draws make a pop at first, half as many
        // midway and none later.
        const float draw = sparks.Next();
        if (t < 0.7 && std::fabs(draw) > 0.9985f + 0.0015f * static_cast<float>(t / 0.7))
            crackle = draw > 0 ? 0.6 : -0.6;
        const double pops = crackleHigh.High(static_cast<float>(crackle), PoleCoefficient(800.0));
        const double v = 4.0 * rumble * envelope + boom + 0.3 * pops;
        // Tanh keeps the sum within -1 and 1 and rounds off the loudest peaks instead of clipping
        // them.
        s[i] = static_cast<float>(std::tanh(1.6 * v));
    }
    Normalize(s, 0.9f);
    FadeOut(s, 0.15);
    return std::make_shared<const AudioClip>("Explosion", 1, std::move(s));
}

// Takes the time since the note began and turns it into a phase itself, unlike Soft, which expects
// a finished phase.
double Bright(double hz, double u) {
    return Harmonics(kTau * hz * u, 0.25, 0.1);
}

AudioClipPtr MakePickUp() {
    std::vector<float> s(static_cast<size_t>(Frames(0.3)));
    AddMono(s, 0.0, 0.075, [](double u) {
        // The first note ends where the second begins, so it falls to zero over its last 5 ms: at
        // 0.0725 s the factor is 0.5. Without this it would break off in mid-wave with a click.
        const double release = u > 0.07 ? (0.075 - u) / 0.005 : 1.0;
        return Bright(987.77, u) * Attack(u, 0.002) * release * std::exp(-u / 0.15);
    });
    AddMono(s, 0.075, 0.225, [](double u) { return Bright(1318.51, u) * Attack(u, 0.002) * std::exp(-u / 0.07); });
    Normalize(s, 0.5f);
    FadeOut(s, 0.01);
    return std::make_shared<const AudioClip>("PickUp", 1, std::move(s));
}

// Mostly odd harmonics: a soft, flute-like tone.
double Soft(double phase) { return Harmonics(phase, 0.05, 0.12); }

AudioClipPtr MakeWinJingle() {
    const double length = 1.6;
    std::vector<float> s(static_cast<size_t>(Frames(length)));
    const double arpeggio[] = {523.25, 659.25, 783.99, 1046.50};
    for (int k = 0; k < 4; ++k) {
        // The notes start at 0, 0.11, 0.22 and 0.33 s and ring to the end of the clip, so they
        // overlap.
        const double start = 0.11 * k, hz = arpeggio[k];
        AddMono(s, start, length - start,
                [hz](double u) { return 0.25 * Soft(kTau * hz * u) * Attack(u, 0.004) * std::exp(-u / 0.22); });
    }
    const double chord[] = {261.63, 523.25, 659.25, 783.99, 1046.50};
    for (double hz : chord) {
        AddMono(s, 0.5, length - 0.5, [hz](double u) {
            // The Attack factor brings the vibrato in over 0.3 s, so the chord opens on a steady
            // pitch.
            const double vibrato = 1.0 + 0.003 * std::sin(kTau * 5.0 * u) * Attack(u, 0.3);
            return 0.25 * Soft(kTau * hz * vibrato * u) * Attack(u, 0.01) * std::exp(-u / 0.45);
        });
    }
    Normalize(s, 0.6f);
    FadeOut(s, 0.2);
    return std::make_shared<const AudioClip>("WinJingle", 1, std::move(s));
}

AudioClipPtr MakeMusicLoop() {
    const double beat = 0.5, bar = 4 * beat;
    const int bars = 4;
    // Four bars of four 0.5 s beats make 8 s, with two samples per frame.
    std::vector<float> s(static_cast<size_t>(2 * Frames(bars * bar)));
    // C, A minor, F, G: pads in the middle octaves, a soft bass an octave or so below (phone speakers
    // drop everything under about 100 Hz, so the bass carries a strong second harmonic).
    const double pads[4][3] = {{261.63, 329.63, 392.00}, {220.00, 261.63, 329.63},
                               {220.00, 261.63, 349.23}, {196.00, 246.94, 293.66}};
    const double bass[4] = {130.81, 110.00, 87.31, 98.00};
    const int pluckOrder[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int b = 0; b < bars; ++b) {
        const double barStart = b * bar;
        for (double hz : pads[b]) {
            // Each pad lasts 0.8 s beyond its bar and dies away while the next bar's pads take 0.4
            // s to rise, which blends the chords.
            AddLooped(s, barStart, bar + 0.8, [hz, bar](double u, int channel) {
                // The left channel is 0.15 % flat and the right as much sharp, so 220 Hz becomes
                // 219.67 and 220.33 Hz, and the slow drift between them widens the pad.
                const double detuned = hz * (channel == 0 ? 0.9985 : 1.0015);
                const double p = kTau * detuned * u;
                const double tone = Harmonics(p, 0.3, 0.1);
                const double release = u > bar ? std::exp(-(u - bar) / 0.25) : 1.0;
                return 0.12 * tone * (u < 0.4 ? u / 0.4 : 1.0) * release;
            });
        }
        for (int half = 0; half < 2; ++half) {
            const double hz = bass[b];
            AddLooped(s, barStart + half * 2 * beat, 2 * beat, [hz, beat](double u, int) {
                const double p = kTau * hz * u;
                // The two bass notes of a bar follow each other directly, so each ramps to zero
                // over its last 20 ms: at 0.99 s the factor is 0.5.
                const double end = 2 * beat - u < 0.02 ? (2 * beat - u) / 0.02 : 1.0;
                return 0.18 * Harmonics(p, 0.5, 0.0) * Attack(u, 0.005) * std::exp(-u / 0.3) * end;
            });
        }
        for (int e = 0; e < 8; ++e) {
            // Plucks play the bar's pad notes an octave higher, one every 0.25 s, louder on the
            // left and the right in turn.
            const double hz = 2.0 * pads[b][pluckOrder[e]];
            const double left = e % 2 == 0 ? 1.0 : 0.55, right = e % 2 == 0 ? 0.55 : 1.0;
            AddLooped(s, barStart + e * beat / 2, 0.6, [hz, left, right](double u, int channel) {
                const double v = 0.08 * Bright(hz, u) * Attack(u, 0.003) * std::exp(-u / 0.12);
                return v * (channel == 0 ? left : right);
            });
        }
    }
    // No FadeOut here: the clip repeats, and a fade would open a gap at the seam that AddLooped
    // closes.
    Normalize(s, 0.3f);
    return std::make_shared<const AudioClip>("MusicLoop", 2, std::move(s));
}




float Pole(double hz) { return static_cast<float>(1.0 - std::exp(-kTau * hz / kRate)); }

// Cuts off a fraction of a frame where Frames rounds, so swapping one for the other may change a
// clip's length by a frame.
std::vector<float> Buffer(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }


// Rises over the first milliseconds and falls to silence over the last ones: no clip starts or ends with a click.
void Edges(std::vector<float>& s, double attack, double release) {
    // Both lengths are held to the clip's size. A length of 0 skips its loop, so nothing is
    // divided by it.
    const size_t a = std::min(s.size(), static_cast<size_t>(attack * kRate));
    const size_t r = std::min(s.size(), static_cast<size_t>(release * kRate));
    // The factor starts at 0, so the first sample is silent; the loop below does the same to the
    // last one.
    for (size_t i = 0; i < a; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(a);
    for (size_t i = 0; i < r; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(r);
}

AudioClipPtr MakeThud() {
    std::vector<float> s = Buffer(0.3);
    Noise noise{0x7d1a2b3cu};
    float low = 0, dirt = 0;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from 125 Hz towards 55 Hz, summed as a phase like the one in MakeSlap.
        phase += kTau * (55.0 + 70.0 * std::exp(-t / 0.04)) / kRate;
        const double body = std::sin(phase) * std::exp(-t / 0.09);
        // Two low-passes in a chain, at 900 and then 300 Hz. Their difference keeps roughly the
        // band between, which is the dirt added to the body.
        low += Pole(900) * (noise.Next() - low);
        dirt += Pole(300) * (low - dirt);
        s[i] = static_cast<float>(body + 1.6 * (low - dirt) * std::exp(-t / 0.03));
    }
    Edges(s, 0.002, 0.05);
    // Runs after Edges, which may have lowered the loudest sample, so the finished clip still
    // reaches its peak.
    Normalize(s, 0.9f);
    return std::make_shared<const AudioClip>("Thud", 1, std::move(s));
}

AudioClipPtr MakeHiss() {
    std::vector<float> s = Buffer(0.9);
    Noise noise{0x51a7e4d9u}, pops{0x0badf00du};
    float low = 0, lower = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Bright noise, high-passed: a hiss; sparse crackles on top: the sizzle.
        const float n = noise.Next();
        // Both filters take the same noise. Despite its name, lower has the higher cutoff, and
        // lower - low leaves about 2500 to 9000 Hz.
        low += Pole(2500) * (n - low);
        lower += Pole(9000) * (n - lower);
        const double hiss = (lower - low) * (t < 0.06 ? t / 0.06 : std::exp(-(t - 0.06) / 0.35));
        // The first draw decides whether there is a crackle, about 1 time in 400; only then does a
        // second draw give its height and sign.
        const double crackle = pops.Next() > 0.995f ? pops.Next() * std::exp(-t / 0.3) : 0.0;
        s[i] = static_cast<float>(hiss + 0.6 * crackle);
    }
    Edges(s, 0.004, 0.1);
    Normalize(s, 0.8f);
    return std::make_shared<const AudioClip>("Hiss", 1, std::move(s));
}

AudioClipPtr MakeClick() {
    std::vector<float> s = Buffer(0.04);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // At the end of the 0.04 s the decay has reached exp(-5), under 1 % of the start.
        s[i] = static_cast<float>((std::sin(kTau * 1800 * t) + 0.4 * std::sin(kTau * 3100 * t)) * std::exp(-t / 0.008));
    }
    Edges(s, 0.0007, 0.01);
    Normalize(s, 0.7f);
    return std::make_shared<const AudioClip>("Click", 1, std::move(s));
}

struct Maker {
    const char* name;
    AudioClipPtr (*make)();
};

// This order is also that of Names and of the clips in the baked bank. A new clip needs an entry
// here, an accessor and a line in Register.
constexpr Maker kMakers[] = {{"WhipCrack", MakeWhipCrack}, {"Slap", MakeSlap},     {"Explosion", MakeExplosion},
                             {"PickUp", MakePickUp},       {"WinJingle", MakeWinJingle}, {"MusicLoop", MakeMusicLoop},
                             {"Thud", MakeThud},           {"Hiss", MakeHiss},     {"Click", MakeClick}};

// The bank's copy when this executable carries one, else made here. A damaged bank is reported once.
AudioClipPtr FromBankOrMade(const char* name, AudioClipPtr (*make)()) {
    const std::span<const uint8_t> bank = GameSoundBank::Embedded();
    if (!bank.empty()) {
        std::string error;
        if (AudioClipPtr clip = GameSoundBank::Decode(bank, name, &error)) return clip;
        // One flag serves all clips, since this function is not a template: a bank that fails for
        // every clip is still reported once.
        static bool reported = false;
        if (!reported) {
            reported = true;
            // An empty error means that the bank reads well but lacks this clip; otherwise the
            // error tells where the bank is damaged.
            Engine::Log::Warning(error.empty() ? std::string("game sound bank: no clip '") + name + "'; synthesising it"
                                               : error + "; synthesising the clips instead");
        }
    }
    return make();
}

// Each Make function gets its own instance and with it its own static clip, which the language
// initialises once even if several threads ask at the same time.
template <AudioClipPtr (*Make)()>
AudioClipPtr Cached() {
    static const AudioClipPtr clip = [] {
        for (const Maker& m : kMakers)
            if (m.make == Make) return FromBankOrMade(m.name, Make);
        // A function that is not in kMakers has no name to look up in the bank, so its clip is
        // synthesised.
        return Make();
    }();
    return clip;
}

}  // namespace

AudioClipPtr GameSounds::WhipCrack() { return Cached<MakeWhipCrack>(); }
AudioClipPtr GameSounds::Slap() { return Cached<MakeSlap>(); }
AudioClipPtr GameSounds::Explosion() { return Cached<MakeExplosion>(); }
AudioClipPtr GameSounds::PickUp() { return Cached<MakePickUp>(); }
AudioClipPtr GameSounds::WinJingle() { return Cached<MakeWinJingle>(); }
AudioClipPtr GameSounds::MusicLoop() { return Cached<MakeMusicLoop>(); }
AudioClipPtr GameSounds::Thud() { return Cached<MakeThud>(); }
AudioClipPtr GameSounds::Hiss() { return Cached<MakeHiss>(); }
AudioClipPtr GameSounds::Click() { return Cached<MakeClick>(); }

std::vector<std::string> GameSounds::Names() {
    std::vector<std::string> names;
    for (const Maker& m : kMakers) names.emplace_back(m.name);
    return names;
}

AudioClipPtr GameSounds::Synthesise(std::string_view name) {
    for (const Maker& m : kMakers)
        if (name == m.name) return m.make();
    return nullptr;
}

// Hands over the accessors, not clips, so nothing is synthesised or decoded in this function
// itself.
void GameSounds::Register() {
    AudioClip::Register("WhipCrack", &GameSounds::WhipCrack);
    AudioClip::Register("Slap", &GameSounds::Slap);
    AudioClip::Register("Explosion", &GameSounds::Explosion);
    AudioClip::Register("PickUp", &GameSounds::PickUp);
    AudioClip::Register("WinJingle", &GameSounds::WinJingle);
    AudioClip::Register("MusicLoop", &GameSounds::MusicLoop);
    AudioClip::Register("Thud", &GameSounds::Thud);
    AudioClip::Register("Hiss", &GameSounds::Hiss);
    AudioClip::Register("Click", &GameSounds::Click);
}
