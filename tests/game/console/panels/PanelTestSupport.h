#pragma once
#include <string>

#include "engine/assets/AssetsModule.h"
#include "engine/assets/DataLoader.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/ForceMode.h"
#include "engine/ui/InputField.h"
#include "game/console/core/DebugConsole.h"
#include "game/console/panels/ConsolePanelsModule.h"
#include "game/console/panels/DebuggableItemBaseGUI.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace TarvoGames::TarvoConsole {

// A scene component whose members the tests put into the registry.
class TuningProbe : public Engine::Behaviour {
public:
    float speed = 1.5f;
    int count = 3;
    bool flag = false;
    std::string name = "probe";
    JoystickData stick;
    ZoomSliderData zoom;
    double precise = 0.0;
    Engine::Quaternion turn;
    Engine::ForceMode mode = Engine::ForceMode::Force;
    int fired = 0;
    void Fire() { ++fired; }
};

// The UI world with the console's types, an empty registry and the widget templates of assets/resources.
class PanelWorld : public Engine::UiWorld {
public:
    PanelWorld() {
        Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
        ConsolePanelsModule::RegisterTypes(r);
        r.Add<TuningProbe, Engine::Behaviour>("Tests::Console::TuningProbe");
        Engine::DataLoader::Install();
        DebugConsole::Clear();
    }
    ~PanelWorld() { DebugConsole::Clear(); }

    static Engine::TemplateRef Template(const std::string& name) {
        return Engine::TemplateRef{"resources/Tarvo Console/Debug Panel/" + name + ".json"};
    }
    TuningProbe* MakeProbe() { return Create("Probe")->AddComponent<TuningProbe>(); }

    // A widget of the named template for (group, property), placed at the canvas's centre.
    template <typename W>
    W* MakeWidget(const std::string& templateName, const std::string& group, const std::string& property,
                  bool readOnly = false) {
        Engine::SceneObject* o = Engine::Instantiate(Template(templateName), &canvasObject->transform());
        W* w = o ? o->GetComponent<W>() : nullptr;
        if (!w) return nullptr;
        w->SetGroup(group);
        w->SetProperty(property);
        w->SetIsReadOnly(readOnly);
        return w;
    }
    // The centre of a rectangle on the screen, in pixels.
    static Engine::Vector2 Centre(const Engine::Component& c) {
        return c.sceneObject().GetComponent<Engine::UiRect>()->screenRect().center();
    }
};

}  // namespace TarvoGames::TarvoConsole
