#pragma once
#include "game/console/performance/PerformanceManager.h"

namespace TarvoGames::Performance::UI {

// A module whose display state the overlay manager switches. A switch that is not silent first remembers the
// current state as the previous one.
class IModifiableState {
public:
    virtual ~IModifiableState() = default;
    virtual void SetState(PerformanceManager::ModuleState newState, bool silentUpdate) = 0;
};

}  // namespace TarvoGames::Performance::UI
