/*
 * Streams float frames to disk as 16-bit PCM, under a temporary name until the file is complete.
 * Open writes a header with a data size of zero, Write appends converted blocks and counts frames,
 * and Close rewrites the header with the real size before renaming. A failed write sets failed_,
 * which Close turns into an error. An open file_ means a temporary file exists, and Abandon, also
 * run by the destructor, removes it.
 */
#include "engine/audio/WavWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

constexpr long kHeaderBytes = 44;

void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Fills exactly kHeaderBytes. The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36
// plus the data. Stereo at 48000 Hz gives 192000 bytes per second and 4 bytes per frame.
void Header(uint8_t* h, int channels, int rate, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, static_cast<uint16_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(rate));
    Put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    Put16(h + 32, static_cast<uint16_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() { Abandon(); }

bool WavWriter::IsWritableTarget(const std::string& path, std::string& error) {
    struct stat st {};
    // Any stat failure counts as a missing target; a directory that cannot be written shows up
    // when Open creates the temporary file.
    if (stat(path.c_str(), &st) != 0) return true;
    if (S_ISREG(st.st_mode)) return true;
    error = path + ": not a regular file";
    return false;
}

bool WavWriter::Open(const std::string& path, int channels, int rate, std::string& error) {
    // A file still open from an earlier Open is dropped, not finished.
    Abandon();
    if (!IsWritableTarget(path, error)) return false;
    path_ = path;
    temp_ = path + ".partial";
    file_ = std::fopen(temp_.c_str(), "wb");
    if (!file_) {
        error = temp_ + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    channels_ = channels;
    rate_ = rate;
    frames_ = 0;
    failed_ = false;
    uint8_t h[kHeaderBytes];
    Header(h, channels_, rate_, 0);
    // Open still returns true if this write falls short; the failure is reported by Close.
    failed_ = std::fwrite(h, 1, sizeof h, file_) != sizeof h;
    return true;
}

void WavWriter::Write(const float* interleaved, int frames) {
    if (!file_) return;
    // Whole frames per block: 2048 samples hold 1024 stereo frames.
    const int perBlock = static_cast<int>(std::size(buffer_)) / channels_;
    while (frames > 0) {
        const int n = std::min(frames, perBlock);
        const int samples = n * channels_;
        // Clamping comes before scaling so that loud samples saturate and do not wrap in the cast.
        // 1 becomes 32767 and -1 becomes -32767.
        for (int i = 0; i < samples; ++i)
            buffer_[i] = static_cast<int16_t>(std::lround(std::clamp(interleaved[i], -1.0f, 1.0f) * 32767.0f));
        if (std::fwrite(buffer_, sizeof(int16_t), static_cast<size_t>(samples), file_) != static_cast<size_t>(samples))
            failed_ = true;
        frames_ += n;
        interleaved += samples;
        frames -= n;
    }
}

bool WavWriter::Close(std::string& error) {
    if (!file_) return true;
    const uint64_t bytes = static_cast<uint64_t>(frames_) * static_cast<uint64_t>(channels_) * 2;
    // The header stores 36 + bytes in 32 bits, so the limit is lowered by 36 to keep that sum from
    // wrapping.
    if (bytes > 0xFFFFFFFFull - 36) {
        error = path_ + ": more sound than a WAV file holds (4 GB)";
        Abandon();
        return false;
    }
    uint8_t h[kHeaderBytes];
    Header(h, channels_, rate_, static_cast<uint32_t>(bytes));
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
    // fclose flushes what is still buffered and can fail on a full disk, so its result must be
    // known before the rename.
    if (std::fclose(file_) != 0) failed_ = true;
    // Cleared on success and failure alike, so the destructor's Abandon does not close the file
    // twice.
    file_ = nullptr;
    if (failed_) {
        error = temp_ + ": writing failed";
        std::remove(temp_.c_str());
        return false;
    }
    if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
        error = path_ + ": cannot be replaced (" + std::strerror(errno) + ")";
        std::remove(temp_.c_str());
        return false;
    }
    return true;
}

void WavWriter::Abandon() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(temp_.c_str());
}

}  // namespace Engine
