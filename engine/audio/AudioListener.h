#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// The ears of the game, usually on the main camera: sources are attenuated and panned by where they are
// relative to it. The mixer hears through the first listener enabled (in the order they were enabled);
// with none enabled the mix is silent.
class AudioListener : public Behaviour {
public:
    // Gain of everything heard, 0..1; process-wide, 1 at the start of every run.
    static float volume();
    static void SetVolume(float volume);

    // The listener the mixer hears through, or nullptr when none is enabled.
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;

    // Engine internal: forgets every listener and the volume (between runs).
    static void ResetAll();
};

}  // namespace Engine
