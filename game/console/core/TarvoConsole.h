#pragma once
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiRect.h"
#include "game/console/core/ModuleLink.h"
#include "game/console/core/TarvoConsoleModule.h"
#include "game/console/core/VisibilityEvent.h"

namespace TarvoGames::TarvoConsole {

// The developer console's window, on the root of the console template (cloned once at start-up, kept across
// scene loads): a menu of modules, one shown at a time, a pin that keeps the current module over the game
// once the console closes, and the version in the footer. Opening and closing only shows, hides and moves UI;
// the game keeps running.
class TarvoConsole : public Engine::Behaviour {
public:
    static constexpr const char* Version = "v0.1.7";
    // Raised on every write of IsOpen with the written value (once with false at start-up).
    static inline VisibilityEvent OnConsoleVisibilityChanged;
    // Raised on every write of IsOpen while no module is pinned, before OnConsoleVisibilityChanged.
    static inline VisibilityEvent OnModuleVisibilityChanged;
    // How far the window slides aside for the menu (UI units) and how long it takes (seconds of game time).
    static constexpr float MenuWidth = 400;
    static constexpr float MenuSlideSeconds = 0.1f;

    Engine::Ref<Engine::Text> versionFooter;
    Engine::Ref<Engine::UiRect> consoleRoot;
    Engine::Ref<ModuleLink> moduleLinksTemplate;
    Engine::Ref<Engine::UiRect> moduleLinksRoot;
    Engine::Ref<Engine::Text> moduleHeader;
    Engine::Ref<Engine::Toggle> modulePinToggle;
    Engine::Ref<Engine::ToggleGroup> moduleLinksToggleGroup;
    std::vector<Engine::Ref<TarvoConsoleModule>> modules;

    // One value for the process.
    static bool IsOpen() { return _isOpen; }
    void SetIsOpen(bool value);
    bool IsMenuOpen() const { return _isMenuOpen; }
    void SetIsMenuOpen(bool value);
    TarvoConsoleModule* CurrentModule() const { return _currentModule.get(); }

    void ToggleConsole() { SetIsOpen(!IsOpen()); }
    void ToggleMenu() { SetIsMenuOpen(!IsMenuOpen()); }
    // Pins or unpins the current module.
    void OnModulePinToggle(bool isOn);
    // Builds the menu: one entry per module, in list order.
    void InitUI();

    // The menu entry of each module, in menu order.
    const std::vector<std::pair<Engine::Ref<ModuleLink>, Engine::Ref<TarvoConsoleModule>>>& moduleLinks() const {
        return _moduleLinkToModule;
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnModuleToggled(TarvoConsoleModule& module, bool isOn);
    void SetMenuOffset(float x);

    static inline bool _isOpen = false;
    Engine::RoutineId _currentAnimation = 0;
    std::vector<std::pair<Engine::Ref<ModuleLink>, Engine::Ref<TarvoConsoleModule>>> _moduleLinkToModule;
    bool _isMenuOpen = false;
    Engine::Ref<TarvoConsoleModule> _currentModule;
    int pinListener_ = 0;
};

}  // namespace TarvoGames::TarvoConsole
