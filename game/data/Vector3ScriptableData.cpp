/*
 * Computes a new vector from a transform or the current value and stores it through SetValue.
 */
#include "game/data/Vector3ScriptableData.h"

#include "engine/core/Transform.h"

namespace TarvoGames::Internal::DataBank {

void Vector3ScriptableData::Set(Engine::Transform* transform) {
    if (!transform) return;
    SetValue(transform->position());
}

void Vector3ScriptableData::Add(Engine::Vector3 v) {
    RunReported("Add", [&] { SetValue(Value() + v); });
}

void Vector3ScriptableData::Multiply(Engine::Vector3 v) {
    RunReported("Multiply", [&] {
        const Engine::Vector3& a = Value();
        // Components are multiplied pairwise: (1, 2, 3) by (2, 2, 0) stores (2, 4, 0).
        SetValue(Engine::Vector3::Scale(a, v));
    });
}

}  // namespace TarvoGames::Internal::DataBank
