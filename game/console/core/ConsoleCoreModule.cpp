/*
 * Registers the console's types with the engine's type registry and queues the creation of the
 * console. RegisterTypes adds the two value records first, then RegisterWindow adds the UI types,
 * the settings, the modules and the window itself. Install is separate: it queues the bootstrap
 * that clones the console's template after the first scene load.
 */
#include "game/console/core/ConsoleCoreModule.h"

#include "engine/core/StartupHooks.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiModule.h"
#include "game/console/core/Activator.h"
#include "game/console/core/BootStrap.h"
#include "game/console/core/ILogViewer.h"
#include "game/console/core/JoystickData.h"
#include "game/console/core/LiveDebugModule.h"
#include "game/console/core/LogsModule.h"
#include "game/console/core/ModuleLink.h"
#include "game/console/core/PerformanceModule.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/core/SystemInfoModule.h"
#include "game/console/core/TarvoConsole.h"
#include "game/console/core/TarvoConsoleSettings.h"
#include "game/console/core/ZoomSliderData.h"

namespace TarvoGames::TarvoConsole {

namespace {

// Prefix for the registered names. It is a std::string built during static initialisation, so
// RegisterTypes must not be called from another file's static initialiser, where it might still be
// unconstructed.
const std::string Scope = "TarvoGames::TarvoConsole::";

void RegisterWindow(Engine::TypeRegistry& r) {
    Engine::UiModule::RegisterTypes(r);
    // Pairs each corner's name with its value; a corner added to AnchorMode needs an entry here
    // and a case in Activator::SetMode, which otherwise just stores it.
    r.AddEnum<AnchorMode>(Scope + "AnchorMode", {{"TopLeft", AnchorMode::TopLeft},
                                                 {"TopRight", AnchorMode::TopRight},
                                                 {"BottomLeft", AnchorMode::BottomLeft},
                                                 {"BottomRight", AnchorMode::BottomRight}});
    r.Add<TarvoConsoleSettings, Engine::Asset>(Scope + "TarvoConsoleSettings")
        .Field("activatorMode", &TarvoConsoleSettings::activatorMode)
        .Field("activatorSize", &TarvoConsoleSettings::activatorSize);

    using M = TarvoConsoleModule;
    // Abstract parent of the four module types below, which name it as their base. The module name
    // and the two visibility and locking properties are therefore described once, here.
    r.Add<M, Engine::Behaviour>(Scope + "TarvoConsoleModule")
        .Abstract()
        .Field("moduleName", &M::moduleName)
        .Property("IsVisible", &M::IsVisible)
        .Property("CanBeLocked", &M::CanBeLocked);
    r.Add<LiveDebugModule, M>(Scope + "LiveDebugModule")
        .Field("inGameRoot", &LiveDebugModule::inGameRoot)
        .Field("inConsoleRoot", &LiveDebugModule::inConsoleRoot);
    r.Add<PerformanceModule, M>(Scope + "PerformanceModule")
        .Field("inGameRoot", &PerformanceModule::inGameRoot)
        .Field("inConsoleRoot", &PerformanceModule::inConsoleRoot)
        .Field("overlayManager", &PerformanceModule::overlayManager);
    r.Add<SystemInfoModule, M>(Scope + "SystemInfoModule");
    // A behaviour rather than a console module, and abstract: LogsModule refers to its viewer
    // through this type, and no concrete viewer is registered in this function.
    r.Add<ILogViewer, Engine::Behaviour>(Scope + "ILogViewer")
        .Abstract()
        .Method("ShowLogWindow", &ILogViewer::ShowLogWindow)
        .Method("HideLogWindow", &ILogViewer::HideLogWindow);
    r.Add<LogsModule, M>(Scope + "LogsModule")
        .Field("inConsoleRoot", &LogsModule::inConsoleRoot)
        .Field("inGameRoot", &LogsModule::inGameRoot)
        .Field("logViewer", &LogsModule::logViewer)
        .Field("closeButton", &LogsModule::closeButton)
        .Field("resizeButton", &LogsModule::resizeButton);
    r.Add<ModuleLink, Engine::Behaviour>(Scope + "ModuleLink")
        .Field("toggle", &ModuleLink::toggle)
        .Field("title", &ModuleLink::title);

    // Mode and Size are registered as getter and setter pairs, not as fields, so a write through
    // the registry runs SetMode or SetSize and moves or resizes the rect. Writing the private
    // members directly would change the stored value and leave the button as it was.
    r.Add<Activator, Engine::Behaviour>(Scope + "Activator")
        .Field("button", &Activator::button)
        .Field("OnActivated", &Activator::OnActivated)
        .Property("Mode", &Activator::Mode, &Activator::SetMode)
        .Property("Size", &Activator::Size, &Activator::SetSize)
        .Method("OnClicked", &Activator::OnClicked);

    using C = TarvoConsole;
    // IsMenuOpen likewise goes through its setter, while the entries above it are bound directly
    // to members.
    r.Add<C, Engine::Behaviour>(Scope + "TarvoConsole")
        .Field("versionFooter", &C::versionFooter)
        .Field("consoleRoot", &C::consoleRoot)
        .Field("moduleLinksTemplate", &C::moduleLinksTemplate)
        .Field("moduleLinksRoot", &C::moduleLinksRoot)
        .Field("moduleHeader", &C::moduleHeader)
        .Field("modulePinToggle", &C::modulePinToggle)
        .Field("moduleLinksToggleGroup", &C::moduleLinksToggleGroup)
        .Field("modules", &C::modules)
        .Property("IsMenuOpen", &C::IsMenuOpen, &C::SetIsMenuOpen)
        .Method("ToggleConsole", &C::ToggleConsole)
        .Method("ToggleMenu", &C::ToggleMenu)
        .Method("OnModulePinToggle", &C::OnModulePinToggle);
}

}  // namespace

void ConsoleCoreModule::RegisterTypes(Engine::TypeRegistry& r) {
    // The two records stay distinct types although both expose just a value: DebugConsole matches
    // entries by exact C++ type, so one cannot be read as the other.
    r.AddRecord<JoystickData>("TarvoGames::TarvoConsole::JoystickData").Field("value", &JoystickData::value);
    r.AddRecord<ZoomSliderData>("TarvoGames::TarvoConsole::ZoomSliderData").Field("value", &ZoomSliderData::value);
    RegisterWindow(r);
}

void ConsoleCoreModule::Install() {
    // Guards against a second hook. BootStrap does not look for an existing console before
    // cloning, so running it twice would make two.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::StartupHooks::AddAfterFirstSceneLoad([] { BootStrap::OnRuntimeMethodLoad(); });
}

}  // namespace TarvoGames::TarvoConsole
