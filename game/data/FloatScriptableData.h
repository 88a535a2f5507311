#pragma once
#include "game/data/ScriptableData.h"

namespace TarvoGames::Internal::DataBank {

// A shared 32-bit float. The operations read Value and write it back, so they notify like any write; called
// from data, a missing value is reported, not thrown.
class FloatScriptableData : public ScriptableData<float> {
public:
    void Add(float f);
    void Multiply(float m);
    // The int is converted to float first.
    void Multiply(int m);
};

}  // namespace TarvoGames::Internal::DataBank
