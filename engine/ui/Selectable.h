#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class Graphic;

// Base of the controls: whether the user may work it (its own flag and the interaction groups above it),
// and the tint it lays over its target graphic while pressed or disabled. The target graphic defaults to
// the graphic on its own object.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void SetInteractable(bool on) { interactable = on; }
    // Its own flag, the interaction groups above it, and its object being active and itself enabled.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    // Engine internals: run by each layout pass before sizes are worked out, to bring the control's parts up
    // to date with its fields (tint, check mark, slider parts, the shown text).
    virtual void SyncVisuals();

private:
    bool pressed_ = false;
};

}  // namespace Engine
