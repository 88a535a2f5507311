/*
 * Fixes ConditionData to bool assets; the comparing itself is all done in that template.
 */
#pragma once
#include "game/data/BoolScriptableData.h"
#include "game/flow/ConditionData.h"

namespace TarvoGames::Internal::GameState::Conditions {

class BoolConditionData : public ConditionData<DataBank::BoolScriptableData, bool> {};

}  // namespace TarvoGames::Internal::GameState::Conditions
