#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// A video file with sound, encoded as it is fed: H.264 and AAC in MP4, or VP9 and Opus in WebM. It is written
// under a temporary name beside the target and renamed over it by Finish, so a run that fails or dies leaves
// no half-written file under the asked name.
class VideoFile {
public:
    enum class Container { Mp4, WebM };

    VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;
    // Abandons an unfinished file.
    ~VideoFile();

    // Checks that the encoders exist and that the temporary file can be made. framesPerSecond is above 0.
    // The picture size is taken from the first frame. False, with why in error.
    bool Open(const std::string& path, Container container, double framesPerSecond, std::string& error);
    bool isOpen() const;
    // One picture, RGBA, four bytes a pixel, rows from the top. Every frame has the first frame's size; an odd
    // width or height loses its last column or row (the encoders need even sizes).
    bool AddFrame(const uint8_t* rgba, int width, int height, std::string& error);
    // Interleaved stereo float samples at 48 kHz, -1..1. Sound that comes before the first frame is kept for it.
    bool AddSound(const float* interleaved, int frames, std::string& error);
    // Drains the encoders, writes the index and renames the file into place.
    bool Finish(std::string& error);
    // Drops the temporary file.
    void Abandon();

    int64_t framesWritten() const;

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
};

}  // namespace Engine
