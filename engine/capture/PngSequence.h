#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/WavWriter.h"

namespace Engine {

// A folder of numbered pictures (frame_000001.png, ...) and the sound beside them (audio.wav), for editing
// software. Everything is written into a temporary folder beside the target and moved into it by Finish: a
// run that fails or dies leaves no half-made sequence under the asked name. Finish replaces the pictures and
// the sound of an earlier capture in that folder and leaves other files alone.
class PngSequence {
public:
    PngSequence() = default;
    PngSequence(const PngSequence&) = delete;
    PngSequence& operator=(const PngSequence&) = delete;
    // Abandons an unfinished sequence.
    ~PngSequence();

    // folder names the target folder (it need not exist). False, with why in error.
    bool Open(const std::string& folder, std::string& error);
    bool isOpen() const { return !temporary_.empty(); }
    // RGBA pixels, four bytes each, rows from the top.
    bool AddFrame(const uint8_t* rgba, int width, int height, std::string& error);
    // Interleaved stereo float samples at 48 kHz.
    void AddSound(const float* interleaved, int frames) { sound_.Write(interleaved, frames); }
    bool Finish(std::string& error);
    void Abandon();

    int64_t framesWritten() const { return frames_; }
    // The name of picture n (from 1).
    static std::string FrameName(int64_t n);

private:
    std::string folder_, temporary_;
    WavWriter sound_;
    int64_t frames_ = 0;
};

}  // namespace Engine
