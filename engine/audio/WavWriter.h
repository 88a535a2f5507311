#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace Engine {

// Streams interleaved float frames into a 16-bit PCM WAV file as they are made, so a long run keeps no
// samples in memory. The file is written under a temporary name beside the target and renamed over it
// when Close succeeds: a run that dies leaves no half-written WAV under the asked name.
class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    // Starts a file for channels (1 or 2) at rate frames per second. False, with why in error, when the
    // target exists but is not a regular file or the temporary file cannot be made.
    bool Open(const std::string& path, int channels, int rate, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // Appends frames; samples are clamped to -1..1. Allocates nothing.
    void Write(const float* interleaved, int frames);
    // Frames appended since Open.
    int64_t framesWritten() const { return frames_; }
    // Finishes the header and renames the file into place. False, with why in error, when a write failed.
    bool Close(std::string& error);
    // Drops the temporary file (a run that failed).
    void Abandon();

    // Whether path may be written: it does not exist yet, or it is a regular file.
    static bool IsWritableTarget(const std::string& path, std::string& error);

private:
    std::FILE* file_ = nullptr;
    std::string path_, temp_;
    int channels_ = 0, rate_ = 0;
    int64_t frames_ = 0;
    bool failed_ = false;
    int16_t buffer_[2048]{};
};

}  // namespace Engine
