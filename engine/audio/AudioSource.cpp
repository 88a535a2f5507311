/*
 * Turns play requests on a source into voices of AudioMixer. The handle of the clip last started
 * by Play is kept in voice_, and pausing, resuming and reading the position go through it.
 * One-shots leave no handle here, so they are reached only by the source's id(). Enabling may
 * start the clip and disabling stops everything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

bool AudioSource::CanPlay(const char* what) {
    if (!isActiveAndEnabled()) {
        // The flag is set before logging, so a caller that retries every frame gets one line per
        // source. Play and PlayOneShot share it.
        if (!warnedDisabled_) {
            warnedDisabled_ = true;
            Log::Warning(std::string("AudioSource on '") + sceneObject().name + "': " + what +
                         " while the source is disabled or its object inactive; nothing is played");
        }
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip) {
        if (!warnedNoClip_) {
            warnedNoClip_ = true;
            Log::Warning("AudioSource on '" + sceneObject().name + "': Play without a clip");
        }
        return;
    }
    // The old voice goes first, because voice_ is about to be overwritten and its handle would be
    // lost. One-shots go on sounding.
    AudioMixer::Stop(voice_);
    voice_ = AudioMixer::Start(*this, clip, 1.0f, false);
}

void AudioSource::Stop() {
    AudioMixer::StopSource(id());
    voice_ = 0;
}

void AudioSource::Pause() { AudioMixer::SetPaused(voice_, true); }

void AudioSource::UnPause() { AudioMixer::SetPaused(voice_, false); }

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!oneShot) {
        if (!warnedNoClip_) {
            warnedNoClip_ = true;
            Log::Warning("AudioSource on '" + sceneObject().name + "': PlayOneShot without a clip");
        }
        return;
    }
    AudioMixer::Start(*this, std::move(oneShot), std::max(0.0f, volumeScale), true);
}

bool AudioSource::isPlaying() const {
    return (AudioMixer::IsActive(voice_) && !AudioMixer::IsPaused(voice_)) || AudioMixer::HasOneShot(id());
}

float AudioSource::time() const {
    return static_cast<float>(AudioMixer::Position(voice_) / AudioClip::frequency);
}

std::string AudioSource::clipName() const {
    if (!clip) return {};
    return clip->path().empty() ? clip->name() : clip->path();
}

void AudioSource::SetClipName(const std::string& nameOrPath) { clip = AudioClip::Find(nameOrPath); }

float AudioSource::DistanceGain(float distance) const {
    const float lo = std::max(minDistance, 1e-4f);
    // With hi never below lo, the linear branch cannot divide by zero: if they are equal, any
    // distance past lo is already at hi and returns 0. With 1 and 500, a distance of 250.5 gives
    // 249.5 / 499 = 0.5 linear.
    const float hi = std::max(maxDistance, lo);
    if (distance <= lo) return 1.0f;
    if (rolloffMode == AudioRolloff::Linear) return distance >= hi ? 0.0f : (hi - distance) / (hi - lo);
    return lo / std::min(distance, hi);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
