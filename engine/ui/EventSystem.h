#pragma once
#include <cstddef>
#include <exception>
#include <type_traits>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

// Routes the pointer to the UI early in each frame, after Input: every pointer event of the frame, in order,
// goes to the top-most element under it that blocks touches (and up from there to the first object that
// handles it). A press that lands on such an element is claimed from the game (Input::ClaimPointer), so game
// code never sees it. The frame's wheel scrolling (Input::scrollDelta) goes to the scroll handler at or above
// the top-most element under the pointer. Keys and typed text go to the focused input field. Main thread only.
class EventSystem {
public:
    // Every element under a screen point (pixels) that takes part in ray casts: active, with an enabled
    // graphic that is a ray-cast target, inside its masks, not under an interaction group that lets touches
    // through. Top-most first (root canvases of higher sorting order first, then later in drawing order).
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    static bool IsPointerOverUi(Vector2 screenPoint);
    // Whether the press in progress (or the last one) landed on the UI.
    static bool pressOnUi();
    // The press in progress, as its handlers see it.
    static const PointerEventData& pointer();

    // The selected object (a focused input field), or nullptr. Selecting deselects the old one first.
    static SceneObject* currentSelected();
    static void SetSelected(SceneObject* object);

    // Pixels the pointer must move from the press before a drag starts (10 unless set).
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    // A wheel turn (wheel steps, y up is away from the user) over a given screen point (pixels), routed at the
    // next Input phase after the frame's own wheel. A turn over the pointer is Input::FeedScroll.
    static void FeedScroll(Vector2 screenPoint, Vector2 delta);

    // The first object from start upwards with an enabled component implementing Handler, or nullptr.
    template <typename Handler>
    static SceneObject* GetEventHandler(SceneObject* start) {
        for (SceneObject* o = start; o; o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr)
            if (HasHandler<Handler>(*o)) return o;
        return nullptr;
    }
    // Calls fn on every enabled component of target implementing Handler; false when there is none.
    template <typename Handler, typename... Args>
    static bool Execute(SceneObject* target, void (Handler::*fn)(Args...), std::type_identity_t<Args>... args) {
        if (!target || !target->activeInHierarchy()) return false;
        // Handlers may add components; call those present now.
        constexpr size_t kMax = 16;
        Handler* found[kMax];
        size_t n = 0;
        for (auto& c : target->components()) {
            if (n == kMax) break;
            if (Handler* h = Usable<Handler>(c.get())) found[n++] = h;
        }
        for (size_t i = 0; i < n; ++i) {
            // A failing handler is reported and does not stop the routing.
            Guarded({"UI event", target->name}, [&] { (found[i]->*fn)(args...); });
        }
        return n > 0;
    }
    // Execute on the first handler at or above start; returns the object that handled it.
    template <typename Handler, typename... Args>
    static SceneObject* ExecuteHierarchy(SceneObject* start, void (Handler::*fn)(Args...),
                                        std::type_identity_t<Args>... args) {
        SceneObject* target = GetEventHandler<Handler>(start);
        Execute<Handler, Args...>(target, fn, args...);
        return target;
    }

    // Engine internals: routes the frame's input (the Input-phase hook); forgets every press and selection.
    static void ProcessInput();
    static void Reset();

private:
    static void ReportHandlerError(const std::exception& e);
    template <typename Handler>
    static Handler* Usable(Component* c) {
        auto* h = dynamic_cast<Handler*>(c);
        if (!h) return nullptr;
        auto* b = dynamic_cast<Behaviour*>(c);
        return !b || b->isActiveAndEnabled() ? h : nullptr;
    }
    template <typename Handler>
    static bool HasHandler(const SceneObject& o) {
        if (!o.activeInHierarchy()) return false;
        for (auto& c : o.components())
            if (Usable<Handler>(c.get())) return true;
        return false;
    }
};

}  // namespace Engine
