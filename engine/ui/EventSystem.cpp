/*
 * Turns the frame's input into calls on UI handler components. ProcessInput walks the events in
 * order: pointer events go to Down, Move and Up, keys and text to the focused input field, and
 * wheel scrolling is routed after all of them. Down picks the press and drag targets and keeps
 * them in one shared PointerEventData; Move and Up act on those targets, and Up clears them.
 * Targets come from ray casts through a UiTree held in the same static state.
 */
#include "engine/ui/EventSystem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiTree.h"

namespace Engine {

namespace {

struct ScrollEvent {
    Vector2 position, delta;
};

struct EventState {
    PointerEventData data;
    bool pressed = false;
    bool pressOnUi = false;
    Ref<SceneObject> selected;
    bool selecting = false;
    float dragThreshold = 10.0f;
    std::vector<RaycastResult> hits;
    std::vector<ScrollEvent> scrolls, scrollsNow;
    UiTree tree;

    // These buffers are cleared and refilled rather than recreated, so they keep their capacity
    // and usual frames need no allocation.
    EventState() {
        hits.reserve(32);
        scrolls.reserve(8);
        scrollsNow.reserve(8);
    }
};

EventState& eventState() {
    static EventState s;
    return s;
}

// Returned by value because s.hits is overwritten by the next ray cast, which a handler may cause
// through IsPointerOverUi.
RaycastResult Top(Vector2 p) {
    auto& s = eventState();
    s.hits.clear();
    EventSystem::RaycastAll(p, s.hits);
    return s.hits.empty() ? RaycastResult{} : s.hits.front();
}

void Move(Vector2 p) {
    auto& s = eventState();
    PointerEventData& d = s.data;
    // Without a press nothing is tracked: hover moves leave the data of the last press as it was.
    if (!s.pressed) return;
    d.delta = p - d.position;
    d.position = p;
    d.pointerCurrentRaycast = Top(p);
    SceneObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        float t = s.dragThreshold;
        // Compared as squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 <
        // 100 and waits, while (6, 8) gives 100 and starts the drag. Once dragging is set the test
        // is skipped, so moving back near the press point does not end the drag.
        if (d.useDragThreshold && (p - d.pressPosition).sqrMagnitude() < t * t) return;
        EventSystem::Execute<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, d);
        d.dragging = true;
    }
    // A drag taken by another object than the pressed one (a list dragged by a button in it) ends
    // the press: the button gets its pointer-up now and no click later. Resetting pointerPress
    // keeps Up from sending a second pointer-up. When one object handles both, the press stays and
    // a click can still follow.
    if (SceneObject* press = d.pointerPress.get(); press != drag) {
        if (press) EventSystem::Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, d);
        d.eligibleForClick = false;
        d.pointerPress.Reset();
    }
    EventSystem::Execute<IDragHandler>(drag, &IDragHandler::OnDrag, d);
}

void Down(Vector2 p) {
    auto& s = eventState();
    if (s.pressed) return;  // one primary pointer
    s.data = PointerEventData{};
    PointerEventData& d = s.data;
    d.position = d.pressPosition = p;
    d.eligibleForClick = true;
    RaycastResult top = Top(p);
    d.pointerCurrentRaycast = d.pointerPressRaycast = top;
    s.pressed = true;
    SceneObject* hit = top.object.get();
    s.pressOnUi = hit != nullptr;
    if (s.pressOnUi) Input::ClaimPointer();

    // Runs before the pointer-down handlers, so a selection they make is kept. Pressing the
    // selected object again leaves it selected; pressing empty space clears the selection, since a
    // null hit has no handler.
    if (EventSystem::GetEventHandler<ISelectHandler>(hit) != s.selected.get()) EventSystem::SetSelected(nullptr);
    SceneObject* press = EventSystem::ExecuteHierarchy<IPointerDownHandler>(hit, &IPointerDownHandler::OnPointerDown, d);
    // An object that handles only clicks still has to become the press, or Up would have nothing
    // to match the click against.
    if (!press) press = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    SceneObject* drag = EventSystem::GetEventHandler<IDragHandler>(hit);
    d.pointerDrag = drag;
    if (drag)
        EventSystem::Execute<IInitializePotentialDragHandler>(drag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, d);
}

