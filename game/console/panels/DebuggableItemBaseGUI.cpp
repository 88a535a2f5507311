/*
 * Ties a widget to one registry entry and to a live object the entry can be used on. The group and
 * property names form the lookup key; from it come the entry, its target type and then a component
 * found by walking the loaded scenes. A found component is remembered twice, per widget in
 * _selectedObject and per type in a map shared by the widgets. RefreshInteraction runs on each
 * LateUpdate and turns the outcome into touch blocking, interactivity and fading.
 */
#include "game/console/panels/DebuggableItemBaseGUI.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/console/core/DebugConsole.h"

namespace TarvoGames::TarvoConsole {

using Engine::Component;
using Engine::SceneObject;
using Engine::TypeInfo;
using Engine::TypeRegistry;

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The component each target type was last found as: widgets of one page mostly share a few targets, and a page
// rebuild would otherwise walk the scene once per widget and setter.
std::unordered_map<const TypeInfo*, Engine::Ref<Component>>& LastFound() {
    static std::unordered_map<const TypeInfo*, Engine::Ref<Component>> found;
    return found;
}

// A remembered component counts only while it exists and its object is not about to be destroyed;
// otherwise the scenes are walked again and a new find overwrites the map entry. A failed search
// is not stored, so the next call looks again.
Component* FindFirstComponentOf(const TypeInfo& type) {
    auto it = LastFound().find(&type);
    if (it != LastFound().end()) {
        Component* c = it->second.get();
        if (c && !c->sceneObject().destroyPending()) return c;
    }
    Component* found = nullptr;
    const TypeRegistry& registry = TypeRegistry::Instance();
    Engine::SceneManager::ForEachLoadedScene([&](Engine::Scene& scene) {
        // The walk is not cut short after a match, so this check turns the remaining visits into
        // quick returns and keeps the first match from being replaced.
        if (found) return;
        scene.Walk([&](SceneObject& object) {
            if (found || object.destroyPending()) return;
            for (const auto& c : object.components()) {
                const TypeInfo* t = registry.Of(*c);
                if (t && t->IsA(type)) {
                    found = c.get();
                    return;
                }
            }
        });
    });
    if (found) LastFound()[&type] = Engine::Ref<Component>(found);
    return found;
}

}  // namespace

void DebuggableItemBaseGUI::SetGroup(std::string group) {
    groupName = std::move(group);
    RefreshUI();
}

void DebuggableItemBaseGUI::SetProperty(std::string property) {
    propertyName = std::move(property);
    RefreshUI();
}

void DebuggableItemBaseGUI::SetIsReadOnly(bool readOnly) {
    isReadOnly = readOnly;
    RefreshUI();
}

Component* DebuggableItemBaseGUI::SelectedObject() {
    if (Component* c = _selectedObject.get()) return c;
    const TypeInfo* type = DebugConsole::GetTargetType(groupName, propertyName);
    if (type && type->isComponent()) {
        if (Component* c = FindFirstComponentOf(*type)) _selectedObject = Engine::Ref<Component>(c);
    }
    return _selectedObject.get();
}

void* DebuggableItemBaseGUI::SelectedTarget() {
    Component* c = SelectedObject();
    if (!c) return nullptr;
    const TypeInfo* type = DebugConsole::GetTargetType(groupName, propertyName);
    const TypeInfo* actual = TypeRegistry::Instance().Of(*c);
    if (!type || !actual) return nullptr;
    // The upcast starts from the address of the whole object and its actual type, because under
    // multiple inheritance a base part may lie at another address than the Component part.
    return actual->Upcast(Engine::MostDerived(c), *type);
}

void DebuggableItemBaseGUI::OnEnable() {
    Engine::InteractionGroup* group = sceneObject().GetComponent<Engine::InteractionGroup>();
    if (!group) group = sceneObject().AddComponent<Engine::InteractionGroup>();
    _canvasGroup = Engine::Ref<Engine::InteractionGroup>(group);
    // Comes after _canvasGroup is set, since RefreshInteraction does nothing without a group.
    RefreshUI();
}

void DebuggableItemBaseGUI::RefreshUI() {
    if (Engine::Text* t = label.get()) t->SetText(NicifyVariableName(propertyName));
    RefreshInteraction();
}

void DebuggableItemBaseGUI::RefreshInteraction() {
    Engine::InteractionGroup* group = _canvasGroup.get();
    if (!group) return;
    group->SetBlocksRaycasts(!isReadOnly);
    const PropertyMeta* meta = Meta();
    // A static entry needs no object, and the short-circuit then skips the search.
    const bool interactive = (meta && meta->isStatic) || SelectedObject() != nullptr;
    group->SetInteractable(interactive);
    // Faded so that the eye tells a widget that cannot be worked (no target) or only shows (read-only).
    group->SetAlpha(!interactive ? DisabledAlpha : isReadOnly ? ReadOnlyAlpha : 1.0f);
}

void DebuggableItemBaseGUI::LateUpdate() { RefreshInteraction(); }

const PropertyMeta* DebuggableItemBaseGUI::Meta() const { return DebugConsole::Find(groupName, propertyName); }

void DebuggableItemBaseGUI::SetButtonsVisible(bool visible) {
    std::vector<Engine::Button*> buttons;
    // Buttons that are already hidden have to be found as well, or they could not be shown again.
    sceneObject().GetComponentsInChildren(buttons, true);
    for (Engine::Button* b : buttons)
        if (b->sceneObject().activeSelf() != visible) b->sceneObject().SetActive(visible);
}

std::string DebuggableItemBaseGUI::NicifyVariableName(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 8);
    for (size_t i = 0; i < name.size(); ++i) {
        // i > 0 guards the look back at name[i - 1]. Digits count as non-capitals, so "Speed2X"
        // becomes "Speed2 X".
        if (i > 0 && IsUpper(name[i]) && !IsUpper(name[i - 1])) out.push_back(' ');
        out.push_back(name[i]);
    }
    return out;
}

}  // namespace TarvoGames::TarvoConsole
