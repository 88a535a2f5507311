#pragma once
#include <type_traits>

#include "game/data/EventTrace.h"
#include "game/data/HandlerSet.h"
#include "game/data/DataKey.h"
#include "game/data/KeyMap.h"
#include "game/data/UntypedValue.h"

namespace TarvoGames::Internal::DataBank {

// The process-wide event registry of one payload type: per key, a set of handlers taking a T. Created empty
// on first use and never cleared, so subscriptions outlive scenes; whoever subscribes must unsubscribe.
// EventProvider<> (T = void) is the parameterless registry, through which the state machine raises its
// keyed events ("OnInGameEnter"); EventProvider<UntypedValue> carries the untyped channels. Main thread only.
template <typename T = void>
class EventProvider {
public:
    using Handler = DataBank::Handler<const T&>;

    // Adds the handler to the key's set unless it is there already.
    static void RegisterEvent(DataKey key, Handler handler) {
        auto& events = Events();
        auto it = events.find(key);
        if (it == events.end()) it = events.emplace(StoredKey(key), HandlerSet<const T&>()).first;
        it->second.Add(handler);
    }
    // The same as RegisterEvent.
    static void RegisterEvent_NoDebug(DataKey key, Handler handler) { RegisterEvent(key, handler); }
    // Removes the handler if the key's set holds it; an emptied set stays.
    static void UnregisterEvent(DataKey key, Handler handler) {
        auto& events = Events();
        auto it = events.find(key);
        if (it != events.end()) it->second.Remove(handler);
    }
    // Calls the key's handlers, as they were when the raise began, with value (see HandlerSet::Dispatch).
    static void Invoke(DataKey key, const T& value) {
        if constexpr (!std::is_same_v<T, UntypedValue>) {
            if (EventTrace::enabled()) EventTrace::Print(key);
        }
        auto& events = Events();
        auto it = events.find(key);
        if (it == events.end()) return;
        it->second.Dispatch(value);
    }

    // Handlers held under the key (diagnostics and tests).
    static int HandlerCount(DataKey key) {
        auto& events = Events();
        auto it = events.find(key);
        return it == events.end() ? 0 : it->second.size();
    }
    static bool IsRegistered(DataKey key, Handler handler) {
        auto& events = Events();
        auto it = events.find(key);
        return it != events.end() && it->second.Contains(handler);
    }

private:
    static KeyMap<HandlerSet<const T&>>& Events() {
        static KeyMap<HandlerSet<const T&>> events;
        return events;
    }
};

template <>
class EventProvider<void> {
public:
    using Handler = DataBank::Handler<>;

    static void RegisterEvent(DataKey key, Handler handler) {
        auto& events = Events();
        auto it = events.find(key);
        if (it == events.end()) it = events.emplace(StoredKey(key), HandlerSet<>()).first;
        it->second.Add(handler);
    }
    static void RegisterEvent_NoDebug(DataKey key, Handler handler) { RegisterEvent(key, handler); }
    static void UnregisterEvent(DataKey key, Handler handler) {
        auto& events = Events();
        auto it = events.find(key);
        if (it != events.end()) it->second.Remove(handler);
    }
    static void Invoke(DataKey key) {
        if (EventTrace::enabled()) EventTrace::Print(key);
        auto& events = Events();
        auto it = events.find(key);
        if (it == events.end()) return;
        it->second.Dispatch();
    }

    static int HandlerCount(DataKey key) {
        auto& events = Events();
        auto it = events.find(key);
        return it == events.end() ? 0 : it->second.size();
    }
    static bool IsRegistered(DataKey key, Handler handler) {
        auto& events = Events();
        auto it = events.find(key);
        return it != events.end() && it->second.Contains(handler);
    }

private:
    static KeyMap<HandlerSet<>>& Events() {
        static KeyMap<HandlerSet<>> events;
        return events;
    }
};

}  // namespace TarvoGames::Internal::DataBank
