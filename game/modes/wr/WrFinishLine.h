#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// On the finish line, with a trigger collider: every time the runner crosses it, onTriggerEnter runs and the
// confetti shows. The scene wires onTriggerEnter to the game flow's win.
class WrFinishLine : public Engine::Behaviour {
public:
    Engine::CallbackList<> onTriggerEnter;
    // Inactive until crossed.
    Engine::Ref<Engine::SceneObject> confettis;

    void OnTriggerEnter(Engine::Collider& other) override;
};
