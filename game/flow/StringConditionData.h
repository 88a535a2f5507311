#pragma once
#include <string>

#include "game/data/StringScriptableData.h"
#include "game/flow/ConditionData.h"

namespace TarvoGames::Internal::GameState::Conditions {

// Compares texts in the collation order of the user's locale.
class StringConditionData : public ConditionData<DataBank::StringScriptableData, std::string> {};

}  // namespace TarvoGames::Internal::GameState::Conditions
