#pragma once
#include "engine/core/Behaviour.h"
#include "game/data/TransformRef.h"

namespace TarvoGames::Internal::DataBank {

// Publishes its own scene object's transform into transformRef when it is created.
class TransformRefSubscriber : public Engine::Behaviour {
public:
    TransformRef* transformRef = nullptr;  // required

    void Awake() override;
};

}  // namespace TarvoGames::Internal::DataBank
