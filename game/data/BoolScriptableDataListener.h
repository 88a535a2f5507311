#pragma once
#include "game/data/BoolScriptableData.h"
#include "game/data/ScriptableDataListener.h"

namespace TarvoGames::Internal::DataBank {

// On a change: OnChanged(v), then OnTrue if v, else OnFalse.
class BoolScriptableDataListener : public ScriptableDataListener<bool, BoolScriptableData> {
public:
    Engine::CallbackList<bool> OnChanged;
    Engine::CallbackList<> OnTrue;
    Engine::CallbackList<> OnFalse;

protected:
    void OnRaiseEvents(const bool& value) override;
};

}  // namespace TarvoGames::Internal::DataBank
