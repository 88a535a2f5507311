#pragma once
#include "game/data/ScriptableData.h"

namespace TarvoGames::Internal::DataBank {

// A shared 32-bit int. The operations read Value and write it back, so they notify like any write; called
// from data, a missing value is reported, not thrown.
class IntScriptableData : public ScriptableData<int> {
public:
    void Add(int i);
    void Multiply(int m);
};

}  // namespace TarvoGames::Internal::DataBank
