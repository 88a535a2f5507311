/*
 * Splits a raised vector: (3, 4) runs OnInvoked with (3, 4), then 3, then 4.
 */
#include "game/data/Vector2ScriptableEventListener.h"

namespace TarvoGames::Internal::DataBank {

void Vector2ScriptableEventListener::OnRaiseEvents(const Engine::Vector2& value) {
    OnInvoked.Invoke(value);
    OnInvokedWithX.Invoke(value.x);
    OnInvokedWithY.Invoke(value.y);
}

}  // namespace TarvoGames::Internal::DataBank
