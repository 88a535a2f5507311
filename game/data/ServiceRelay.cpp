/*
 * Hands the engine's frame and physics steps to the linked service; without one, nothing happens.
 */
#include "game/data/ServiceRelay.h"

#include "game/data/ServiceBase.h"

namespace TarvoGames::Internal::DataBank {

void ServiceRelay::Update() {
    if (service) service->OnUpdate();
}

void ServiceRelay::FixedUpdate() {
    if (service) service->OnFixedUpdate();
}

}  // namespace TarvoGames::Internal::DataBank
