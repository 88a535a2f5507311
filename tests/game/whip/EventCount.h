/*
 * Ties a counter to an event channel for one scope: construction registers a handler bound to this
 * object, a raise increments the count, and destruction unregisters with the same key and handler.
 */
#pragma once
#include "game/data/EventProvider.h"

namespace WhipTests {

// Counts the raises of a parameterless event channel (named by its key) while it lives.
struct EventCount {
    using Handler = TarvoGames::Internal::DataBank::Handler<>;

    // Read again by the destructor, so the string must outlive this object.
    const char* key;
    int count = 0;
    void Hear() { ++count; }
    explicit EventCount(const char* k) : key(k) {
        TarvoGames::Internal::DataBank::EventProvider<>::RegisterEvent(TarvoGames::Internal::DataBank::DataKey(key),
                                                                      Handler::Of(this, &EventCount::Hear));
    }
    ~EventCount() {
        TarvoGames::Internal::DataBank::EventProvider<>::UnregisterEvent(TarvoGames::Internal::DataBank::DataKey(key),
                                                                        Handler::Of(this, &EventCount::Hear));
    }
    // A copy would never have registered, yet its destructor would still unregister a handler.
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;
};

}  // namespace WhipTests
