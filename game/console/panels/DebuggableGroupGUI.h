#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

namespace TarvoGames::TarvoConsole {

// One group of the live-tuning page: a foldable header with the group's name over a flow layout of the group's
// widgets (the block's own rectangle, whose top padding leaves room for the header).
class DebuggableGroupGUI : public Engine::Behaviour {
public:
    // Canvas units left above the widgets for the header.
    static constexpr float HeaderHeight = 60.0f;

    std::string groupName;
    Engine::Ref<Engine::Text> label;
    // On shows the widgets, off hides them.
    Engine::Ref<Engine::Toggle> toggle;
    std::vector<Engine::Ref<Engine::UiRect>> elements;

    const std::string& GroupName() const { return groupName; }
    void SetGroupName(std::string name);
    // True for the unnamed group: no header, no top padding, widgets always shown. False: the header, expanded.
    void SetUseToggle(bool useToggle);
    // Moves rect under the block, after the widgets already there.
    void AddElement(Engine::UiRect* rect);
    void OnToggleChange(bool on);
    void RefreshUI();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::UiRect> _rectTransform;
    int listener_ = 0;
};

}  // namespace TarvoGames::TarvoConsole
