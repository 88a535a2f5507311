#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class Toggle;

// Makes its toggles mutually exclusive: at most one is on.
class ToggleGroup : public Behaviour {
public:
    // Whether a click may turn the one that is on off, leaving none on.
    bool allowSwitchOff = false;

    // Turns every toggle of the group but this one off (with their callbacks).
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    bool AnyTogglesOnExcept(const Toggle& toggle) const;
    // The toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

    // Engine internals, called by the toggles.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    int toggleCount() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine
