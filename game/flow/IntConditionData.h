/*
 * Binds the ConditionData template to int assets and plain int values, adding no members.
 */
#pragma once
#include "game/data/IntScriptableData.h"
#include "game/flow/ConditionData.h"

namespace TarvoGames::Internal::GameState::Conditions {

class IntConditionData : public ConditionData<DataBank::IntScriptableData, int> {};

}  // namespace TarvoGames::Internal::GameState::Conditions
