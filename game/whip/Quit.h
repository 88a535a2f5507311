#pragma once
#include "engine/core/Behaviour.h"

// Quits the application when Escape (the back button on phones) goes down.
class Quit : public Engine::Behaviour {
public:
    void Update() override;
};
