#include "game/sound/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

using Engine::AudioClip;
using Engine::AudioClipPtr;

namespace {

constexpr double kRate = AudioClip::frequency;
constexpr double kTau = 2.0 * std::numbers::pi;

// Noise of its own seed per sound, so the clips do not shift the game's random draws.
struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

float Pole(double hz) { return static_cast<float>(1.0 - std::exp(-kTau * hz / kRate)); }

std::vector<float> Buffer(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

void Normalize(std::vector<float>& s, float peak) {
    float most = 0;
    for (float v : s) most = std::max(most, std::fabs(v));
    if (most <= 0) return;
    for (float& v : s) v *= peak / most;
}

// Rises over the first milliseconds and falls to silence over the last ones: no clip starts or ends with a click.
void Edges(std::vector<float>& s, double attack, double release) {
    const size_t a = std::min(s.size(), static_cast<size_t>(attack * kRate));
    const size_t r = std::min(s.size(), static_cast<size_t>(release * kRate));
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
        phase += kTau * (55.0 + 70.0 * std::exp(-t / 0.04)) / kRate;
        const double body = std::sin(phase) * std::exp(-t / 0.09);
        low += Pole(900) * (noise.Next() - low);
        dirt += Pole(300) * (low - dirt);
        s[i] = static_cast<float>(body + 1.6 * (low - dirt) * std::exp(-t / 0.03));
    }
    Edges(s, 0.002, 0.05);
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
        low += Pole(2500) * (n - low);
        lower += Pole(9000) * (n - lower);
        const double hiss = (lower - low) * (t < 0.06 ? t / 0.06 : std::exp(-(t - 0.06) / 0.35));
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
        s[i] = static_cast<float>((std::sin(kTau * 1800 * t) + 0.4 * std::sin(kTau * 3100 * t)) * std::exp(-t / 0.008));
    }
    Edges(s, 0.0007, 0.01);
    Normalize(s, 0.7f);
    return std::make_shared<const AudioClip>("Click", 1, std::move(s));
}

template <AudioClipPtr (*Make)()>
AudioClipPtr Cached() {
    static const AudioClipPtr clip = Make();
    return clip;
}

}  // namespace

AudioClipPtr GameSounds::Thud() { return Cached<MakeThud>(); }
AudioClipPtr GameSounds::Hiss() { return Cached<MakeHiss>(); }
AudioClipPtr GameSounds::Click() { return Cached<MakeClick>(); }

void GameSounds::Register() {
    AudioClip::Register("Thud", &GameSounds::Thud);
    AudioClip::Register("Hiss", &GameSounds::Hiss);
    AudioClip::Register("Click", &GameSounds::Click);
}
