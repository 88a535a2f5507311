/*
 * Registers the game's clips by name, then describes two components to the type registry, tying
 * each name used in data to a member.
 */
#include "game/sound/GameSoundModule.h"

#include "engine/core/TypeRegistry.h"
#include "game/sound/ContactSound.h"
#include "game/sound/GameSounds.h"
#include "game/sound/MuteToggle.h"

using Engine::Behaviour;
using Engine::TypeRegistry;

void GameSoundModule::RegisterTypes(TypeRegistry& r) {
    GameSounds::Register();
    // The names are separate strings, so renaming a member in C++ leaves the name that data uses
    // as it was.
    r.Add<ContactSound, Behaviour>("ContactSound")
        .Field("source", &ContactSound::source)
        .Field("minimumSpeed", &ContactSound::minimumSpeed)
        .Field("fullSpeed", &ContactSound::fullSpeed)
        .Field("minimumVolume", &ContactSound::minimumVolume)
        .Field("interval", &ContactSound::interval)
        .Field("triggers", &ContactSound::triggers)
        .Field("quietSeconds", &ContactSound::quietSeconds);
    r.Add<MuteToggle, Behaviour>("MuteToggle")
        .Field("toggle", &MuteToggle::toggle)
        .Method("SetMuted", &MuteToggle::SetMuted);
}
