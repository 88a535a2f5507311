#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "game/data/ScriptableData.h"

namespace TarvoGames::Internal::DataBank {

// Base of the listeners of a value asset D holding a T: while enabled, each real change of the value
// calls OnRaiseEvents with the new value. Without an asset it listens to nothing.
template <typename T, typename D>
class ScriptableDataListener : public Engine::Behaviour {
public:
    D* m_data = nullptr;

    void OnEnable() override {
        if (!m_data) return;
        m_data->SubscribeOnValueChange(Handler<const T&>::Of(this, &ScriptableDataListener::OnValueChanged));
        subscribed_ = m_data;
    }
    void OnDisable() override {
        if (!subscribed_) return;
        subscribed_->UnsubscribeOnValueChange(Handler<const T&>::Of(this, &ScriptableDataListener::OnValueChanged));
        subscribed_ = nullptr;
    }
    void OnDestroy() override { OnDisable(); }

    void OnValueChanged(const T& value) { OnRaiseEvents(value); }

protected:
    virtual void OnRaiseEvents(const T& value) = 0;

private:
    const D* subscribed_ = nullptr;
};

}  // namespace TarvoGames::Internal::DataBank
