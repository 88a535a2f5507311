/*
 * Assembles a WAV file in memory by appending fields to one growing byte vector. Header comes
 * first, then the chunks in whatever order a test wants, and Finish last, because it fills in the
 * total size that Header leaves at zero. Nothing checks the order or the values, which is what
 * lets tests leave out chunks or declare wrong sizes.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Engine::Testing {

// Builds WAV images chunk by chunk, so tests can write good files and break them on purpose.
struct WavBytes {
    std::vector<uint8_t> bytes;

    void Tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
    // Writes the low byte first, as WAV requires; bits above the lowest 16 are dropped.
    void U16(uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Header() {
        Tag("RIFF");
        U32(0);  // patched by Finish
        Tag("WAVE");
    }
    // A negative blockAlign means the matching value is worked out: 2 channels of 16 bits give 4
    // bytes. Another value is written as given, and the byte rate follows it.
    void Fmt(uint16_t format, int channels, uint32_t rate, int bits, int blockAlign = -1) {
        Tag("fmt ");
        U32(16);
        U16(format);
        U16(static_cast<uint32_t>(channels));
        U32(rate);
        const int align = blockAlign < 0 ? channels * bits / 8 : blockAlign;
        U32(rate * static_cast<uint32_t>(align));
        U16(static_cast<uint32_t>(align));
        U16(static_cast<uint32_t>(bits));
    }
    void ExtensibleFmt(uint16_t subFormat, int channels, uint32_t rate, int bits) {
        Tag("fmt ");
        // Must equal the number of bytes written below, up to and including the 14 in rest.
        U32(40);
        U16(0xFFFE);
        U16(static_cast<uint32_t>(channels));
        U32(rate);
        U32(rate * static_cast<uint32_t>(channels * bits / 8));
        U16(static_cast<uint32_t>(channels * bits / 8));
        U16(static_cast<uint32_t>(bits));
        U16(22);
        U16(static_cast<uint32_t>(bits));
        U32(channels == 2 ? 3 : 4);
        U16(subFormat);
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                  0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        bytes.insert(bytes.end(), rest, rest + 14);
    }
    // declaredSize changes only the size field, so a chunk can claim more than it holds. The pad
    // byte depends on the real body and is not counted in the size.
    void Chunk(const char* tag, const std::vector<uint8_t>& body, int declaredSize = -1) {
        Tag(tag);
        U32(declaredSize < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declaredSize));
        bytes.insert(bytes.end(), body.begin(), body.end());
        if (body.size() % 2) bytes.push_back(0);
    }
    void Pcm16(const std::vector<int16_t>& samples) {
        std::vector<uint8_t> body;
        for (int16_t s : samples) {
            body.push_back(static_cast<uint8_t>(s & 0xFF));
            body.push_back(static_cast<uint8_t>((static_cast<uint16_t>(s) >> 8) & 0xFF));
        }
        Chunk("data", body);
    }
    void Float32(const std::vector<float>& samples) {
        std::vector<uint8_t> body(samples.size() * 4);
        // Copies the floats in the machine's own byte order, which is the file's order on
        // little-endian machines.
        std::memcpy(body.data(), samples.data(), body.size());
        Chunk("data", body);
    }
    // Needs at least 8 bytes, or the subtraction wraps around. The size leaves out the tag and the
    // size field itself, and goes into bytes 4 to 7.
    std::vector<uint8_t> Finish() {
        const uint32_t size = static_cast<uint32_t>(bytes.size() - 8);
        for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(size >> (8 * i));
        return bytes;
    }
};

}  // namespace Engine::Testing
