#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace Engine {

// How a source fades with its distance from the listener.
enum class AudioRolloff {
    // minDistance / distance: full up to minDistance, held at its maxDistance value beyond it.
    Inverse,
    // Full up to minDistance, falling in a straight line to silence at maxDistance.
    Linear,
};

// Plays clips from where its scene object is. Fields are read by the mixer every frame, so changes are
// heard on the next frame. Disabling or destroying the source stops everything it plays.
class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    // 0..1.
    float volume = 1.0f;
    // Playback rate, 0..3: 2 plays an octave higher and in half the time.
    float pitch = 1.0f;
    bool loop = false;
    // Keeps playing, silently.
    bool mute = false;
    // Play the clip whenever the source becomes enabled.
    bool playOnAwake = true;
    // 0: heard the same wherever it is (music, interface); 1: attenuated and panned by its place.
    float spatialBlend = 1.0f;
    AudioRolloff rolloffMode = AudioRolloff::Inverse;
    // Scene units; 0 < minDistance < maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // Plays clip from its start, replacing what Play started before. Only while active and enabled.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Holds the clip where it is (one-shots go on); UnPause resumes it.
    void Pause();
    void UnPause();
    // Plays a clip once on top of whatever else this source plays, at volume * volumeScale.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    // Plays the source's own clip once on top of what already plays: repeated hits overlap instead of
    // cutting each other off. For data (buttons, events).
    void PlayClipOneShot() { PlayOneShot(clip); }

    // True while the clip plays (not paused) or a one-shot is still sounding.
    bool isPlaying() const;
    // Seconds into the clip started by Play; 0 when it is not playing.
    float time() const;

    // The clip as data names it (see AudioClip::Find): its path when loaded from a file, else its name.
    std::string clipName() const;
    void SetClipName(const std::string& nameOrPath);

    // The gain of distance alone (scene units), for rolloffMode, minDistance and maxDistance.
    float DistanceGain(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what);
    uint32_t voice_ = 0;
    bool warnedNoClip_ = false;
    bool warnedDisabled_ = false;
};

}  // namespace Engine
