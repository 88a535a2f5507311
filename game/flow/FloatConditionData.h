/*
 * Fixes ConditionData to float assets; NaN sorts below every number when the template compares.
 */
#pragma once
#include "game/data/FloatScriptableData.h"
#include "game/flow/ConditionData.h"

namespace TarvoGames::Internal::GameState::Conditions {

class FloatConditionData : public ConditionData<DataBank::FloatScriptableData, float> {};

}  // namespace TarvoGames::Internal::GameState::Conditions