void Up(Vector2 p) {
    auto& s = eventState();
    if (!s.pressed) return;
    PointerEventData& d = s.data;
    // A release at a new position counts as a move first, so a drag can still begin or get its
    // last delta before it ends.
    if (p != d.position) Move(p);
    SceneObject* press = d.pointerPress.get();
    if (press) EventSystem::Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, d);
    // Cast again after OnPointerUp, which may have changed the UI. A click needs the release to
    // resolve to the same object as the press, though the elements hit below it may differ.
    RaycastResult top = Top(p);
    d.pointerCurrentRaycast = top;
    SceneObject* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(top.object.get());
    if (press && press == clickHandler && d.eligibleForClick)
        EventSystem::Execute<IPointerClickHandler>(press, &IPointerClickHandler::OnPointerClick, d);
    if (SceneObject* drag = d.pointerDrag.get(); drag && d.dragging)
        EventSystem::Execute<IEndDragHandler>(drag, &IEndDragHandler::OnEndDrag, d);
    // Only the press itself ends here. pressOnUi and the rest of the data stay readable until the
    // next Down.
    s.pressed = false;
    d.dragging = false;
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
}

void Scroll(const ScrollEvent& e) {
    // Uses event data of its own, so scrolling during a press does not disturb the press or drag
    // in progress.
    PointerEventData d;
    d.position = e.position;
    d.scrollDelta = e.delta;
    d.pointerCurrentRaycast = Top(e.position);
    EventSystem::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.object.get(), &IScrollHandler::OnScroll, d);
}

}  // namespace

void EventSystem::ReportHandlerError(const std::exception& e) {
    Log::Error(std::string("UI event handler failed: ") + e.what());
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    UiTree& tree = eventState().tree;
    // Build runs before each cast, because handlers called earlier in the frame may have changed
    // the UI.
    tree.Build(false);
    tree.Raycast(screenPoint, results);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    RaycastAll(screenPoint, out);
    return out;
}

bool EventSystem::IsPointerOverUi(Vector2 screenPoint) {
    auto& s = eventState();
    s.hits.clear();
    RaycastAll(screenPoint, s.hits);
    return !s.hits.empty();
}

bool EventSystem::pressOnUi() { return eventState().pressOnUi; }
const PointerEventData& EventSystem::pointer() { return eventState().data; }

SceneObject* EventSystem::currentSelected() { return eventState().selected.get(); }

void EventSystem::SetSelected(SceneObject* object) {
    auto& s = eventState();
    // While the handlers below run, nested calls are ignored, so OnDeselect and OnSelect cannot
    // start another change of selection halfway through this one.
    if (s.selecting || s.selected.get() == object) return;
    s.selecting = true;
    if (SceneObject* old = s.selected.get()) Execute<IDeselectHandler>(old, &IDeselectHandler::OnDeselect);
    s.selected = object;
    if (object) Execute<ISelectHandler>(object, &ISelectHandler::OnSelect);
    s.selecting = false;
}

float EventSystem::dragThreshold() { return eventState().dragThreshold; }
// Negative values become 0, with which the first move event starts a drag.
void EventSystem::SetDragThreshold(float pixels) { eventState().dragThreshold = pixels < 0.0f ? 0.0f : pixels; }

void EventSystem::FeedScroll(Vector2 screenPoint, Vector2 delta) { eventState().scrolls.push_back({screenPoint, delta}); }

void EventSystem::ProcessInput() {
    auto& s = eventState();
    for (const InputEvent& e : Input::eventsThisFrame()) {
        switch (e.type) {
            case InputEvent::Type::PointerDown: Down(e.position); break;
            case InputEvent::Type::PointerMove: Move(e.position); break;
            case InputEvent::Type::PointerUp: Up(e.position); break;
            case InputEvent::Type::Key:
                // The focus is looked up for each event, since an earlier event of the same frame
                // may have moved it. Key releases are not passed on.
                if (InputField* f = InputField::focused(); f && e.down) f->ProcessKey(e.key);
                break;
            case InputEvent::Type::Text:
                if (InputField* f = InputField::focused()) f->ProcessText(Input::EventText(e));
                break;
            case InputEvent::Type::Scroll: break;  // the frame's sum goes below, once
        }
    }
    // The wheel of the frame goes where the pointer is once its events are in (a mouse's hover moves count).
    if (Vector2 wheel = Input::scrollDelta(); wheel != Vector2::zero()) Scroll({Input::pointerPosition(), wheel});
    // Swapped out before routing: a scroll handler that calls FeedScroll then appends to scrolls,
    // not to the vector being walked, and its turn is routed in the next call.
    s.scrollsNow.swap(s.scrolls);
    s.scrolls.clear();
    for (const ScrollEvent& e : s.scrollsNow) Scroll(e);
    s.scrollsNow.clear();
}

// Forgets the state silently: no OnDeselect, pointer-up or end-of-drag handler is called.
void EventSystem::Reset() {
    auto& s = eventState();
    s.data = PointerEventData{};
    s.pressed = s.pressOnUi = s.selecting = false;
    s.selected.Reset();
    s.dragThreshold = 10.0f;
    s.scrolls.clear();
    s.scrollsNow.clear();
}

}  // namespace Engine
