#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "game/data/DataKey.h"

namespace TarvoGames::Internal::DataBank {

// A text key into the event registries, held by value inside components ("eventName": {"eventKey": "X"}).
// A key equal to an event asset's name reaches that asset's event. Accessors are plain records of data,
// so Invoke is not virtual: each accessor has its own.
struct EventAccessorBase {
    std::string eventKey;

    EventAccessorBase() = default;
    explicit EventAccessorBase(std::string key) : eventKey(std::move(key)) {}

    DataKey Key() const { return DataKey(eventKey); }
    std::string_view KeyName() const { return eventKey; }
};

}  // namespace TarvoGames::Internal::DataBank
