#pragma once
#include "engine/audio/AudioClip.h"

// The game's own synthesised clips: short, soft-edged and the same samples on every run.
class GameSounds {
public:
    // A heavy body landing: a falling low thump with a little dirt on top (0.3 s, mono).
    static Engine::AudioClipPtr Thud();
    // Something burning up in lava: a sizzle that hisses out (0.9 s, mono).
    static Engine::AudioClipPtr Hiss();
    // A soft interface tick (0.04 s, mono).
    static Engine::AudioClipPtr Click();

    // Makes "Thud", "Hiss" and "Click" findable by name (Engine::AudioClip::Find).
    static void Register();
};
