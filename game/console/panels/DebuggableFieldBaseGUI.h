#pragma once
#include <string>
#include <type_traits>

#include "game/console/core/DebugConsole.h"
#include "game/console/panels/DebuggableItemBaseGUI.h"

namespace TarvoGames::TarvoConsole {

// A widget of one value kind T. A user edit goes through the registry at once (UpdateValue); every frame, after
// the game's updates, an enabled widget reads its entry and shows the value when it differs from what its
// controls show. Showing a value changes a control, whose change event writes the value back: a value whose
// text form does not read back exactly is written once in that form, and the widget is stable from then on.
template <typename T>
class DebuggableFieldBaseGUI : public DebuggableItemBaseGUI {
public:
    const Engine::ValueType* DataType() const override { return &Engine::TypeOf<T>(); }
    // The value as the controls show it.
    virtual T DisplayedValue() const = 0;
    virtual void SetDisplayedValue(const T& value) = 0;

    void UpdateValue(const T& value) { DebugConsole::Set<T>(groupName, propertyName, value, SelectedTarget()); }

    // Before the widget subscribes to its controls, so nothing is written.
    void Awake() override { SetDisplayedValue(DebugConsole::DefaultValue<T>()); }

    void LateUpdate() override {
        DebuggableItemBaseGUI::LateUpdate();
        if (propertyName.empty()) return;
        if (!DebugConsole::TryGet(groupName, propertyName, SelectedTarget(), polled_)) {
            // No string to show: the field keeps its text.
            if constexpr (std::is_same_v<T, std::string>) return;
            polled_ = DebugConsole::DefaultValue<T>();
        }
        if (!Shows(polled_)) SetDisplayedValue(polled_);
    }

protected:
    // Whether the controls show value (widgets override it to compare without copying).
    virtual bool Shows(const T& value) const { return DisplayedValue() == value; }

    // The last value read, kept so that reading a string reuses its storage.
    T polled_{};
};

}  // namespace TarvoGames::TarvoConsole
