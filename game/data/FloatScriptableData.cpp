/*
 * Changes the shared float by reading it, computing and writing back through SetValue.
 */
#include "game/data/FloatScriptableData.h"

namespace TarvoGames::Internal::DataBank {

void FloatScriptableData::Add(float f) {
    RunReported("Add", [&] { SetValue(Value() + f); });
}

void FloatScriptableData::Multiply(float m) {
    RunReported("Multiply", [&] { SetValue(Value() * m); });
}

// Ints beyond 2^24 may round: 16777217 becomes 16777216.
void FloatScriptableData::Multiply(int m) { Multiply(static_cast<float>(m)); }

}  // namespace TarvoGames::Internal::DataBank
