#pragma once

namespace Engine {

// Engine internal: the sound device of windowed runs. The mixer runs on the main thread and its frames
// are queued to the device, which keeps a short queue ahead of what it plays; the queue grows a little
// after each starved moment (a long frame), up to about 200 ms.
class AudioDevice {
public:
    // Opens the default device for 48 kHz stereo floats; without one, the dummy driver. False (reported)
    // when neither opens.
    static bool Open();
    static void Close();
    static bool isOpen();
    // The driver of the open device ("pulseaudio", "alsa", "dummy"...); "" when none is open.
    static const char* driver();
    // Frames to mix now to keep the queue at its target. A device that has stopped (unplugged) is
    // reported and closed.
    static int FramesWanted();
    // Interleaved stereo frames in -1..1.
    static void Queue(const float* interleaved, int frames);
};

}  // namespace Engine
