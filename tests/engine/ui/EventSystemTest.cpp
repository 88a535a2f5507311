/*
 * Feeds touches, mouse moves and wheel turns into a small UI world and checks which object hears
 * them and whether the game does. A test lays out boxes, steps the world once, then feeds input;
 * what Down, Move, Up and the scroll feeds put in is looked at after a further step. Buttons count
 * their clicks, a recorder writes the handler calls into a shared log in the order they arrive,
 * and a probe counts what gameplay code reads from Input. Positions are chosen so that each point
 * lies over a known set of boxes.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InteractionGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

// Writes every pointer event it hears, with its object's name.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler {
public:
    // Must be set before the first event arrives, as Note uses it without a check. The vector
    // belongs to the test and has to outlive the events.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(sceneObject().name + " " + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin drag"); }
    // Writes the movement since the last drag event, cut to a whole number. Only x is logged,
    // because the drags here run sideways.
    void OnDrag(PointerEventData& d) override { log->push_back(sceneObject().name + " drag " + std::to_string(int(d.delta.x))); }
    void OnEndDrag(PointerEventData&) override { Note("end drag"); }
    void OnScroll(PointerEventData& d) override { log->push_back(sceneObject().name + " scroll " + std::to_string(int(d.scrollDelta.y))); }
};

// What the game sees of the pointer.
class GameProbe : public Behaviour {
public:
    int downs = 0, ups = 0, heldFrames = 0;
    void Update() override {
        // Adds a flag as 0 or 1 in each frame, so downs and ups count frames with a press or
        // release, and heldFrames the frames with the pointer held.
        downs += Input::pointerDown();
        ups += Input::pointerUp();
        heldFrames += Input::pointerHeld();
    }
};

// The listener keeps a reference to the counter, so the counter has to live as long as the button
// can be clicked. Several buttons may share one.
Button* MakeButton(UiWorld& w, const std::string& name, Vector2 center, Vector2 size, int& clicks) {
    Image* image = w.Box(name, center, size);
    Button* b = image->sceneObject().AddComponent<Button>();
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
}

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    // A hit without an object is written as "(none)" rather than dereferenced.
    for (auto& h : hits) out.push_back(h.object ? h.object->name : "(none)");
    return out;
}

TEST(EventSystemTest, ClicksGoToTheTopMostElement) {
    UiWorld w;
    int under = 0, over = 0;
    Button* a = MakeButton(w, "under", {400, 1000}, {300, 300}, under);
    MakeButton(w, "over", {600, 1000}, {300, 300}, over);
    w.Step();
    // The boxes span x from 250 to 550 and from 450 to 750, so 500 lies in both and 300 only in
    // the lower one.
    w.Tap({500, 1000});  // where both lie
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 1);
    w.Tap({300, 1000});  // only the one below
    EXPECT_EQ(under, 1);
    // Drawn last is on top.
    a->GetComponent<UiRect>()->SetAsLastSibling();
    w.Step();
    w.Tap({500, 1000});
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);
}

TEST(EventSystemTest, RaycastListsEveryElementTopMostFirst) {
    UiWorld w;
    Image* back = w.Box("back", {500, 1000}, {800, 800});
    // A child's centre is measured from its parent's corner: the parent begins at (100, 600), so
    // (400, 400) comes to (500, 1000), the point tested below.
    w.Box("child", {400, 400}, {200, 200}, &back->transform());
    Image* label = w.Box("label", {500, 1000}, {100, 100});
    label->raycastTarget = false;
    Image* passThrough = w.Box("pass-through", {500, 1000}, {100, 100});
    passThrough->sceneObject().AddComponent<InteractionGroup>()->blocksRaycasts = false;
    Image* hidden = w.Box("hidden", {500, 1000}, {100, 100});
    hidden->sceneObject().SetActive(false);
    w.Box("front", {500, 1000}, {100, 100});
    // A canvas of higher sorting order is over everything of this one, whatever their order.
    SceneObject* top = w.Create("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    w.Box("popup", {500, 1000}, {100, 100}, &top->transform());
    SceneObject* low = w.Create("LowCanvas");
    low->AddComponent<Canvas>()->sortingOrder = -1;
    w.Box("backdrop", {500, 1000}, {2000, 2000}, &low->transform());
    w.Step();

    // Three boxes at this point are left out: label is no raycast target, the group on
    // pass-through does not block raycasts, and hidden is inactive. A child comes before its
    // parent. Canvases go by sorting order first, so popup leads and backdrop ends the list
    // although both were made last.
    EXPECT_EQ(Names(EventSystem::RaycastAll({500, 1000})),
              (std::vector<std::string>{"popup", "front", "child", "back", "backdrop"}));
    // Inside the corner of back, which spans 100 to 900 and 600 to 1400, but outside child and
    // front.
    EXPECT_EQ(Names(EventSystem::RaycastAll({150, 650})), (std::vector<std::string>{"back", "backdrop"}));
}

TEST(EventSystemTest, APressOnTheUiIsNotSeenByTheGame) {
    UiWorld w;
    GameProbe* game = w.Create("Game")->AddComponent<GameProbe>();
    int clicks = 0;
    MakeButton(w, "button", {500, 500}, {200, 200}, clicks);
    Image* glass = w.Box("glass", {500, 1500}, {400, 400});
    glass->sceneObject().AddComponent<InteractionGroup>()->blocksRaycasts = false;
    w.Step();

    w.Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    // Still answers for the last press after it has been released.
    EXPECT_TRUE(EventSystem::pressOnUi());
    EXPECT_EQ(game->downs, 0);
    EXPECT_EQ(game->ups, 0);

    // Held on the button and dragged off it: the whole press stays the UI's.
    w.Down({500, 500});
    w.Step();
    // The button reaches only to y = 600, so the pointer is now over no element. Who owns the
    // press was settled when it went down.
    w.Move({500, 1200});
    w.Step(3);
    w.Up({500, 1200});
    w.Step();
    EXPECT_EQ(game->downs, 0);
    EXPECT_EQ(game->heldFrames, 0);
    EXPECT_EQ(game->ups, 0);
    EXPECT_EQ(clicks, 1);

    // Off the UI, and through a rectangle that lets touches pass, the game has it.
    w.Tap({100, 100});
    w.Tap({500, 1500});
    EXPECT_FALSE(EventSystem::pressOnUi());
    // One press on empty space and one through glass, whose group does not block raycasts.
    EXPECT_EQ(game->downs, 2);
    EXPECT_EQ(game->ups, 2);
}

TEST(EventSystemTest, PressDragAndReleaseReachTheirHandlersInOrder) {
    UiWorld w;
    std::vector<std::string> log;
    Image* panel = w.Box("panel", {500, 1000}, {600, 600});
    panel->sceneObject().AddComponent<Recorder>()->log = &log;
    // A child without handlers passes the events up to its parent.
    w.Box("label", {300, 300}, {100, 100}, &panel->transform());
    w.Step();

    w.Down({500, 1000});
    w.Step();
    w.Move({505, 1000});  // below the drag threshold
    w.Step();
    // Here the drag begins. The first drag event carries the movement since the last frame, 530 -
    // 505 = 25, not the 30 since the press.
    w.Move({530, 1000});
    w.Step();
    // Move and release arrive in one frame, and the last drag of 10 must still be delivered before
    // the release.
    w.Move({540, 1000});
    w.Up({540, 1000});
    w.Step();
    // The click comes even after a drag, since the pointer was released over the object it was
    // pressed on. The end of the drag is told last.
    EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel begin drag", "panel drag 25", "panel drag 10",
                                             "panel up", "panel click", "panel end drag"}));
}

TEST(EventSystemTest, AClickNeedsTheReleaseOnTheSameObject) {
    UiWorld w;
    int a = 0, b = 0;
    MakeButton(w, "a", {300, 1000}, {200, 200}, a);
    MakeButton(w, "b", {700, 1000}, {200, 200}, b);
    w.Step();
    w.Down({300, 1000});
    w.Step();
    // Released over the other button. Neither gets a click: one lacks the release, the other the
    // press.
    w.Up({700, 1000});
    w.Step();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST(EventSystemTest, ControlsThatAreNotInteractableIgnoreTheUserButStillBlock) {
    UiWorld w;
    GameProbe* game = w.Create("Game")->AddComponent<GameProbe>();
    int clicks = 0;
    Button* own = MakeButton(w, "own flag", {300, 1000}, {200, 200}, clicks);
    own->interactable = false;
    Button* grouped = MakeButton(w, "in a group", {700, 1000}, {200, 200}, clicks);
    SceneObject* panel = w.Create("panel", &w.canvasObject->transform());
    // Anchors from (0, 0) to (1, 1) stretch the panel over the whole canvas, so the button moved
    // into it below is still found at (700, 1000).
    panel->AddComponent<UiRect>()->anchorMax = {1, 1};
    panel->GetComponent<UiRect>()->anchorMin = {0, 0};
    panel->AddComponent<InteractionGroup>()->interactable = false;
    grouped->transform().SetParent(&panel->transform(), false);
    w.Step();
    w.Tap({300, 1000});
    w.Tap({700, 1000});
    EXPECT_EQ(clicks, 0);
    // The taps were ignored by the buttons but still belong to the UI; they must not fall through
    // to the game.
    EXPECT_EQ(game->downs, 0);
    panel->GetComponent<InteractionGroup>()->interactable = true;
    w.Tap({700, 1000});
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystemTest, WheelTurnsGoToTheScrollHandlerAboveThePointer) {
    UiWorld w;
    std::vector<std::string> log;
    Image* list = w.Box("list", {500, 1000}, {600, 600});
    list->sceneObject().AddComponent<Recorder>()->log = &log;
    w.Box("row", {300, 300}, {500, 100}, &list->transform());
    w.Step();
    // The row is centred on this point and has no handler, so the wheel event goes up to its
    // parent, the list.
    EventSystem::FeedScroll({500, 1000}, {0, -3});
    EventSystem::FeedScroll({50, 50}, {0, 1});  // over nothing
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"list scroll -3"}));
}

TEST(EventSystemTest, TheFramesWheelGoesOnceToTheScrollHandlerOverTheTopMostElementUnderThePointer) {
    UiWorld w;
    std::vector<std::string> log;
    Image* back = w.Box("back", {400, 1000}, {600, 600});
    back->sceneObject().AddComponent<Recorder>()->log = &log;
    Image* front = w.Box("front", {600, 1000}, {400, 400});
    front->sceneObject().AddComponent<Recorder>()->log = &log;
    w.Box("row", {200, 200}, {300, 100}, &front->transform());  // no handler of its own
    w.Step();
    // Places the pointer without pressing, which is enough to decide where the wheel goes.
    w.Move({600, 1000});  // a hovering mouse, no press
    // Two turns in one frame are added up and delivered in a single call: -1 + -2 = -3.
    Input::FeedScroll({0, -1});
    Input::FeedScroll({0, -2});
    w.Step();
    // Where the pointer is once the frame's events are in.
    Input::FeedScroll({0, 4});
    w.Move({200, 1000});
    // Has its own position, so it reaches front wherever the pointer is. It is delivered after the
    // pointer's own wheel turn.
    EventSystem::FeedScroll({600, 1000}, {0, 7});
    w.Step();
    Input::FeedScroll({0, 1});
    w.Move({50, 50});  // over nothing
    // The second step shows that a turn over nothing is dropped and not kept for a later frame.
    w.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"front scroll -3", "back scroll 4", "front scroll 7"}));
}

}  // namespace
