/*
 * Runs the display state and screen corner of an overlay module, leaving the module's own
 * components to virtual hooks. Awake collects the references that the other methods work on, and
 * Start then applies the configured state. Settings changes go through ReadParameters first and
 * SetState second, so that the state is shown with the new values. SetState turns everything on
 * and then hides what the state leaves out.
 */
#include "game/console/performance/utils/Performance_ModuleManager.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/console/performance/graph/Performance_Graph.h"

namespace TarvoGames::Performance {

void Performance_ModuleManager::Awake() {
    m_overlayManager = PerformanceManager::FindFor(*this);
    m_rectTransform = GetComponent<Engine::UiRect>();
    Init();
    // The list is a snapshot: children added after Awake are not switched by SetState.
    m_childrenObjects.clear();
    for (Engine::Transform* child : transform().children()) m_childrenObjects.emplace_back(&child->sceneObject());
}

void Performance_ModuleManager::Start() { UpdateParameters(); }

void Performance_ModuleManager::SetPosition(ModulePosition position) {
    Engine::UiRect* rect = m_rectTransform.get();
    if (!rect || position == ModulePosition::FREE) return;
    // The old corner's signs are dropped and the new corner's applied, so the offset points inward
    // again: (10, -20) at TOP_LEFT becomes (-10, 20) at BOTTOM_RIGHT.
    float x = std::fabs(rect->anchoredPosition.x), y = std::fabs(rect->anchoredPosition.y);
    Engine::Vector2 anchor, placed;
    switch (position) {
        case ModulePosition::TOP_RIGHT: anchor = {1, 1}, placed = {-x, -y}; break;
        case ModulePosition::TOP_LEFT: anchor = {0, 1}, placed = {x, -y}; break;
        case ModulePosition::BOTTOM_RIGHT: anchor = {1, 0}, placed = {-x, y}; break;
        case ModulePosition::BOTTOM_LEFT: anchor = {0, 0}, placed = {x, y}; break;
        default: return;
    }
    rect->anchorMax = anchor;
    rect->anchorMin = anchor;
    rect->anchoredPosition = placed;
}

void Performance_ModuleManager::SetState(ModuleState state, bool silentUpdate) {
    // Must come before the current state is overwritten. Since RestorePreviousState is not silent,
    // it swaps the two: after FULL then TEXT, one restore gives FULL and a second gives TEXT
    // again.
    if (!silentUpdate) m_previousModuleState = m_currentModuleState;
    m_currentModuleState = state;
    switch (state) {
        case ModuleState::FULL:
            sceneObject().SetActive(true);
            Performance_ExtensionMethods::SetAllActive(m_childrenObjects, true);
            SetGraphActive(true);
            ShowBackground(0);
            break;
        case ModuleState::TEXT:
            sceneObject().SetActive(true);
            Performance_ExtensionMethods::SetAllActive(m_childrenObjects, true);
            SetGraphActive(false);
            ShowBackground(1);
            break;
        case ModuleState::BASIC:
            sceneObject().SetActive(true);
            // Children come on first because BACKGROUND may have left them off. The calls after
            // this one hide the exceptions; run earlier, they could be undone here.
            Performance_ExtensionMethods::SetAllActive(m_childrenObjects, true);
            SetNonBasicTextsActive(false);
            SetGraphActive(false);
            ShowBackground(BasicBackgroundIndex());
            break;
        case ModuleState::BACKGROUND:
            sceneObject().SetActive(true);
            // The module's own object stays active while its children, graph and backgrounds are
            // hidden.
            Performance_ExtensionMethods::SetAllActive(m_childrenObjects, false);
            SetGraphActive(false);
            Performance_ExtensionMethods::SetAllActive(m_backgroundImages, false);
            break;
        // The children's own flags are left alone; the other states set them anew when they
        // reactivate the module.
        case ModuleState::OFF: sceneObject().SetActive(false); break;
        default: break;
    }
}

// The manager's background setting is read on each call, so a change to it shows once SetState
// runs again. With no manager, all backgrounds are hidden.
void Performance_ModuleManager::ShowBackground(int index) {
    PerformanceManager* manager = m_overlayManager.get();
    if (manager && manager->Background()) Performance_ExtensionMethods::SetOneActive(m_backgroundImages, index);
    else Performance_ExtensionMethods::SetAllActive(m_backgroundImages, false);
}

void Performance_ModuleManager::SetGraphActive(Performance_Graph* graph, Engine::SceneObject* graphObject, bool active) {
    // Either may be null; the other is still switched.
    if (graph) graph->SetEnabled(active);
    if (graphObject) graphObject->SetActive(active);
}

void Performance_ModuleManager::ApplyBackgroundColor() {
    PerformanceManager* manager = m_overlayManager.get();
    if (!manager) return;
    for (auto& i : m_backgroundImages)
        if (Engine::Image* image = i.get()) image->color = manager->BackgroundColor();
}

void Performance_ModuleManager::UpdateParameters() {
    ReadParameters();
    // Not silent, so the state shown until now becomes the one RestorePreviousState returns to.
    SetState(ConfiguredState(), false);
}

void Performance_ModuleManager::RefreshParameters() {
    ReadParameters();
    // Silent, because recording here would replace the remembered previous state with the current
    // one.
    SetState(m_currentModuleState, true);
}

}  // namespace TarvoGames::Performance
