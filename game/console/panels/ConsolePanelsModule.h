#pragma once

namespace Engine {
class TypeRegistry;
}

namespace TarvoGames::TarvoConsole {

// The live-tuning panel's types: the page, its group block, the value widgets and the controls their templates
// use (value slider, press-and-hold button, colour picker), and the example scene's sample. Registers the UI
// types it builds on first.
class ConsolePanelsModule {
public:
    static void RegisterTypes(Engine::TypeRegistry& registry);
};

}  // namespace TarvoGames::TarvoConsole
