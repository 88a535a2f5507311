#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"

namespace TarvoGames::TarvoConsole {

// Beside a text field: a horizontal drag on the field raises onDragged(sensibility * the step's horizontal
// movement in pixels) per drag step. Text editing ends while the drag lasts and starts again after it.
class ValueSlider : public Engine::Behaviour,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler {
public:
    float sensibility = 0.5f;
    Engine::CallbackList<float> onDragged;

    void Awake() override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    Engine::Ref<Engine::InputField> inputField;
};

}  // namespace TarvoGames::TarvoConsole
