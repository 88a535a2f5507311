/*
 * Drives the sound once per frame from an end-of-frame hook: it opens or closes the device,
 * decides how many frames are due and mixes them in blocks. Each block goes from the mixer to the
 * output history, is clamped in place, then goes on to the device, the recording and the tap. The
 * number due follows the device's queue, or the unscaled frame time when no device is open or a
 * tap is set. A reset hook puts the state back to its start between runs.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {

struct AudioModuleState {
    bool installed = false;
    bool deviceTried = false;  // once per run: a machine without sound is reported once
    double carry = 0;          // the fraction of a frame owed to the next frame
    int64_t mixed = 0;
    std::array<float, 2 * AudioMixer::maxBlockFrames> block{};
    WavWriter recording;
    AudioModule::Tap tap = nullptr;
    void* tapUser = nullptr;
};

AudioModuleState& audioState() {
    static AudioModuleState s;
    return s;
}

// deviceRoom: how many of the frames the device takes.
void MixFrames(int frames, int deviceRoom) {
    auto& s = audioState();
    const bool device = AudioDevice::isOpen();
    // Splits the request to fit the block buffer: 2500 frames are mixed as 1024, 1024 and 452.
    while (frames > 0) {
        const int n = std::min(frames, AudioMixer::maxBlockFrames);
        AudioMixer::Mix(s.block.data(), n);
        AudioOutput::Write(s.block.data(), n);
        // The history keeps the mix as made; the device, the recording and the tap get it limited to full scale.
        for (float& v : std::span<float>(s.block.data(), static_cast<size_t>(2 * n))) v = std::clamp(v, -1.0f, 1.0f);
        if (device && deviceRoom > 0) {
            AudioDevice::Queue(s.block.data(), std::min(n, deviceRoom));
            // Falls by the whole block even when less was queued, so it reaches 0 or below once
            // the device is full. With room for 1500 of 2048 frames, the first block queues 1024
            // and the second 476; the rest still reaches the history, the recording and the tap.
            deviceRoom -= n;
        }
        s.recording.Write(s.block.data(), n);
        if (s.tap) s.tap(s.block.data(), n, s.tapUser);
        s.mixed += n;
        frames -= n;
    }
}

void Pump() {
    auto& s = audioState();
    if (Application::isHeadless()) {
        // Covers a device left open when the application becomes headless.
        if (AudioDevice::isOpen()) AudioDevice::Close();
    } else if (!AudioDevice::isOpen() && !s.deviceTried) {
        // Set before the attempt, whatever its result. It also means that a device which stops in
        // mid-run is not reopened until the next reset.
        s.deviceTried = true;
        AudioDevice::Open();
    }
    int frames;
    const int wanted = AudioDevice::isOpen() ? AudioDevice::FramesWanted() : 0;
    // Asked again because FramesWanted may just have closed a stopped device; the frame time then
    // takes over within this same frame.
    if (AudioDevice::isOpen() && !s.tap) {
        frames = wanted;
    } else {
        // Carrying the fraction keeps the total in step with time. Two frames of 0.0101 s are
        // worth 484.8 each: the first mixes 484 and carries 0.8, the second has 485.6, mixes 485
        // and carries 0.6.
        const double exact = s.carry + static_cast<double>(Time::unscaledDeltaTime()) * AudioOutput::sampleRate;
        frames = static_cast<int>(std::floor(exact));
        s.carry = exact - frames;
    }
    // When the device sets the pace both numbers are equal and every frame is queued. With a tap
    // they can differ, and without a device wanted is 0.
    MixFrames(frames, wanted);
}

// Leaves installed set, since the hooks stay in the frame loop and a later Install would otherwise
// add them a second time.
void ResetRun() {
    auto& s = audioState();
    s.recording.Abandon();
    s.tap = nullptr;
    s.tapUser = nullptr;
    // Sound still queued is dropped with the device. Clearing deviceTried below lets the next
    // windowed run open it afresh, with the queue target back at its start.
    AudioDevice::Close();
    AudioMixer::Reset();
    AudioOutput::Clear();
    AudioListener::ResetAll();
    s.deviceTried = false;
    s.carry = 0;
    s.mixed = 0;
}

}  // namespace

void AudioModule::Install() {
    auto& s = audioState();
    if (s.installed) return;
    s.installed = true;
    FrameLoop::AddHook(FramePhase::EndOfFrame, HookOrder::AudioPump, Pump);
    FrameLoop::AddResetHook(ResetRun);
}

bool AudioModule::installed() { return audioState().installed; }

int64_t AudioModule::framesMixed() { return audioState().mixed; }

bool AudioModule::StartRecording(const std::string& path, std::string& error) {
    return audioState().recording.Open(path, AudioOutput::channels, AudioOutput::sampleRate, error);
}

bool AudioModule::StopRecording(std::string& error) { return audioState().recording.Close(error); }

// MixFrames reads both values for every block, so a change counts from the next one. user must
// stay valid until the tap is replaced, ended or reset.
void AudioModule::SetCaptureTap(Tap tap, void* user) {
    audioState().tap = tap;
    audioState().tapUser = user;
}

const char* AudioModule::deviceDriver() { return AudioDevice::driver(); }

void AudioModule::RegisterTypes(TypeRegistry& r) {
    r.AddEnum<AudioRolloff>("Engine::AudioRolloff",
                            {{"Inverse", AudioRolloff::Inverse}, {"Linear", AudioRolloff::Linear}});
    r.AddEnum<FFTWindow>("Engine::FFTWindow", {{"Rectangular", FFTWindow::Rectangular},
                                               {"Triangle", FFTWindow::Triangle},
                                               {"Hamming", FFTWindow::Hamming},
                                               {"Hanning", FFTWindow::Hanning},
                                               {"Blackman", FFTWindow::Blackman},
                                               {"BlackmanHarris", FFTWindow::BlackmanHarris}});
    r.Add<AudioListener, Behaviour>("Engine::AudioListener")
        .StaticProperty("volume", &AudioListener::volume, &AudioListener::SetVolume);
    // volume, pitch, loop, mute and spatialBlend are the very members the mixer reads, so a value
    // set through the registry is heard from the next mix. clip goes through accessors instead.
    r.Add<AudioSource, Behaviour>("Engine::AudioSource")
        .Field("clip", &AudioSource::clipName, &AudioSource::SetClipName)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("time", &AudioSource::time)
        .Method("Play", &AudioSource::Play)
        .Method("PlayClipOneShot", &AudioSource::PlayClipOneShot)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace Engine
