#pragma once

namespace Engine {
class TypeRegistry;
}

namespace TarvoGames::TarvoCreative {

// The creative tools' registration: CreativeCamera, CreativeDefaultDebugs and CreativeObjectPicker with their
// debuggable markers, and the start-up hook that creates the tools once the first scene has loaded.
class ConsoleCreativeModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
    // Adds the start-up hook; later calls do nothing.
    static void Install();
};

}  // namespace TarvoGames::TarvoCreative
