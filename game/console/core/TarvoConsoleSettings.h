#pragma once
#include "engine/core/Asset.h"
#include "game/console/core/AnchorMode.h"

namespace TarvoGames::TarvoConsole {

// The console's project settings: where its corner button sits and how big it is.
class TarvoConsoleSettings : public Engine::Asset {
public:
    // Where the editor keeps the asset; the running game loads it by ResourceName.
    static constexpr const char* AssetPath = "assets/resources/Tarvo Console/TarvoConsoleSettings.asset.json";
    static constexpr const char* ResourceName = "Tarvo Console/TarvoConsoleSettings";

    AnchorMode activatorMode = AnchorMode::TopLeft;
    // UI units (reference pixels of 1080x1920).
    float activatorSize = 100;

    // The settings among the resources, or nullptr when absent or of another type; creates nothing.
    static TarvoConsoleSettings* GetOrCreateSettings();
};

}  // namespace TarvoGames::TarvoConsole
