/*
 * Splits a changed vector: (3, 4, 5) runs OnChanged with all three, then 3, 4 and 5 singly.
 */
#include "game/data/Vector3ScriptableDataListener.h"

namespace TarvoGames::Internal::DataBank {

void Vector3ScriptableDataListener::OnRaiseEvents(const Engine::Vector3& value) {
    OnChanged.Invoke(value);
    OnXChanged.Invoke(value.x);
    OnYChanged.Invoke(value.y);
    OnZChanged.Invoke(value.z);
}

}  // namespace TarvoGames::Internal::DataBank
