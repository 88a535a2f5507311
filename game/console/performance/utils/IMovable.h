#pragma once
#include "game/console/performance/PerformanceManager.h"

namespace TarvoGames::Performance::UI {

// A module the overlay manager can move to a screen corner.
class IMovable {
public:
    virtual ~IMovable() = default;
    virtual void SetPosition(PerformanceManager::ModulePosition newModulePosition) = 0;
};

}  // namespace TarvoGames::Performance::UI
