#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "game/data/BaseScriptableEvent.h"

namespace TarvoGames::Internal::DataBank {

// Runs OnInvoked with the payload, untyped, on each raise of a typed event asset, while enabled. A
// parameterless event never reaches it. Without an asset it listens to nothing.
class RawScriptableEventListener : public Engine::Behaviour {
public:
    BaseScriptableEvent* m_event = nullptr;
    Engine::CallbackList<UntypedValue> OnInvoked;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRawInvoked(const UntypedValue& value);

private:
    const BaseScriptableEvent* subscribed_ = nullptr;
};

}  // namespace TarvoGames::Internal::DataBank
