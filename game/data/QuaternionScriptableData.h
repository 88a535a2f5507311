#pragma once
#include "engine/math/Quaternion.h"
#include "game/data/ScriptableData.h"

namespace TarvoGames::Internal::DataBank {

// A shared rotation.
class QuaternionScriptableData : public ScriptableData<Engine::Quaternion> {};

}  // namespace TarvoGames::Internal::DataBank
