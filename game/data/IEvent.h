#pragma once
#include <type_traits>

#include "game/data/Handler.h"

namespace TarvoGames::Internal::DataBank {

template <typename E>
concept IParameterlessEvent = requires(E& e, Handler<> h) {
    e.SubscribeOnInvoked(h);
    e.UnsubscribeOnInvoked(h);
    e.Invoke();
};

template <typename E, typename T>
concept ITypedEvent = requires(E& e, Handler<const T&> h, const T& v) {
    e.SubscribeOnInvoked(h);
    e.UnsubscribeOnInvoked(h);
    e.Invoke(v);
};

// The contract shared by event assets and string-keyed event accessors: hear the event, raise it.
// IEvent<E> is the parameterless form (ScriptableEvent<>, EventAccessor<>), IEvent<E, T> the typed one.
template <typename E, typename T = void>
concept IEvent = (std::is_void_v<T> && IParameterlessEvent<E>) || (!std::is_void_v<T> && ITypedEvent<E, T>);

}  // namespace TarvoGames::Internal::DataBank
