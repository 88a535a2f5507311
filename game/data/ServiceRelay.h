#pragma once
#include "engine/core/Behaviour.h"

namespace TarvoGames::Internal::DataBank {

class ServiceBase;

// The hidden component of a service's relay object: forwards the frame and physics steps to the service.
class ServiceRelay : public Engine::Behaviour {
public:
    // The service (an asset, alive for the process); set by Service<T>.
    ServiceBase* service = nullptr;

    void Update() override;
    void FixedUpdate() override;
};

}  // namespace TarvoGames::Internal::DataBank
