// The UI's tree is kept from frame to frame; what it was read from changing between two frames must show in
// the second, headless: in the layout and in what a press would land on.
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/InteractionGroup.h"
#include "engine/ui/LayoutElement.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

// The name of the top-most element under a point, "" for none.
std::string TopAt(Vector2 p) {
    auto hits = EventSystem::RaycastAll(p);
    return hits.empty() ? std::string() : hits.front().object->name;
}

TEST(UiTree, AGroupThatStartsBlockingPressesIsSeenTheNextFrame) {
    UiWorld w;
    Image* box = w.Box("box", {100, 100}, {40, 40});
    auto* group = box->sceneObject().AddComponent<InteractionGroup>();
    group->blocksRaycasts = false;
    w.Step();
    EXPECT_EQ(TopAt({100, 100}), "");
    group->blocksRaycasts = true;
    w.Step();
    EXPECT_EQ(TopAt({100, 100}), "box");
}

TEST(UiTree, ACanvasRaisedAboveAnotherTakesThePressesTheNextFrame) {
    UiWorld w;
    w.Box("below", {100, 100}, {40, 40});
    SceneObject* other = w.Create("Other");
    Canvas* canvas = other->AddComponent<Canvas>();
    canvas->referenceResolution = w.canvas->referenceResolution;
    canvas->sortingOrder = -1;
    w.Box("other", {100, 100}, {40, 40}, &other->transform());
    w.Step();
    EXPECT_EQ(TopAt({100, 100}), "below");
    canvas->sortingOrder = 1;
    w.Step();
    EXPECT_EQ(TopAt({100, 100}), "other");
}

TEST(UiTree, AChildLeftOutOfItsGroupsLayoutTheNextFrameMakesRoomForTheOthers) {
    UiWorld w;
    UiRect* row = w.MakeRect("row", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {600, 200});
    auto* g = row->sceneObject().AddComponent<HorizontalLayoutGroup>();
    g->childControlWidth = g->childControlHeight = false;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    UiRect* first = w.MakeRect("first", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 50}, &row->transform());
    UiRect* second = w.MakeRect("second", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 50}, &row->transform());
    auto* element = first->sceneObject().AddComponent<LayoutElement>();
    w.Step();
    EXPECT_FLOAT_EQ(second->screenRect().x, 100.0f);
    element->ignoreLayout = true;
    w.Step();
    EXPECT_FLOAT_EQ(second->screenRect().x, 0.0f);
}

TEST(UiTree, AFrameWithNothingChangedLaysOutAsAFreshRead) {
    UiWorld w;
    Image* box = w.Box("box", {100, 100}, {40, 40});
    w.Step();
    w.Step();
    // Moving the transform by hand is taken back into the rectangle at the next layout, kept tree or not.
    box->transform().SetPosition({300, 400, 0});
    w.Step();
    const Vector3 at = box->transform().position();
    EXPECT_FLOAT_EQ(at.x, 300.0f);
    EXPECT_FLOAT_EQ(at.y, 400.0f);
    EXPECT_EQ(TopAt({300, 400}), "box");
    EXPECT_EQ(TopAt({100, 100}), "");
    w.Step();
    EXPECT_EQ(TopAt({300, 400}), "box");
}

}  // namespace
