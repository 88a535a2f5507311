/*
 * Flips a keyed bool: one read, then one write through SetValue.
 */
#include "game/data/BoolDataListener.h"

namespace TarvoGames::Internal::DataBank {

void BoolDataListener::Toggle() {
    bool v = false;
    TryGetValue(v);
    SetValue(!v);
}

}  // namespace TarvoGames::Internal::DataBank
