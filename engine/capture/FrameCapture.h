#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class PngSequence;
class VideoFile;

// Footage of a windowed run: every drawn frame and the mixed sound, at one picture per frame of a fixed frame
// time. The target names the form: FILE.mp4 (H.264 and AAC), FILE.webm (VP9 and Opus) or DIR/ (numbered PNG
// pictures and a WAV file). What is written appears under the target's name only when Finish succeeds.
class FrameCapture {
public:
    FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;
    // Abandons an unfinished capture.
    ~FrameCapture();

    // False, with why, when the target's name asks for no form this writes or names something that is not a
    // regular file (or, for DIR/, not a folder). Nothing is made.
    static bool CheckTarget(const std::string& target, std::string& why);

    // Starts writing at 1 / frameTime pictures a second (frameTime in seconds, above 0) and takes the mixed
    // sound from the audio module from the next mixed frame on. False, with why in error (a missing encoder,
    // a folder that cannot be written).
    bool Start(const std::string& target, double frameTime, std::string& error);
    bool active() const;
    // Reads the frame drawn last back from the device and writes it (call it after the frame's drawing, before
    // it is shown). False, with why in error; the sound's failures show up here too.
    bool CaptureDrawnFrame(std::string& error);
    // Ends the sound tap, finishes the file and puts it in place.
    bool Finish(std::string& error);
    void Abandon();

    int64_t framesWritten() const;

private:
    static void OnSound(const float* interleaved, int frames, void* self);
    std::unique_ptr<VideoFile> video_;
    std::unique_ptr<PngSequence> pictures_;
    std::vector<uint8_t> pixels_;
    std::string soundError_;
    std::string target_;
};

}  // namespace Engine
