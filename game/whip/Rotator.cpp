/*
 * Turns the object by speed times frame time, whatever the frame rate.
 */
#include "game/whip/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rotator::Update() {
    transform().Rotate(Engine::Vector3::down(), rotationSpeed * Engine::Time::deltaTime(), Engine::Space::Self);
}
