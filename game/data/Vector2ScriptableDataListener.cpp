/*
 * Splits a changed vector: (3, 4) runs OnChanged with (3, 4), then 3, then 4.
 */
#include "game/data/Vector2ScriptableDataListener.h"

namespace TarvoGames::Internal::DataBank {

void Vector2ScriptableDataListener::OnRaiseEvents(const Engine::Vector2& value) {
    OnChanged.Invoke(value);
    OnXChanged.Invoke(value.x);
    OnYChanged.Invoke(value.y);
}

}  // namespace TarvoGames::Internal::DataBank
