#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue (whole numbers only, if asked), set by pressing and dragging along
// the slider. The fill rectangle is anchored to cover the part up to the value and the handle sits at it; a
// press on the handle drags it from where it was taken, a press elsewhere jumps there. onValueChanged hears
// every change of the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    CallbackList<float> onValueChanged;

    // Clamped to the range (and rounded for whole numbers).
    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void SyncVisuals() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    int axis() const;
    bool reversed() const;

    float value_ = 0.0f;
    // Where the handle was taken, in its own units from its centre.
    float offset_ = 0.0f;
};

}  // namespace Engine
