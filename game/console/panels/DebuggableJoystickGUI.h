#pragma once
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRect.h"
#include "game/console/core/JoystickData.h"
#include "game/console/panels/DebuggableFieldBaseGUI.h"

namespace TarvoGames::TarvoConsole {

// A two-axis rate set by dragging a knob inside a round background: the pointer's offset from the background's
// centre over the knob's travel, kept within the unit circle; releasing puts the knob back and writes (0, 0).
// A press only takes the joystick when it lands on the background.
class DebuggableJoystickGUI : public DebuggableFieldBaseGUI<JoystickData>,
                              public Engine::IPointerDownHandler,
                              public Engine::IInitializePotentialDragHandler,
                              public Engine::IBeginDragHandler,
                              public Engine::IDragHandler,
                              public Engine::IEndDragHandler,
                              public Engine::IPointerUpHandler {
public:
    Engine::Ref<Engine::UiRect> Background;
    Engine::Ref<Engine::UiRect> Knob;
    // How far along its travel the knob is drawn for a full deflection.
    float offset = 1.0f;
    JoystickData PointPosition;

    JoystickData DisplayedValue() const override { return PointPosition; }
    // The knob stays where it is.
    void SetDisplayedValue(const JoystickData& value) override { PointPosition = value; }

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnDisable() override;

private:
    void Follow(Engine::Vector2 screenPoint);
    void Release();
    bool held_ = false;
};

}  // namespace TarvoGames::TarvoConsole
