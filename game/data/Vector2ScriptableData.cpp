/*
 * Computes a new vector from a transform or the current value and stores it through SetValue.
 */
#include "game/data/Vector2ScriptableData.h"

#include "engine/core/Transform.h"

namespace TarvoGames::Internal::DataBank {

void Vector2ScriptableData::Set(Engine::Transform* transform) {
    if (!transform) return;
    Engine::Vector3 p = transform->position();
    // z is dropped: a position of (1, 2, 3) stores (1, 2).
    SetValue({p.x, p.y});
}

void Vector2ScriptableData::Add(Engine::Vector2 v) {
    RunReported("Add", [&] { SetValue(Value() + v); });
}

void Vector2ScriptableData::Multiply(Engine::Vector2 v) {
    RunReported("Multiply", [&] { SetValue(Engine::Vector2::Scale(Value(), v)); });
}

}  // namespace TarvoGames::Internal::DataBank
