#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace Engine {

class AudioSource;

// Engine internal: the sounds playing and their mix into stereo frames. Each sound (a voice) belongs to
// an AudioSource and reads its fields when it is mixed; a voice whose source is gone ends. A voice is
// named by an id that no longer matches once the voice has ended. Main thread only.
class AudioMixer {
public:
    static constexpr int maxVoices = 64;
    // Frames one Mix call may write.
    static constexpr int maxBlockFrames = 1024;

    // A new voice playing clip for source from its start; 0 when every voice is busy (reported once).
    static uint32_t Start(const AudioSource& source, AudioClipPtr clip, float volumeScale, bool oneShot);
    static void Stop(uint32_t voice);
    // Ends every voice of a source.
    static void StopSource(ObjectId source);
    static void SetPaused(uint32_t voice, bool paused);
    static bool IsActive(uint32_t voice);
    static bool IsPaused(uint32_t voice);
    // Whether a one-shot of the source still sounds.
    static bool HasOneShot(ObjectId source);
    // Frames into the voice's clip.
    static double Position(uint32_t voice);
    static int activeVoices();

    // Mixes the next frames (at most maxBlockFrames) into interleaved stereo out, heard through the
    // current listener, with the listener's volume and the device's mute applied.
    static void Mix(float* out, int frames);

    // Ends every voice and forgets what was reported (between runs).
    static void Reset();
};

}  // namespace Engine
