#include "game/data/IntScriptableData.h"

#include <cstdint>

namespace TarvoGames::Internal::DataBank {

namespace {
// Overflow wraps round, as in two's complement, rather than being undefined.
int Wrap(uint32_t v) { return static_cast<int>(v); }
}  // namespace

void IntScriptableData::Add(int i) {
    RunReported("Add", [&] { SetValue(Wrap(static_cast<uint32_t>(Value()) + static_cast<uint32_t>(i))); });
}

void IntScriptableData::Multiply(int m) {
    RunReported("Multiply", [&] { SetValue(Wrap(static_cast<uint32_t>(Value()) * static_cast<uint32_t>(m))); });
}

}  // namespace TarvoGames::Internal::DataBank
