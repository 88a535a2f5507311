#pragma once
#include "engine/math/Vector2.h"
#include "game/data/ScriptableData.h"

namespace Engine {
class Transform;
}

namespace TarvoGames::Internal::DataBank {

// A shared 2-component vector (the drag of the finger). The operations read Value and write it back,
// so they notify like any write; called from data, a missing value is reported, not thrown.
class Vector2ScriptableData : public ScriptableData<Engine::Vector2> {
public:
    // Value = the transform's world position (x and y); nothing for none.
    void Set(Engine::Transform* transform);
    // Per-component sum.
    void Add(Engine::Vector2 v);
    // Per-component product.
    void Multiply(Engine::Vector2 v);
};

}  // namespace TarvoGames::Internal::DataBank
