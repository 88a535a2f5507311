#pragma once
#include "game/data/EventProvider.h"
#include "game/data/ReferenceBase.h"
#include "game/data/UntypedValue.h"

namespace TarvoGames::Internal::DataBank {

// Base of event assets. An event's channel is always keyed by the asset's name, whatever UseNameAsKey
// says, and so is its untyped channel.
class BaseScriptableEvent : public ReferenceBase {
public:
    using RawHandler = Handler<const UntypedValue&>;

    // Raises the event (a typed event with its editor payload).
    virtual void Invoke() = 0;
    // Hears every raise of a typed event of this name as an untyped value; a parameterless event never
    // reaches these.
    void SubscribeOnRawInvoked(RawHandler h) const { EventProvider<UntypedValue>::RegisterEvent(ChannelKey(), h); }
    void UnsubscribeOnRawInvoked(RawHandler h) const { EventProvider<UntypedValue>::UnregisterEvent(ChannelKey(), h); }

    DataKey ChannelKey() const { return DataKey(name()); }
};

}  // namespace TarvoGames::Internal::DataBank
