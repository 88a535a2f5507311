#pragma once
#include "engine/math/Vector3.h"
#include "game/data/ScriptableData.h"

namespace Engine {
class Transform;
}

namespace TarvoGames::Internal::DataBank {

// A shared 3-component vector (the drag of the finger). The operations read Value and write it back,
// so they notify like any write; called from data, a missing value is reported, not thrown.
class Vector3ScriptableData : public ScriptableData<Engine::Vector3> {
public:
    // Value = the transform's world position; nothing for none.
    void Set(Engine::Transform* transform);
    // Per-component sum.
    void Add(Engine::Vector3 v);
    // Per-component product.
    void Multiply(Engine::Vector3 v);
};

}  // namespace TarvoGames::Internal::DataBank
