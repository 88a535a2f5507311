#pragma once

namespace Engine {
class TypeRegistry;
}

namespace TarvoGames::TarvoConsole {

// The console core's types: the value records that choose the joystick and spring-back slider widgets.
class ConsoleCoreModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
};

}  // namespace TarvoGames::TarvoConsole
