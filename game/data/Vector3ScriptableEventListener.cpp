/*
 * Splits a raised vector: (3, 4, 5) runs OnInvoked with all three, then 3, 4 and 5 singly.
 */
#include "game/data/Vector3ScriptableEventListener.h"

namespace TarvoGames::Internal::DataBank {

void Vector3ScriptableEventListener::OnRaiseEvents(const Engine::Vector3& value) {
    OnInvoked.Invoke(value);
    OnInvokedWithX.Invoke(value.x);
    OnInvokedWithY.Invoke(value.y);
    OnInvokedWithZ.Invoke(value.z);
}

}  // namespace TarvoGames::Internal::DataBank
