/*
 * Keeps handles to the enabled toggles that have joined and turns the others off when one goes on.
 * The work runs in a circle with Toggle::SetIsOn: the toggle notifies the group, and the group
 * calls SetIsOn(false) on the rest. Handles whose toggle is gone read as null and are skipped
 * until a join or leave drops them.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace Engine {

void ToggleGroup::RegisterToggle(Toggle& t) {
    for (auto& r : toggles_)
        if (r.get() == &t) return;
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    toggles_.push_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

int ToggleGroup::toggleCount() const {
    int n = 0;
    for (auto& r : toggles_) n += r ? 1 : 0;
    return n;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // A callback may change the group; walk a copy of the handles.
    std::vector<Ref<Toggle>> others = toggles_;
    for (auto& r : others) {
        Toggle* t = r.get();
        if (t && t != &toggle && t->isOn()) t->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

bool ToggleGroup::AnyTogglesOnExcept(const Toggle& toggle) const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [&](const Ref<Toggle>& r) { return r && r.get() != &toggle && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    bool old = allowSwitchOff;
    // Lifted for the loop, since Toggle::SetIsOn would otherwise refuse to turn off the last one
    // on. The copy of the list lets callbacks join or leave meanwhile.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> all = toggles_;
    for (auto& r : all)
        if (Toggle* t = r.get()) t->SetIsOn(false);
    allowSwitchOff = old;
}

}  // namespace Engine
