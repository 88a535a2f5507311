// Renders the game's clips into a bank file at build time: bake_game_sounds OUT.bank
#include <cstdio>
#include <fstream>

#include "game/sound/GameSoundBank.h"
#include "game/sound/GameSounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake_game_sounds OUT.bank\n");
        return 2;
    }
    std::vector<Engine::AudioClipPtr> clips;
    // The clips enter the bank in the order of Names.
    for (const std::string& name : GameSounds::Names()) clips.push_back(GameSounds::Synthesise(name));
    const std::vector<uint8_t> bank = GameSoundBank::Encode(clips);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bank.data()), static_cast<std::streamsize>(bank.size()));
    // Closing flushes the buffered bytes, so the check below also catches a write that fails only
    // now, as on a full disk.
    out.close();
    if (!out) {
        std::fprintf(stderr, "bake_game_sounds: cannot write %s\n", argv[1]);
        // Removes what was written, so a failed run leaves no partial bank behind.
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
