#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"

class WeaEnemy;

// Hears the level's last kill: once every enemy of the scene is dead or on its way to death (slapped, or
// dropped and dying), onLastKill runs, once. The scene binds it to the moment's feel (a slow motion).
class WeaLastKill : public Engine::Behaviour {
public:
    Engine::CallbackList<> onLastKill;

    void Start() override;
    void Update() override;

private:
    std::vector<Engine::Ref<WeaEnemy>> enemies_;
    bool done_ = false;
};
