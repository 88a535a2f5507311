/*
 * Turns a tap into a picked object and lets the live-tuning panel edit it. Update casts a ray from
 * the main camera and stores the nearest visible hit in two shared statics: the object, which name
 * and scale use, and its renderer list, which colour and visibility use. Both hold Refs, so each
 * access checks that the target still exists.
 */
#include "game/console/creative/CreativeObjectPicker.h"

#include <limits>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/console/core/LiveDebugModule.h"

namespace TarvoGames::TarvoCreative {

using Engine::Renderer;
using Engine::SceneObject;

namespace {

// The console's live-tuning module: visible while the console shows it or it is pinned.
bool LiveDebugModuleVisible() {
    const TarvoConsole::LiveDebugModule* module = TarvoConsole::LiveDebugModule::Instance();
    return module && module->IsVisible();
}

// Returns a reference so that the setter can replace the source in place; it starts out as the
// console's own check.
CreativeObjectPicker::VisibilitySource& VisibilitySourceSlot() {
    static CreativeObjectPicker::VisibilitySource source = &LiveDebugModuleVisible;
    return source;
}

// Passes one list down the hierarchy, parent before children. An inactive child cuts off its whole
// subtree, but obj itself is not tested for being active.
void CollectRenderers(const SceneObject& obj, std::vector<Renderer*>& out) {
    obj.GetComponents<Renderer>(out);
    for (Engine::Transform* child : obj.transform().children())
        if (child->sceneObject().activeSelf()) CollectRenderers(child->sceneObject(), out);
}

}  // namespace

void CreativeObjectPicker::SetLiveTuningVisibleSource(VisibilitySource source) {
    VisibilitySourceSlot() = source ? source : &LiveDebugModuleVisible;
}

bool CreativeObjectPicker::LiveTuningVisible() { return VisibilitySourceSlot()(); }

void CreativeObjectPicker::SetObjectPicker(bool on) {
    objectPickerActive = on;
    if (!on) currentlyPicked = nullptr;
}

std::string CreativeObjectPicker::PickedObjectName() const {
    SceneObject* picked = currentlyPicked.get();
    return picked ? picked->name : std::string();
}

// Looks at the front entry only: if that renderer is destroyed the result is null, even when later
// ones still exist.
Renderer* CreativeObjectPicker::FirstRenderer() {
    return currentlyPickedRenderersCache.empty() ? nullptr : currentlyPickedRenderersCache.front().get();
}

Engine::Color CreativeObjectPicker::PickedObjectColor() const {
    Renderer* first = FirstRenderer();
    return first ? first->color() : Engine::Color::clear();
}

void CreativeObjectPicker::SetPickedObjectColor(Engine::Color color) {
    for (const auto& r : currentlyPickedRenderersCache)
        if (Renderer* renderer = r.get()) renderer->SetColor(color);
}

Engine::Vector3 CreativeObjectPicker::PickedObjectScale() const {
    SceneObject* picked = currentlyPicked.get();
    return picked ? picked->transform().localScale() : Engine::Vector3();
}

void CreativeObjectPicker::SetPickedObjectScale(Engine::Vector3 scale) {
    if (SceneObject* picked = currentlyPicked.get()) picked->transform().SetLocalScale(scale);
}

bool CreativeObjectPicker::PickedObjectVisible() const {
    Renderer* first = FirstRenderer();
    return first && first->enabled();
}

// Works from the stored list, so an object hidden here can be shown again without a new pick.
void CreativeObjectPicker::SetPickedObjectVisible(bool visible) {
    for (const auto& r : currentlyPickedRenderersCache)
        if (Renderer* renderer = r.get()) renderer->SetEnabled(visible);
}

std::vector<Renderer*> CreativeObjectPicker::AllRenderers(const SceneObject& obj) {
    std::vector<Renderer*> out;
    CollectRenderers(obj, out);
    return out;
}

// An object with no renderers counts as not visible, so a bare collider is never picked.
bool CreativeObjectPicker::ObjectIsVisible(const SceneObject& obj) {
    for (Renderer* r : AllRenderers(obj))
        if (r->isVisible()) return true;
    return false;
}

bool CreativeObjectPicker::IsPointerOverUIObject() {
    static std::vector<Engine::RaycastResult> results;
    results.clear();
    Engine::EventSystem::RaycastAll(Engine::Input::pointerPosition(), results);
    for (const Engine::RaycastResult& hit : results) {
        // A hit on a widget inside the panel is a hit on the panel.
        for (Engine::Transform* t = hit.object ? &hit.object->transform() : nullptr; t; t = t->parent())
            if (t->sceneObject().name == liveDebugName) return true;
    }
    return false;
}

void CreativeObjectPicker::Update() {
    // The UI raycast comes last, so it runs only on a tap that could pick something.
    if (!objectPickerActive || !LiveTuningVisible() || !Engine::Input::rawPointerDown() || IsPointerOverUIObject())
        return;
    Engine::Camera* main = Engine::Camera::main();
    if (!main) return;
    // Static to reuse its storage between taps, hence the clear before each cast.
    static std::vector<Engine::RaycastHit> hits;
    hits.clear();
    Engine::Physics::RaycastAll(main->ScreenPointToRay(Engine::Input::pointerPosition()), hits, maxPickDistance,
                                Engine::Physics::allLayers);
    float nearest = std::numeric_limits<float>::infinity();
    for (const Engine::RaycastHit& hit : hits) {
        Engine::Collider* collider = hit.collider();
        if (!collider) continue;
        SceneObject& obj = collider->sceneObject();
        // Hits may come in any order. With visible hits at 12, 5 and 8, the first is picked, 5
        // replaces it and 8 is skipped; on a tie the earlier hit stays. An invisible object leaves
        // nearest alone, so one behind it can still win. If nothing qualifies, the previous pick
        // remains. The cheap distance test spares the walk over renderers.
        if (hit.distance >= nearest || !ObjectIsVisible(obj)) continue;
        nearest = hit.distance;
        currentlyPicked = &obj;
        currentlyPickedRenderersCache.clear();
        for (Renderer* r : AllRenderers(obj)) currentlyPickedRenderersCache.emplace_back(r);
    }
}

}  // namespace TarvoGames::TarvoCreative
