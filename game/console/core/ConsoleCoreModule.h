#pragma once

namespace Engine {
class TypeRegistry;
}

namespace TarvoGames::TarvoConsole {

// The console core's types: the value records that choose the joystick and spring-back slider widgets, the
// window, its modules, menu entries, corner button and settings. Install adds the start-up hook that makes
// the console.
class ConsoleCoreModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
    static void Install();
};

}  // namespace TarvoGames::TarvoConsole
