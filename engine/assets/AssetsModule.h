#pragma once

namespace Engine {

class TypeRegistry;

// The data files' own engine types: the Logger and Timer components.
class AssetsModule {
public:
    static void RegisterTypes(TypeRegistry& registry);
};

}  // namespace Engine
