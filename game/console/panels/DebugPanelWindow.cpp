/*
 * Builds the tuning page from DebugConsole's groups. Awake scans and subscribes, Start builds the
 * page, and a registry change runs RefreshUI, which clears the content and makes a block per group
 * and a widget per entry. InstantiateUI picks a widget's template by value type from a map that
 * MapTemplates fills on first use. OnDestroy ends the subscription.
 */
#include "game/console/panels/DebugPanelWindow.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "game/console/core/DebugConsole.h"
#include "game/console/core/DebugTypeNames.h"
#include "game/console/core/ReflectionCore.h"
#include "game/console/panels/DebuggableGroupGUI.h"

namespace TarvoGames::TarvoConsole {

using Engine::SceneObject;

void DebugPanelWindow::Awake() {
    // Scanning before subscribing keeps changes made by the scan from rebuilding the page; Start
    // shows their result.
    ReflectionCore::LoadDebuggableData();
    subscription_ = DebugConsole::OnDebugItemChanged().Subscribe([this] { RefreshUI(); });
}

void DebugPanelWindow::Start() { RefreshUI(); }

void DebugPanelWindow::OnDestroy() {
    // The registry outlives every page; a destroyed page must not hear it.
    DebugConsole::OnDebugItemChanged().Unsubscribe(subscription_);
    subscription_ = 0;
}

void DebugPanelWindow::MapTemplates() {
    // Copying the eleven templates is most of the page's start-up, and a page with nothing registered never
    // needs them; they are read at the first widget instead.
    templatesMapped_ = true;
    // Each template's widget names its value type; a copy made under an inactive holder tells it without waking.
    SceneObject* holder = SceneObject::Create("Template probe", &transform());
    // Must come before the first Instantiate, or the probes would wake and run their Awake and
    // OnEnable.
    holder->SetActive(false);
    for (const Engine::TemplateRef& t : debuggableItemBaseGUI) {
        SceneObject* probe = Engine::Instantiate(t, &holder->transform());
        auto* widget = probe ? probe->GetComponent<DebuggableItemBaseGUI>() : nullptr;
        if (!widget) {
            Engine::Log::Error("DebugPanelWindow: widget template " + t.path + " has no DebuggableItemBaseGUI");
            continue;
        }
        const Engine::ValueType* type = widget->DataType();
        // emplace leaves an existing key alone, so the first template for a type stays and a later
        // one is just reported.
        if (!_debuggableUIToType.emplace(type, t).second)
            Engine::Log::Error("DebugPanelWindow: widget templates " + _debuggableUIToType[type].path + " and " + t.path +
                               " both edit " + DebugTypeNames::FullName(type) + "; the first is used");
    }
    SceneObject::DestroyImmediate(holder);
}

void DebugPanelWindow::ClearContent() {
    Engine::Transform* root = contentRoot.get();
    // Destroy is deferred, so old children still count until the frame ends. When the registry
    // changes twice in one frame, the second pass meets them again and skips them by
    // destroyPending.
    for (int i = root->childCount() - 1; i >= 0; --i) {
        SceneObject& child = root->GetChild(i)->sceneObject();
        if (child.destroyPending()) continue;
        // Gone from the layout and from the pointer now, freed at the end of the frame.
        child.SetActive(false);
        SceneObject::Destroy(&child);
    }
}

std::string DebugPanelWindow::UnsupportedMessage(const std::string& typeFullName, const std::string& propertyName) {
    return "Unsupported debug item type " + typeFullName + " for field \"" + propertyName + "\". Skipping.";
}

void DebugPanelWindow::RefreshUI() {
    Engine::Transform* root = contentRoot.get();
    if (!root) return;
    ClearContent();
    for (const auto& [group, entries] : DebugConsole::Groups()) {
        SceneObject* blockObject = Engine::Instantiate(debuggableGroupGUI, root);
        DebuggableGroupGUI* block = blockObject ? blockObject->GetComponent<DebuggableGroupGUI>() : nullptr;
        if (!block) {
            if (blockObject) SceneObject::Destroy(blockObject);
            Engine::Log::Error("DebugPanelWindow: the group template " + debuggableGroupGUI.path +
                               " has no DebuggableGroupGUI");
            // The groups share this one template, so the next would fail the same way; the build
            // stops here.
            return;
        }
        blockObject->transform().SetLocalScale(Engine::Vector3::one());
        // Done while the block is still empty: switching the toggle can raise OnToggleChange,
        // which would hide widgets already added.
        block->SetUseToggle(group.empty());
        block->SetGroupName(group);
        for (const auto& [property, meta] : entries) {
            DebuggableItemBaseGUI* widget = InstantiateUI(meta.propertyType, group, property, meta.IsReadOnly());
            if (!widget) {
                Engine::Log::Warning(UnsupportedMessage(DebugTypeNames::FullName(meta.propertyType), meta.propertyName));
                // One entry without a widget does not stop the rest of its group.
                continue;
            }
            // Moves the widget from contentRoot, where InstantiateUI made it, into the block.
            block->AddElement(widget->sceneObject().GetComponent<Engine::UiRect>());
        }
    }
}

DebuggableItemBaseGUI* DebugPanelWindow::InstantiateUI(const Engine::ValueType* dataType, const std::string& group,
                                                       const std::string& property, bool isReadOnly) {
    if (!templatesMapped_) MapTemplates();
    auto it = _debuggableUIToType.find(dataType);
    // Types are matched by address with no conversion, so an int entry is not given the float
    // widget.
    if (it == _debuggableUIToType.end()) return nullptr;
    SceneObject* o = Engine::Instantiate(it->second, contentRoot.get());
    DebuggableItemBaseGUI* widget = o ? o->GetComponent<DebuggableItemBaseGUI>() : nullptr;
    if (!widget) return nullptr;
    o->transform().SetLocalScale(Engine::Vector3::one());
    // Awake and OnEnable may already have run inside Instantiate, so they cannot rely on the group
    // and property set here. LateUpdate skips its poll while the property is empty.
    widget->SetGroup(group);
    widget->SetProperty(property);
    widget->SetIsReadOnly(isReadOnly);
    return widget;
}

}  // namespace TarvoGames::TarvoConsole
