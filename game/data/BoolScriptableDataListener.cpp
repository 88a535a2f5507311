/*
 * Passes a bool change to OnChanged first, then to exactly one of OnTrue and OnFalse.
 */
#include "game/data/BoolScriptableDataListener.h"

namespace TarvoGames::Internal::DataBank {

void BoolScriptableDataListener::OnRaiseEvents(const bool& value) {
    OnChanged.Invoke(value);
    if (value) OnTrue.Invoke();
    else OnFalse.Invoke();
}

}  // namespace TarvoGames::Internal::DataBank
