#pragma once
#include <string>
#include <vector>

#include "engine/assets/DataLoader.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "game/console/core/ConsoleCoreModule.h"
#include "game/console/core/DebugConsole.h"
#include "game/console/core/TarvoConsole.h"
#include "game/console/panels/ConsolePanelsModule.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/PerformanceOverlayModule.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace TarvoGames::TarvoConsole {

// A 1080x1920 UI world with the shipped console template and performance overlay placed as the start-up
// hooks place them, and a record of the console's two events, in the order they were raised.
class ConsoleWorld : public Engine::UiWorld {
public:
    ConsoleWorld() : Engine::UiWorld(1080, 1920) {
        Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
        ConsoleCoreModule::RegisterTypes(r);
        ConsolePanelsModule::RegisterTypes(r);
        Performance::PerformanceOverlayModule::RegisterTypes(r);
        Engine::DataLoader::Install();
        DebugConsole::Clear();
        moduleListener = TarvoConsole::OnModuleVisibilityChanged.Subscribe(
            [this](bool v) { events.push_back(std::string("module ") + (v ? "true" : "false")); });
        consoleListener = TarvoConsole::OnConsoleVisibilityChanged.Subscribe(
            [this](bool v) { events.push_back(std::string("console ") + (v ? "true" : "false")); });
    }
    ~ConsoleWorld() {
        TarvoConsole::OnModuleVisibilityChanged.Unsubscribe(moduleListener);
        TarvoConsole::OnConsoleVisibilityChanged.Unsubscribe(consoleListener);
        DebugConsole::Clear();
    }

    // The console and the overlay, created and started.
    TarvoConsole* Boot() {
        Engine::SceneObject* c = Engine::Instantiate(Engine::Resources::LoadTemplate("Tarvo Console/TarvoConsole"));
        Engine::Instantiate(Engine::Resources::LoadTemplate("Performance/PerformanceOverlay"));
        Step();
        return c ? c->GetComponent<TarvoConsole>() : nullptr;
    }
    template <typename M>
    static M* Module(TarvoConsole& console) {
        for (auto& m : console.modules)
            if (auto* found = dynamic_cast<M*>(m.get())) return found;
        return nullptr;
    }
    // Selects a module's menu entry as a tap would.
    static void Select(TarvoConsole& console, TarvoConsoleModule& module) {
        for (auto& [link, m] : console.moduleLinks())
            if (m.get() == &module) link->toggle->SetIsOn(true);
    }

    std::vector<std::string> events;
    int moduleListener = 0, consoleListener = 0;
};

}  // namespace TarvoGames::TarvoConsole
