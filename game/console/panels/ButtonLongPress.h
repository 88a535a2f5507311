#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"

namespace TarvoGames::TarvoConsole {

// Beside a button: once it has been held for longer than longPressTime real seconds, raises every frame
// onLongPress(sensitivity * (held time - longPressTime)), so the step grows the longer it is held.
class ButtonLongPress : public Engine::Behaviour, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    float longPressTime = 0.5f;
    float sensitivity = 0.1f;
    Engine::CallbackList<float> onLongPress;
    double lastTimePressed = 0.0;
    bool clicking = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

private:
    Engine::Ref<Engine::Button> button;
};

}  // namespace TarvoGames::TarvoConsole
