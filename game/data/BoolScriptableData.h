#pragma once
#include "game/data/ScriptableData.h"

namespace TarvoGames::Internal::DataBank {

// A shared bool (is the finger down).
class BoolScriptableData : public ScriptableData<bool> {
public:
    // Value = not Value. Called from data: a missing value is reported, not thrown.
    void Toggle();
};

}  // namespace TarvoGames::Internal::DataBank
