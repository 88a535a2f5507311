#pragma once

namespace Engine {
class TypeRegistry;
}

namespace TarvoGames::Internal::DataBank {

// The shared data layer's registered types: value and event assets with what data may call on them,
// accessors, listeners, scene references and services. After the engine's modules.
class DataBankModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
};

}  // namespace TarvoGames::Internal::DataBank
