/*
 * Clicks go through SetIsOn, which may refuse the change, then stores the state, lets the group
 * turn the others off and invokes onValueChanged last. Enabling and disabling join and leave the
 * group, so a disabled toggle does not count in it. SyncVisuals brings the check mark in line with
 * the state afterwards.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetIsOnWithoutNotify(bool on) { isOn_ = on; }

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.get();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (!on && grouped && !g->allowSwitchOff && !g->AnyTogglesOnExcept(*this)) return;
    isOn_ = on;
    // isOn_ is already true here, so when the group calls SetIsOn(false) on the others,
    // AnyTogglesOnExcept finds this one and they are not refused.
    if (on && grouped) g->NotifyToggleOn(*this);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = group;
    if (!group || !isActiveAndEnabled()) return;
    group->RegisterToggle(*this);
    if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(*this);
}

void Toggle::OnEnable() {
    ToggleGroup* g = group_.get();
    if (!g) return;
    g->RegisterToggle(*this);
    if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(*this);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::SyncVisuals() {
    Selectable::SyncVisuals();
    if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

}  // namespace Engine
