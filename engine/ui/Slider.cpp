/*
 * Keeps a number within its limits and shows it by moving the anchors of the fill and handle.
 * Pointer input becomes a fraction in UpdateDrag and goes through SetNormalizedValue to Set, which
 * stores it, updates the visuals and then notifies. SyncVisuals repeats the anchor work each pass,
 * so edits to the public fields show up too.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiRect.h"

namespace Engine {

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::Clamp(float v) const {
    // std::clamp needs ordered limits, so minValue may exceed maxValue: from 10 to 0, the value 2
    // has fraction 0.8.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Clamp(value_); }

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // An unchanged value stops here, so a drag within one whole-number step calls no listener.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::OnEnable() {
    // Brings the stored value into the limits without notifying.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::SyncVisuals() {
    Selectable::SyncVisuals();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int a = axis();
    auto setAxis = [a](Vector2& v, float x) { (a == 0 ? v.x : v.y) = x; };
    if (UiRect* fill = fillRect.get()) {
        fill->anchorMin = Vector2::zero();
        fill->anchorMax = Vector2::one();
        // Right to left at 0.25, the fill spans 0.75 to 1 and the handle sits at 0.75.
        if (reversed()) setAxis(fill->anchorMin, 1.0f - t);
        else setAxis(fill->anchorMax, t);
    }
    if (UiRect* handle = handleRect.get()) {
        handle->anchorMin = Vector2::zero();
        handle->anchorMax = Vector2::one();
        float at = reversed() ? 1.0f - t : t;
        setAxis(handle->anchorMin, at);
        setAxis(handle->anchorMax, at);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    offset_ = 0.0f;
    UiRect* handle = handleRect.get();
    if (handle && handle->ContainsScreenPoint(data.position)) {
        Vector2 local = handle->ScreenToLocal(data.position) - handle->rect().center();
        // Remembering the grab point keeps the value unchanged until the pointer moves.
        offset_ = axis() == 0 ? local.x : local.y;
        return;
    }
    UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateDrag(data);
}

void Slider::UpdateDrag(const PointerEventData& data) {
    // The handle's parent is the track, with the fill's parent as the fallback; with neither, the
    // pointer does nothing.
    UiRect* area = handleRect ? handleRect->parentRect() : nullptr;
    if (!area && fillRect) area = fillRect->parentRect();
    if (!area) return;
    Rect r = area->rect();
    Vector2 local = area->ScreenToLocal(data.position);
    int a = axis();
    float size = a == 0 ? r.width : r.height;
    if (size <= 0.0f) return;
    // On a 200 wide track, a pointer 110 along it that took the handle 10 right of centre gives
    // 0.5.
    float t = ((a == 0 ? local.x - r.x : local.y - r.y) - offset_) / size;
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

}  // namespace Engine
