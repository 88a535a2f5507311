#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "game/data/ScriptableData.h"

namespace TarvoGames::Internal::DataBank {

// Shows a value asset as text: on enable and on each real change it runs onDataChanged with format
// applied to the value (composite formatting, the value is "{0}"), e.g. into a UI text's setter or
// Logger.Log. Without an asset it does nothing.
class TextDataLink : public Engine::Behaviour {
public:
    std::string format = "{0}";
    ScriptableData<>* data = nullptr;
    Engine::CallbackList<std::string> onDataChanged;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRawValueChanged(const UntypedValue& value);

private:
    void Emit(const UntypedValue& value);

    const ScriptableData<>* subscribed_ = nullptr;
    std::string text_;
    bool formatReported_ = false;
};

}  // namespace TarvoGames::Internal::DataBank
