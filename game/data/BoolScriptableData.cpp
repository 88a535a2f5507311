/*
 * Flips the asset's own bool inside RunReported, by one read and write.
 */
#include "game/data/BoolScriptableData.h"

namespace TarvoGames::Internal::DataBank {

void BoolScriptableData::Toggle() {
    RunReported("Toggle", [this] { SetValue(!Value()); });
}

}  // namespace TarvoGames::Internal::DataBank
