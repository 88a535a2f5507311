/*
 * Forwards a keyed parameterless event to the component's OnInvoked callbacks between enable and
 * disable.
 */
#include "game/data/EventListener.h"

namespace TarvoGames::Internal::DataBank {

void EventListener::OnEnable() {
    eventName.SubscribeOnInvoked(Handler<>::Of(this, &EventListener::OnEventRaised));
    // Kept so that OnDisable unsubscribes from this key even if eventName is edited while enabled.
    subscribedKey_ = eventName.eventKey;
    subscribed_ = true;
}

void EventListener::OnDisable() {
    // Makes the repeat call from OnDestroy harmless after a disable.
    if (!subscribed_) return;
    EventProvider<>::UnregisterEvent(subscribedKey_, Handler<>::Of(this, &EventListener::OnEventRaised));
    subscribed_ = false;
}

void EventListener::OnDestroy() { OnDisable(); }

void EventListener::OnEventRaised() { OnInvoked.Invoke(); }

}  // namespace TarvoGames::Internal::DataBank
