/*
 * Plays voices from a fixed pool of slots and sums them into a stereo block. Starting a sound
 * claims the first free slot and returns an id made of the slot and a generation count, which the
 * calls that take an id check before touching the voice. Each mix reads the source's current
 * settings, turns them into a left and a right gain, and adds the clip's samples to the block. A
 * voice ends when its clip runs out, when it is stopped, or when its source no longer resolves.
 * Listener volume and mute come last, on the finished block.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/DeviceMute.h"

namespace Engine {

namespace {

// Gain changes (a source moving, its volume set) glide over this many frames instead of clicking.
constexpr int kRampFrames = 480;
// How far to one side a source fully beside the listener is heard: 1 would silence the far ear.
constexpr float kPanWidth = 0.6f;
// The low 8 bits of an id hold the slot plus 1, the upper 24 the generation: slot 2 in generation
// 5 gives 5 * 256 + 3 = 1283. The plus 1 keeps 0 free to mean no voice.
constexpr uint32_t kSlotBits = 8;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
static_assert(AudioMixer::maxVoices <= static_cast<int>(kSlotMask), "voice slots must fit the id's low bits");

struct Voice {
    AudioClipPtr clip;
    ObjectId source;
    uint32_t generation = 0;
    bool active = false;
    bool paused = false;
    bool oneShot = false;
    bool fresh = true;  // not mixed yet: starts at its gain rather than gliding up to it
    float volumeScale = 1.0f;
    double position = 0;
    float gainLeft = 0, gainRight = 0;
};

struct MixerState {
    std::array<Voice, AudioMixer::maxVoices> voices;
    bool warnedFull = false;
    bool warnedNoListener = false;
};

MixerState& mixerState() {
    static MixerState m;
    return m;
}

Voice* Find(uint32_t id) {
    if (id == 0) return nullptr;
    // A slot field of 0 wraps round to the largest uint32_t here, so the range check below rejects
    // it as well.
    uint32_t slot = (id & kSlotMask) - 1;
    if (slot >= static_cast<uint32_t>(AudioMixer::maxVoices)) return nullptr;
    Voice& v = mixerState().voices[slot];
    return v.active && v.generation == (id >> kSlotBits) ? &v : nullptr;
}

// Leaves generation alone: the next sound in this slot must count on from it, or an old id would
// match the new voice.
void End(Voice& v) {
    v.active = false;
    v.clip.reset();
}

// Adds to out instead of overwriting it, so the block must be zeroed before the first voice. May
// end the voice, after which v.clip is empty.
void MixVoice(Voice& v, const AudioSource& src, float targetLeft, float targetRight, float* out, int frames) {
    if (v.fresh) {
        v.gainLeft = targetLeft;
        v.gainRight = targetRight;
        v.fresh = false;
    }
    const AudioClip& clip = *v.clip;
    const int64_t length = clip.frameCount();
    // One-shots ignore the source's loop flag; otherwise they would repeat until stopped.
    const bool loop = src.loop && !v.oneShot;
    // Clip frames advanced per output frame. A negative pitch counts as 0, which holds the voice
    // on one spot so that it does not end by itself.
    const double step = Mathf::Clamp(src.pitch, 0.0f, 3.0f);
    const float startLeft = v.gainLeft, startRight = v.gainRight;
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        const float ramp = i >= kRampFrames ? 1.0f : static_cast<float>(i + 1) / kRampFrames;
        const float gl = startLeft + (targetLeft - startLeft) * ramp;
        const float gr = startRight + (targetRight - startRight) * ramp;

        const int64_t at = static_cast<int64_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(at));
        // The frame to interpolate towards. Past the last frame a loop blends into its first
        // frame, while -1 makes other clips blend into silence. Between samples 0.4 and 0.8, a
        // position a quarter of the way gives 0.4 + 0.4 * 0.25 = 0.5.
        const int64_t next = at + 1 < length ? at + 1 : (loop ? 0 : -1);
        float left = clip.Sample(at, 0), right = clip.Sample(at, 1);
        if (frac > 0.0f) {
            const float nextLeft = next >= 0 ? clip.Sample(next, 0) : 0.0f;
            const float nextRight = next >= 0 ? clip.Sample(next, 1) : 0.0f;
            left += (nextLeft - left) * frac;
            right += (nextRight - right) * frac;
        }
        out[2 * i] += left * gl;
        out[2 * i + 1] += right * gr;

        pos += step;
        if (pos >= static_cast<double>(length)) {
            if (!loop) {
                End(v);
                return;
            }
            // Keeps the overshoot so that loops do not drift: in a clip of 100 frames, position
            // 101.5 becomes 1.5. fmod also copes with a step longer than the whole clip.
            pos = std::fmod(pos, static_cast<double>(length));
        }
    }
    v.position = pos;
    v.gainLeft = targetLeft;
    v.gainRight = targetRight;
}

}  // namespace

uint32_t AudioMixer::Start(const AudioSource& source, AudioClipPtr clip, float volumeScale, bool oneShot) {
    assert(clip && "AudioMixer::Start: no clip");
    auto& m = mixerState();
    for (size_t slot = 0; slot < m.voices.size(); ++slot) {
        Voice& v = m.voices[slot];
        if (v.active) continue;
        // Moved only once a slot is found, because the warning below still needs the clip's name.
        v.clip = std::move(clip);
        v.source = source.id();
        // Wraps within 24 bits and skips 0, so an old id could match again only after 16777215
        // further starts in the same slot.
        v.generation = (v.generation + 1) & (~0u >> kSlotBits);
        if (v.generation == 0) v.generation = 1;
        v.active = true;
        v.paused = false;
        v.oneShot = oneShot;
        // The gains still belong to the slot's previous sound; fresh makes the first mix replace
        // them.
        v.fresh = true;
        v.volumeScale = volumeScale;
        v.position = 0;
        return (v.generation << kSlotBits) | static_cast<uint32_t>(slot + 1);
    }
    if (!m.warnedFull) {
        m.warnedFull = true;
        Log::Warning("audio: all " + std::to_string(maxVoices) + " voices are busy; '" + clip->name() + "' on '" +
                     source.sceneObject().name + "' and further sounds are dropped until one ends");
    }
    return 0;
}

void AudioMixer::Stop(uint32_t voice) {
    if (Voice* v = Find(voice)) End(*v);
}

void AudioMixer::StopSource(ObjectId source) {
    for (Voice& v : mixerState().voices)
        if (v.active && v.source == source) End(v);
}

void AudioMixer::SetPaused(uint32_t voice, bool paused) {
    if (Voice* v = Find(voice)) v->paused = paused;
}

bool AudioMixer::IsActive(uint32_t voice) { return Find(voice) != nullptr; }

bool AudioMixer::IsPaused(uint32_t voice) {
    Voice* v = Find(voice);
    return v && v->paused;
}

bool AudioMixer::HasOneShot(ObjectId source) {
    for (const Voice& v : mixerState().voices)
        if (v.active && v.oneShot && v.source == source) return true;
    return false;
}

double AudioMixer::Position(uint32_t voice) {
    Voice* v = Find(voice);
    // 0 can also mean a voice that has just started; IsActive tells the two apart.
    return v ? v->position : 0.0;
}

int AudioMixer::activeVoices() {
    int n = 0;
    for (const Voice& v : mixerState().voices) n += v.active;
    return n;
}

void AudioMixer::Mix(float* out, int frames) {
    assert(frames >= 0 && frames <= maxBlockFrames && "AudioMixer::Mix: block too large");
    std::fill(out, out + 2 * frames, 0.0f);
    auto& m = mixerState();
    const AudioListener* listener = AudioListener::current();
    Vector3 ear, right;
    if (listener) {
        ear = listener->transform().position();
        right = listener->transform().right();
    }

    for (Voice& v : m.voices) {
        if (!v.active) continue;
        // Checked before the pause, so that a paused voice whose source is gone still frees its
        // slot.
        Object* o = Object::Resolve(v.source);
        if (!o) {
            End(v);
            continue;
        }
        if (v.paused) continue;
        const auto& src = *static_cast<const AudioSource*>(o);
        // Only the source's volume is clamped; volumeScale is applied as given.
        float gain = src.mute ? 0.0f : Mathf::Clamp01(src.volume) * v.volumeScale;
        float pan = 0.0f;
        if (!listener) {
            // The voice is still mixed at zero gain, so it keeps advancing and ends on time.
            gain = 0.0f;
            if (!m.warnedNoListener) {
                m.warnedNoListener = true;
                Log::Warning("audio: '" + src.sceneObject().name +
                             "' plays but no AudioListener is enabled, so nothing is heard");
            }
        } else {
            const float blend = Mathf::Clamp01(src.spatialBlend);
            if (blend > 0.0f) {
                const Vector3 offset = src.transform().position() - ear;
                // spatialBlend fades between full gain and the distance gain: a distance gain of
                // 0.2 at blend 0.5 gives 1 + (0.2 - 1) * 0.5 = 0.6.
                gain *= Mathf::LerpUnclamped(1.0f, src.DistanceGain(offset.magnitude()), blend);
                pan = Vector3::Dot(offset.normalized(), right) * kPanWidth * blend;
            }
        }
        // Panning only lowers the far ear and never boosts the near one. Fully to the right at
        // blend 1, pan is 0.6, so left gets 0.4 of the gain and right all of it.
        const float left = gain * std::min(1.0f, 1.0f - pan);
        const float rightGain = gain * std::min(1.0f, 1.0f + pan);
        MixVoice(v, src, left, rightGain, out, frames);
    }

    // The listener's volume and the mute act on the whole mix at once: a muted device plays, and the
    // output history holds, silence, while the sounds go on (a sound unmuted halfway is heard from there).
    const float master = DeviceMute::IsMuted() ? 0.0f : AudioListener::volume();
    if (master != 1.0f)
        for (int i = 0; i < 2 * frames; ++i) out[i] *= master;
}

void AudioMixer::Reset() {
    auto& m = mixerState();
    for (Voice& v : m.voices) End(v);
    m.warnedFull = false;
    m.warnedNoListener = false;
}

}  // namespace Engine
