#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/ValueType.h"
#include "engine/ui/InteractionGroup.h"
#include "engine/ui/Text.h"
#include "game/console/core/PropertyMeta.h"

namespace TarvoGames::TarvoConsole {

// Base of the live-tuning widgets: one registry entry, addressed by (Group, Property), shown under a label made
// from its key. The widget finds the object the entry is used on by itself: the first live component of the
// entry's target type in the loaded scenes (none for entries of other types, such as static members). A
// read-only widget lets touches pass through it; a widget without a live target (and not static) is shown
// but not interactive.
class DebuggableItemBaseGUI : public Engine::Behaviour {
public:
    static constexpr float ReadOnlyAlpha = 0.7f;
    static constexpr float DisabledAlpha = 0.4f;

    std::string groupName;
    std::string propertyName;
    bool isReadOnly = false;
    Engine::Ref<Engine::Text> label;

    // Each write stores the value and refreshes the widget.
    const std::string& Group() const { return groupName; }
    void SetGroup(std::string group);
    const std::string& Property() const { return propertyName; }
    void SetProperty(std::string property);
    bool IsReadOnly() const { return isReadOnly; }
    void SetIsReadOnly(bool readOnly);

    // The target for registry calls, searched again while there is none (or it was destroyed).
    Engine::Component* SelectedObject();
    // SelectedObject as a pointer to the entry's target type: what the registry takes as target.
    void* SelectedTarget();

    // The value type this widget edits (what the panel chooses the widget by).
    virtual const Engine::ValueType* DataType() const = 0;
    // Takes (or adds) the interaction group, then refreshes. Typed widgets subscribe to their controls here.
    void OnEnable() override;
    // The label, and whether the widget takes touches and is interactive.
    virtual void RefreshUI();
    // Keeps the interactive state in step with the target appearing or going.
    void LateUpdate() override;

    // A space before every capital that follows a character that is not one: FollowMainCamera ->
    // "Follow Main Camera", moveUI -> "move UI", UIScale stays "UIScale".
    static std::string NicifyVariableName(std::string_view name);

protected:
    // The entry, or nullptr.
    const PropertyMeta* Meta() const;
    // Shows or hides every button inside the widget (the numeric widgets hide their steppers when read-only).
    void SetButtonsVisible(bool visible);
    void RefreshInteraction();

    Engine::Ref<Engine::Component> _selectedObject;
    Engine::Ref<Engine::InteractionGroup> _canvasGroup;
};

}  // namespace TarvoGames::TarvoConsole
