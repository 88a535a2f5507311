#pragma once
#include <concepts>

#include "game/data/Handler.h"

namespace TarvoGames::Internal::DataBank {

// The contract shared by value assets and string-keyed data accessors: read and write the live value, hear
// its changes, read it safely.
template <typename D, typename T>
concept IData = requires(D& d, const D& cd, const T& v, T& out, Handler<const T&> h) {
    { cd.Value() } -> std::convertible_to<T>;
    d.SetValue(v);
    d.SubscribeOnValueChange(h);
    d.UnsubscribeOnValueChange(h);
    { cd.TryGetValue(out) } -> std::same_as<bool>;
};

}  // namespace TarvoGames::Internal::DataBank
