#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace TarvoGames {

// Scene glue between a control and the ads: asks the gate (AdsManager) and, when it grants the request, has
// the SDK show the ad of placementName. Bound by screens, e.g. the end screen's button before the next level.
class AdsPlacement : public Engine::Behaviour {
public:
    std::string placementName = "level_end";

    // Whether the gate granted it; refused or without an SDK, nothing is shown.
    bool ShowInterstitial();
    bool ShowRewardVideo();
};

}  // namespace TarvoGames
