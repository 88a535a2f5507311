/*
 * A block of widgets under a group's name that can be folded. The page sets up the toggle and the
 * name, then adds the widgets; after that the toggle's change event shows or hides what elements
 * refers to.
 */
#include "game/console/panels/DebuggableGroupGUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/FlowLayoutGroup.h"

namespace TarvoGames::TarvoConsole {

void DebuggableGroupGUI::Awake() { _rectTransform = Engine::Ref<Engine::UiRect>(sceneObject().GetComponent<Engine::UiRect>()); }

void DebuggableGroupGUI::OnEnable() {
    if (Engine::Toggle* t = toggle.get()) listener_ = t->onValueChanged.AddListener([this](bool on) { OnToggleChange(on); });
}

void DebuggableGroupGUI::OnDisable() {
    if (Engine::Toggle* t = toggle.get()) t->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void DebuggableGroupGUI::SetGroupName(std::string name) {
    groupName = std::move(name);
    RefreshUI();
}

void DebuggableGroupGUI::SetUseToggle(bool useToggle) {
    // True switches the toggle off, hides it and drops the top padding; false switches it on,
    // shows it and keeps HeaderHeight free. The page passes true for the unnamed group.
    if (Engine::Toggle* t = toggle.get()) {
        t->SetIsOn(!useToggle);
        t->sceneObject().SetActive(!useToggle);
    }
    if (auto* flow = sceneObject().GetComponent<Engine::FlowLayoutGroup>()) flow->padding.top = useToggle ? 0.0f : HeaderHeight;
}

void DebuggableGroupGUI::AddElement(Engine::UiRect* rect) {
    if (!rect) return;
    Engine::UiRect* block = _rectTransform.get();
    // Awake may not have run yet, for example under an inactive parent, so the rect is looked up
    // here.
    if (!block) block = sceneObject().GetComponent<Engine::UiRect>();
    rect->SetParent(block, false);
    elements.emplace_back(rect);
}

void DebuggableGroupGUI::OnToggleChange(bool on) {
    for (const Engine::Ref<Engine::UiRect>& e : elements)
        if (Engine::UiRect* r = e.get()) r->sceneObject().SetActive(on);
}

void DebuggableGroupGUI::RefreshUI() {
    if (Engine::Text* t = label.get()) t->SetText(groupName);
}

}  // namespace TarvoGames::TarvoConsole
