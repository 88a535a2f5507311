#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

// Callbacks for the end of a press on its object (beside a control, which still handles the press itself):
// onPointerUp when the pointer is released, onEndDrag when a drag from it ends.
class PointerReleaseEvents : public Behaviour, public IPointerUpHandler, public IEndDragHandler {
public:
    CallbackList<> onPointerUp;
    CallbackList<> onEndDrag;

    void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
    void OnEndDrag(PointerEventData&) override { onEndDrag.Invoke(); }
};

}  // namespace Engine
