/*
 * Forwards untyped payloads from an event asset to OnInvoked between enabling and disabling.
 */
#include "game/data/RawScriptableEventListener.h"

namespace TarvoGames::Internal::DataBank {

void RawScriptableEventListener::OnEnable() {
    if (!m_event) return;
    m_event->SubscribeOnRawInvoked(Handler<const UntypedValue&>::Of(this, &RawScriptableEventListener::OnRawInvoked));
    subscribed_ = m_event;
}

// Works from subscribed_, not m_event, which may have been reassigned since enabling.
void RawScriptableEventListener::OnDisable() {
    if (!subscribed_) return;
    subscribed_->UnsubscribeOnRawInvoked(
        Handler<const UntypedValue&>::Of(this, &RawScriptableEventListener::OnRawInvoked));
    subscribed_ = nullptr;
}

// Does nothing after an earlier OnDisable, since that cleared subscribed_.
void RawScriptableEventListener::OnDestroy() { OnDisable(); }

void RawScriptableEventListener::OnRawInvoked(const UntypedValue& value) { OnInvoked.Invoke(value); }

}  // namespace TarvoGames::Internal::DataBank
