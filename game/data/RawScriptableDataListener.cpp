/*
 * Ties the component's enabled time to a subscription on the asset's untyped channel and passes
 * each value on to m_event.
 */
#include "game/data/RawScriptableDataListener.h"

namespace TarvoGames::Internal::DataBank {

void RawScriptableDataListener::OnEnable() {
    if (!m_data) return;
    m_data->SubscribeOnRawValueChange(
        Handler<const UntypedValue&>::Of(this, &RawScriptableDataListener::OnRawValueChanged));
    // Remembers the asset actually subscribed to, so OnDisable leaves the right one even if m_data
    // changes meanwhile.
    subscribed_ = m_data;
}

void RawScriptableDataListener::OnDisable() {
    if (!subscribed_) return;
    subscribed_->UnsubscribeOnRawValueChange(
        Handler<const UntypedValue&>::Of(this, &RawScriptableDataListener::OnRawValueChanged));
    subscribed_ = nullptr;
}

void RawScriptableDataListener::OnDestroy() { OnDisable(); }

void RawScriptableDataListener::OnRawValueChanged(const UntypedValue& value) { m_event.Invoke(value); }

}  // namespace TarvoGames::Internal::DataBank
