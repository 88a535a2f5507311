#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

// The game's own synthesised clips: short, soft-edged and the same samples on every run. Each is made on its
// first use, taken from the build's bank (GameSoundBank) where the executable carries one.
class GameSounds {
public:
    // A swish rising into a sharp crack at 0.11 s (0.35 s, mono).
    static Engine::AudioClipPtr WhipCrack();
    // A dull thump with a smack on top (0.2 s, mono).
    static Engine::AudioClipPtr Slap();
    // A rumbling burst with a falling boom (1.4 s, mono).
    static Engine::AudioClipPtr Explosion();
    // Two bright rising notes (0.3 s, mono).
    static Engine::AudioClipPtr PickUp();
    // A rising arpeggio ending on a chord (1.6 s, mono).
    static Engine::AudioClipPtr WinJingle();
    // A quiet four-chord loop of soft pads, bass and plucks; loops without a seam (8 s, stereo).
    static Engine::AudioClipPtr MusicLoop();
    // A heavy body landing: a falling low thump with a little dirt on top (0.3 s, mono).
    static Engine::AudioClipPtr Thud();
    // Something burning up in lava: a sizzle that hisses out (0.9 s, mono).
    static Engine::AudioClipPtr Hiss();
    // A soft interface tick (0.04 s, mono).
    static Engine::AudioClipPtr Click();

    // The names of the clips above, in that order.
    static std::vector<std::string> Names();
    // The clip of that name made afresh, never read from the bank nor cached (nullptr for other names): what
    // the build bakes into the bank, and what tests hold the bank against.
    static Engine::AudioClipPtr Synthesise(std::string_view name);

    // Makes each of them findable by its name ("WhipCrack", "Slap", ..., "Click"; Engine::AudioClip::Find).
    static void Register();
};
