/*
 * Opens an SDL audio device and feeds it through SDL's queue, falling back to the dummy driver
 * when the first attempt fails. The functions share one static state in which an id of 0 means
 * closed. After opening, a caller asks how many frames are wanted and queues them; the answer is
 * the target depth less what SDL still holds. That question also closes a device that has stopped,
 * so callers must check again whether it is open afterwards.
 */
#include "engine/audio/AudioDevice.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr int kFrameBytes = AudioOutput::channels * static_cast<int>(sizeof(float));
// About 50 ms ahead: three 60 Hz frames, so an ordinary frame never starves the device.
constexpr int kStartTarget = 2400;
constexpr int kMaxTarget = 9600;

struct DeviceState {
    SDL_AudioDeviceID id = 0;
    int targetFrames = kStartTarget;
    bool primed = false;  // something has been queued, so an empty queue means the device starved
    std::string driver;
};

DeviceState& deviceState() {
    static DeviceState d;
    return d;
}

bool TryOpen() {
    auto& d = deviceState();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = AudioOutput::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioOutput::channels;
    want.samples = 512;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d.id == 0) {
        // SDL chooses its driver when the subsystem starts, so it has to be shut down here for the
        // dummy driver set by Open to be picked up on the second try.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    d.driver = name ? name : "";
    d.targetFrames = kStartTarget;
    d.primed = false;
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(d.id, 0);
    return true;
}

}  // namespace

bool AudioDevice::Open() {
    if (isOpen()) return true;
    if (TryOpen()) return true;
    // Copied before the second attempt, whose SDL calls can replace the error text.
    const std::string reason = SDL_GetError();
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (TryOpen()) {
        Log::Warning("audio: no sound device (" + reason + "); playing to the dummy driver");
        return true;
    }
    Log::Error("audio: no sound device (" + reason + ") and the dummy driver failed too (" + SDL_GetError() +
               "); mixing without a device");
    return false;
}

void AudioDevice::Close() {
    auto& d = deviceState();
    if (d.id == 0) return;
    SDL_CloseAudioDevice(d.id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.id = 0;
    d.driver.clear();
}

bool AudioDevice::isOpen() { return deviceState().id != 0; }

const char* AudioDevice::driver() { return deviceState().driver.c_str(); }

int AudioDevice::FramesWanted() {
    auto& d = deviceState();
    if (d.id == 0) return 0;
    if (SDL_GetAudioDeviceStatus(d.id) == SDL_AUDIO_STOPPED) {
        // Unplugged or lost: the queue would never drain again.
        Log::Warning("audio: the sound device (" + d.driver + ") stopped; mixing without a device");
        Close();
        return 0;
    }
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(d.id) / kFrameBytes);
    // Each starved call raises the target by half: 2400, 3600, 5400, 8100, then 9600 where the cap
    // cuts 12150. It does not shrink again until the device is reopened. primed keeps the empty
    // queue of a newly opened device from counting as starvation.
    if (d.primed && queued == 0) d.targetFrames = std::min(kMaxTarget, d.targetFrames * 3 / 2);
    return std::max(0, d.targetFrames - queued);
}

void AudioDevice::Queue(const float* interleaved, int frames) {
    auto& d = deviceState();
    if (d.id == 0 || frames <= 0) return;
    if (SDL_QueueAudio(d.id, interleaved, static_cast<Uint32>(frames * kFrameBytes)) == 0) d.primed = true;
}

}  // namespace Engine
