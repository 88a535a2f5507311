#pragma once
#include "game/data/IService.h"
#include "game/data/ReferenceBase.h"

namespace TarvoGames::Internal::DataBank {

// Base of self-registering services (Service<T>): an asset, so it lives for the process.
class ServiceBase : public ReferenceBase, public IService {
public:
    // Called every frame and every physics step by the service's relay object once a scene has loaded.
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
};

}  // namespace TarvoGames::Internal::DataBank
