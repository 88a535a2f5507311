#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/TemplateRef.h"
#include "game/whip/Pool.h"
#include "game/whip/PoolableComponent.h"

namespace TarvoGames {

// The pool of one template, on an object of its own: builds its Pool when created and registers itself
// with TarvoPool for the template. Instances are named "<template>_<n>" and carry a PoolableComponent.
class PoolManager : public Engine::Behaviour {
public:
    Engine::TemplateRef Template;
    // Instances made at once, and the most that may be out at a time (0: no limit).
    int preload = 0;
    int capacity = 0;

    // Valid from creation (Awake) on; nullptr before.
    Pool<PoolableComponent>* pool() const { return pool_.get(); }

    void Awake() override;

private:
    PoolableComponent* MakeInstance(int index);
    std::unique_ptr<Pool<PoolableComponent>> pool_;
};

}  // namespace TarvoGames
