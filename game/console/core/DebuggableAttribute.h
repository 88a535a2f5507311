#pragma once
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace TarvoGames::TarvoConsole {

// A debuggable marker as the console reads it from a member's registration (TypeBuilder::DebugField,
// DebugAction, CustomName): the groups it names, in the order written, and the key that replaces the member's
// own name when it is not empty.
struct DebuggableAttribute {
    std::vector<std::string> Groups;
    std::string CustomName;

    DebuggableAttribute() = default;
    explicit DebuggableAttribute(const Engine::DebugMarker& marker)
        : Groups(marker.groups), CustomName(marker.customName) {}
    DebuggableAttribute(std::vector<std::string> groups, std::string customName = {})
        : Groups(std::move(groups)), CustomName(std::move(customName)) {}
};

}  // namespace TarvoGames::TarvoConsole
