#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "game/data/ScriptableData.h"

namespace TarvoGames::Internal::DataBank {

// Runs m_event with the new value, untyped, on each real change of any value asset, while enabled.
// Without an asset it listens to nothing.
class RawScriptableDataListener : public Engine::Behaviour {
public:
    ScriptableData<>* m_data = nullptr;
    Engine::CallbackList<UntypedValue> m_event;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRawValueChanged(const UntypedValue& value);

private:
    const ScriptableData<>* subscribed_ = nullptr;
};

}  // namespace TarvoGames::Internal::DataBank
