#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

// The game's clips rendered once at build time (bake_game_sounds writes them; the game executable links them
// in), so that start-up points at samples instead of synthesising eight seconds of music. Without a bank (tests,
// tools) or with a damaged one, GameSounds synthesises the clips as before: the same samples either way.
class GameSoundBank {
public:
    // A bank of these clips: "WSB2", the clip count, then per clip its name's length, the name
    // zero-padded to a multiple of 4 bytes, channels, frames and samples.
    static std::vector<uint8_t> Encode(const std::vector<Engine::AudioClipPtr>& clips);
    // The clip of that name in the bank, or nullptr when the bank does not hold it. Clips of the embedded
    // bank hold its samples in place; those of any other bank, a copy. A malformed bank gives
    // nullptr and says in *error what is wrong and at which byte.
    static Engine::AudioClipPtr Decode(std::span<const uint8_t> bank, std::string_view name, std::string* error);
    // The bank linked into this executable; empty when none is.
    static std::span<const uint8_t> Embedded();
};
