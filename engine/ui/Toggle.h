#pragma once
#include "engine/core/CallbackList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

// An on/off control: a click flips it, onValueChanged hears every change with the new state, and graphic
// (the check mark) is shown exactly while it is on. In a group, turning one on turns the others off first
// (their callbacks run before its own); unless the group allows it, the one that is on cannot be turned off
// by a click.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    CallbackList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Without onValueChanged, and without telling the group.
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const;
    // Leaves the old group and joins the new one; when on, the others of the new group turn off. Enabling
    // a toggle that is on does the same.
    void SetGroup(ToggleGroup* group);
    Ref<ToggleGroup> groupRef() const { return group_; }
    void SetGroupRef(Ref<ToggleGroup> group) { SetGroup(group.get()); }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;
    void SyncVisuals() override;

private:
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace Engine
