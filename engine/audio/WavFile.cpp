/*
 * Decodes a WAV image held in memory into a float clip at AudioClip::frequency. Decode walks the
 * chunks to find the format and the sample data, checks both, converts the samples to float and
 * hands them to Resample. The checks run in an order the later arithmetic relies on, and the first
 * failure sets error and returns nullptr. Resample does not depend on the file format: it computes
 * each output frame as a weighted sum of nearby input frames.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

namespace Engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Assembles the value byte by byte, so it reads little-endian data the same on any host and at any
// alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
    uint16_t format = 0;
    int channels = 0;
    uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Words the unsupported-format error, such as "24-bit PCM"; codes other than PCM and float appear
// as plain numbers.
std::string FormatName(uint16_t format, int bits) {
    if (format == kFormatPcm) return std::to_string(bits) + "-bit PCM";
    if (format == kFormatFloat) return std::to_string(bits) + "-bit float";
    return "format code " + std::to_string(format);
}

double Sinc(double x) {
    // At zero the quotient would be 0 / 0; its limit there is 1.
    if (std::fabs(x) < 1e-9) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

}  // namespace

std::shared_ptr<AudioClip> WavFile::Decode(std::span<const uint8_t> bytes, std::string name, std::string& error) {
    const size_t size = bytes.size();
    const uint8_t* b = bytes.data();
    if (size < 12 || !Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }

    std::optional<Format> fmt;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // A chunk header takes 8 bytes: a tag and a size. Fewer bytes than that at the end are
    // ignored.
    while (at + 8 <= size) {
        const uint8_t* chunk = b + at;
        const size_t chunkSize = U32(chunk + 4);
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        // The loop condition guarantees at + 8 <= size, so the subtraction cannot wrap, whereas
        // adding chunkSize to at first could on a 32-bit size_t. In a 100-byte image a chunk at
        // byte 36 may declare at most 56 bytes.
        if (chunkSize > size - at - 8) {
            error = "the '" + id + "' chunk at byte " + std::to_string(at) + " runs past the end of the file (" +
                    std::to_string(chunkSize) + " bytes declared, " + std::to_string(size - at - 8) + " there)";
            return nullptr;
        }
        const uint8_t* body = chunk + 8;
        if (id == "fmt ") {
            if (chunkSize < 16) {
                error = "the 'fmt ' chunk is " + std::to_string(chunkSize) + " bytes, fewer than the 16 it needs";
                return nullptr;
            }
            Format f;
            f.format = U16(body);
            f.channels = U16(body + 2);
            f.rate = U32(body + 4);
            f.blockAlign = U16(body + 12);
            f.bits = U16(body + 14);
            // The extensible form keeps the real sample format further in, so the chunk must be
            // long enough to reach it. From here on such a file is handled like a plain PCM or
            // float one.
            if (f.format == kFormatExtensible) {
                if (chunkSize < 40) {
                    error = "the extensible 'fmt ' chunk is " + std::to_string(chunkSize) + " bytes, fewer than 40";
                    return nullptr;
                }
                f.format = U16(body + 24);  // the first two bytes of the sub-format GUID
            }
            // A later 'fmt ' chunk replaces an earlier one, while for 'data' the first one wins.
            // Both are judged only after the walk, so their order in the file does not matter.
            fmt = f;
        } else if (id == "data" && !data) {
            data = body;
            dataSize = chunkSize;
        }
        // Chunks are padded to an even length and the pad byte is not part of the declared size. A
        // 5-byte chunk at byte 12 puts the next one at 12 + 8 + 5 + 1 = 26. If the last pad byte
        // is absent, at passes size and the loop simply ends.
        at += 8 + chunkSize + (chunkSize & 1);
    }

    if (!fmt) {
        error = "has no 'fmt ' chunk";
        return nullptr;
    }
    if (!data) {
        error = "has no 'data' chunk";
        return nullptr;
    }
    const Format& f = *fmt;
    const bool pcm16 = f.format == kFormatPcm && f.bits == 16;
    const bool float32 = f.format == kFormatFloat && f.bits == 32;
    if (!pcm16 && !float32) {
        error = FormatName(f.format, f.bits) + " samples are not supported (16-bit PCM and 32-bit float are)";
        return nullptr;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = "has " + std::to_string(f.channels) + " channels (mono and stereo are supported)";
        return nullptr;
    }
    // The upper bound also keeps the rate within int for the cast in the Resample call, and the
    // zero check keeps it from dividing by zero.
    if (f.rate == 0 || f.rate > 768000) {
        error = "has a sample rate of " + std::to_string(f.rate) + " Hz";
        return nullptr;
    }
    // Not zero by now, since channels and bits have been checked, so the modulo below is valid.
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes.
    const int frameBytes = f.channels * f.bits / 8;
    if (f.blockAlign != frameBytes) {
        error = "block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
                " channels of " + std::to_string(f.bits) + " bits";
        return nullptr;
    }
    if (dataSize % static_cast<size_t>(frameBytes) != 0) {
        error = "the 'data' chunk of " + std::to_string(dataSize) + " bytes ends inside a frame of " +
                std::to_string(frameBytes) + " bytes";
        return nullptr;
    }
    if (dataSize == 0) {
        error = "holds no samples";
        return nullptr;
    }

    const size_t count = dataSize / static_cast<size_t>(f.bits / 8);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        if (pcm16) {
            // The cast to int16_t restores the sign: bytes 00 80 read as 0x8000, become -32768 and
            // give exactly -1. The largest value, 32767, gives just under 1.
            samples[i] = static_cast<float>(static_cast<int16_t>(U16(data + 2 * i))) / 32768.0f;
        } else {
            // The bits are copied with memcpy because reading them through a float pointer would
            // break the aliasing rules.
            uint32_t raw = U32(data + 4 * i);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            // One NaN or infinity would spread through the filter sums into every output frame
            // near it.
            if (!std::isfinite(v)) {
                error = "sample " + std::to_string(i) + " is not a finite number";
                return nullptr;
            }
            samples[i] = v;
        }
    }
    samples = Resample(samples, f.channels, static_cast<int>(f.rate), AudioClip::frequency);
    return std::make_shared<AudioClip>(std::move(name), f.channels, std::move(samples));
}

// Needs channels of 1 or 2, as acc has two slots, and rates above zero.
std::vector<float> WavFile::Resample(const std::vector<float>& in, int channels, int fromRate, int toRate) {
    if (fromRate == toRate || in.empty()) return in;
    const int64_t inFrames = static_cast<int64_t>(in.size()) / channels;
    const double ratio = static_cast<double>(toRate) / fromRate;
    // One second at 44100 Hz becomes 48000 frames at 48000 Hz. Very short input still gives one
    // frame.
    const int64_t outFrames = std::max<int64_t>(1, std::llround(static_cast<double>(inFrames) * ratio));
    // Cut off at the lower of the two Nyquist rates, in input samples.
    const double cutoff = std::min(1.0, ratio);
    // The filter widens as the cutoff drops, so it keeps the same number of sinc lobes. Going from
    // 96000 to 48000 Hz, cutoff is 0.5 and the filter reaches 32 input frames to each side; when
    // raising the rate it reaches 16.
    const double halfWidth = 16.0 / cutoff;
    std::vector<float> out(static_cast<size_t>(outFrames * channels));
    for (int64_t j = 0; j < outFrames; ++j) {
        // Position of output frame j on the input's time axis. At ratio 0.5, frame 3 sits at input
        // frame 6 and would take frames -26 to 38, which the clamps below cut to those that exist.
        const double t = static_cast<double>(j) / ratio;
        const int64_t first = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(t - halfWidth)));
        const int64_t last = std::min<int64_t>(inFrames - 1, static_cast<int64_t>(std::floor(t + halfWidth)));
        double acc[2] = {0, 0};
        double weightSum = 0;
        for (int64_t i = first; i <= last; ++i) {
            const double d = t - static_cast<double>(i);
            const double u = d / halfWidth;  // -1..1 across the filter
            // The signs are all plus because u is 0 at the centre: the weight is 0.42 + 0.5 + 0.08
            // = 1 there and 0.42 - 0.5 + 0.08 = 0 at either end, so taps fade out smoothly.
            const double blackman =
                0.42 + 0.5 * std::cos(std::numbers::pi * u) + 0.08 * std::cos(2 * std::numbers::pi * u);
            const double w = cutoff * Sinc(cutoff * d) * blackman;
            weightSum += w;
            for (int c = 0; c < channels; ++c) acc[c] += w * in[static_cast<size_t>(i * channels + c)];
        }
        // Dividing by the weights keeps a steady level steady at the clip's edges, where taps are missing.
        const double norm = std::fabs(weightSum) > 1e-9 ? 1.0 / weightSum : 0.0;
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(j * channels + c)] = static_cast<float>(acc[c] * norm);
    }
    return out;
}

}  // namespace Engine
