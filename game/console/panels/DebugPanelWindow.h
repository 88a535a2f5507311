#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Transform.h"
#include "engine/core/ValueType.h"
#include "game/console/panels/DebuggableItemBaseGUI.h"

namespace TarvoGames::TarvoConsole {

// The live-tuning page: one block per registry group and, inside it, one widget per entry, chosen by the
// entry's value type. Scans the registered types when it is created and builds the page again, from scratch,
// on every change of the registry.
class DebugPanelWindow : public Engine::Behaviour {
public:
    // One widget template per supported value kind.
    std::vector<Engine::TemplateRef> debuggableItemBaseGUI;
    // Parent of the group blocks.
    Engine::Ref<Engine::Transform> contentRoot;
    // One group block.
    Engine::TemplateRef debuggableGroupGUI;

    // Rebuilds the page from the registry; nothing without a contentRoot.
    void RefreshUI();
    // A new widget for the entry under contentRoot, or nullptr when no template edits exactly dataType.
    DebuggableItemBaseGUI* InstantiateUI(const Engine::ValueType* dataType, const std::string& group,
                                         const std::string& property, bool isReadOnly);

    // Scans, then follows the registry; each template's value type is read at the first widget made.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The message logged for an entry whose value type has no widget.
    static std::string UnsupportedMessage(const std::string& typeFullName, const std::string& propertyName);

private:
    void MapTemplates();
    void ClearContent();

    std::unordered_map<const Engine::ValueType*, Engine::TemplateRef> _debuggableUIToType;
    bool templatesMapped_ = false;
    int subscription_ = 0;
};

}  // namespace TarvoGames::TarvoConsole
