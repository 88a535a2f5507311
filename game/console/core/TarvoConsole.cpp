/*
 * Runs the console window: it builds a menu link per module, tracks the current module and its
 * pin, and opens, closes and slides the window. Toggle events lead to OnModuleToggled, which shows
 * or hides the module and refreshes header and pin. Opening restores visibility from the links'
 * toggles, while closing leaves it to KeepInGame.
 */
#include "game/console/core/TarvoConsole.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/console/core/AnimationUtils.h"

namespace TarvoGames::TarvoConsole {

using DisplayMode = TarvoConsoleModule::DisplayMode;

void TarvoConsole::Awake() {
    Engine::SceneManager::DontDestroyOnLoad(&transform().root().sceneObject());
    if (Engine::Text* footer = versionFooter.get()) footer->SetText(Version);
    if (Engine::Toggle* pin = modulePinToggle.get())
        pinListener_ = pin->onValueChanged.AddListener([this](const bool& isOn) { OnModulePinToggle(isOn); });
}

void TarvoConsole::Start() {
    // The links must come first: initialising them applies their toggles' states to the modules,
    // and closing afterwards cuts that down to the pinned ones.
    InitUI();
    SetIsOpen(false);
}

void TarvoConsole::OnDestroy() {
    // The listener captures this, so it must not outlive the console.
    if (Engine::Toggle* pin = modulePinToggle.get()) pin->onValueChanged.RemoveListener(pinListener_);
    pinListener_ = 0;
}

void TarvoConsole::InitUI() {
    ModuleLink* linkTemplate = moduleLinksTemplate.get();
    Engine::UiRect* root = moduleLinksRoot.get();
    if (!linkTemplate || !root) return;
    for (const Engine::Ref<TarvoConsoleModule>& ref : modules) {
        TarvoConsoleModule* module = ref.get();
        if (!module) continue;
        ModuleLink* link = Engine::Instantiate(*linkTemplate, &root->transform());
        link->sceneObject().SetActive(true);
        // Held as a Ref and tested on use, since the link's callback can run after the module is
        // gone.
        Engine::Ref<TarvoConsoleModule> target(module);
        link->Initialise(
            moduleLinksToggleGroup.get(),
            [this, target](bool isOn) {
                if (TarvoConsoleModule* m = target.get()) OnModuleToggled(*m, isOn);
            },
            *module);
        _moduleLinkToModule.emplace_back(link, module);
    }
}

void TarvoConsole::OnModuleToggled(TarvoConsoleModule& module, bool isOn) {
    module.SetIsVisible(isOn);
    if (Engine::Text* header = moduleHeader.get()) header->SetText(module.moduleName);
    // Set before the pin toggle is updated, so that a change event raised by SetIsOn writes to
    // this module's KeepInGame and not to the previous module's.
    _currentModule = &module;
    if (Engine::Toggle* pin = modulePinToggle.get()) {
        pin->sceneObject().SetActive(module.CanBeLocked());
        pin->SetIsOn(module.KeepInGame);
    }
    module.SetDisplayMode(_isOpen ? DisplayMode::InConsole : DisplayMode::InGame);
}

void TarvoConsole::OnModulePinToggle(bool isOn) {
    if (TarvoConsoleModule* m = _currentModule.get()) m->KeepInGame = isOn;
}

void TarvoConsole::SetIsOpen(bool value) {
    _isOpen = value;
    if (Engine::UiRect* root = consoleRoot.get()) root->sceneObject().SetActive(value);
    const DisplayMode mode = value ? DisplayMode::InConsole : DisplayMode::InGame;
    for (const auto& ref : modules)
        if (TarvoConsoleModule* m = ref.get()) m->SetDisplayMode(mode);
    if (!value) {
        for (const auto& ref : modules)
            if (TarvoConsoleModule* m = ref.get()) m->SetIsVisible(m->KeepInGame);
    } else {
        for (const auto& [link, module] : _moduleLinkToModule) {
            ModuleLink* l = link.get();
            TarvoConsoleModule* m = module.get();
            if (l && m && l->toggle) m->SetIsVisible(l->toggle->isOn());
        }
    }
    // With two modules and one pinned, closing hides the other and raises just the console event;
    // with none pinned both events are raised.
    bool anyPinned = false;
    for (const auto& ref : modules)
        if (TarvoConsoleModule* m = ref.get()) anyPinned = anyPinned || m->KeepInGame;
    if (!anyPinned) OnModuleVisibilityChanged.Raise(value);
    OnConsoleVisibilityChanged.Raise(value);
}

void TarvoConsole::SetIsMenuOpen(bool value) {
    _isMenuOpen = value;
    // A slide still running would go on writing the offset against the new one.
    if (_currentAnimation) StopRoutine(_currentAnimation);
    _currentAnimation = 0;
    Engine::UiRect* root = consoleRoot.get();
    if (!root) return;
    // Starts from the present offset, so reversing halfway continues from there without a jump.
    _currentAnimation = AnimationUtils::Animate<float>(
        *this, [this](const float& x) { SetMenuOffset(x); }, &AnimationUtils::Lerp, MenuSlideSeconds,
        root->offsetMin().x, value ? MenuWidth : 0.0f);
}

void TarvoConsole::SetMenuOffset(float x) {
    Engine::UiRect* root = consoleRoot.get();
    if (!root) return;
    // Both corners get the same x, so the window shifts sideways without a change of width during
    // the slide; y is kept.
    root->SetOffsetMin({x, root->offsetMin().y});
    root->SetOffsetMax({x, root->offsetMax().y});
}

}  // namespace TarvoGames::TarvoConsole
