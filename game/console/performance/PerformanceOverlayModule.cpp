#include "game/console/performance/PerformanceOverlayModule.h"

#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"

namespace TarvoGames::Performance {

void PerformanceOverlayModule::RegisterTypes(Engine::TypeRegistry& r) { Engine::CoreModule::RegisterTypes(r); }

void PerformanceOverlayModule::Install() {}

}  // namespace TarvoGames::Performance
