#pragma once
#include "engine/core/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A control that runs onClick when it is clicked (pressed and released on it) while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    CallbackList<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace Engine
