/*
 * Checks where layout groups, size fitters and the safe area fitter put their rectangles, using
 * exact numbers. Each test builds a small tree on a canvas 1000 wide and 2000 high with y pointing
 * up, runs a frame so that layout happens, then compares screen rectangles. Changes to a component
 * are followed by another frame before they are measured. Positions are given by the bottom-left
 * corner, so children placed from the top have their own height subtracted.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FlowLayoutGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// A panel with its bottom-left corner at the canvas's.
UiRect* Panel(UiWorld& w, Vector2 size) { return w.MakeRect("panel", {0, 0}, {0, 0}, {0, 0}, {0, 0}, size); }

// Anchored to the parent's centre, so a child that no group places stays centred; a group that
// does place it overrides the position and, where it controls it, the size.
UiRect* Child(UiWorld& w, UiRect* parent, const std::string& name, Vector2 size = {100, 100}) {
    return w.MakeRect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, &parent->transform());
}

// The padding is left 10, right 20, top 30, bottom 40, so children are 400 - 30 = 370 wide and the
// first starts at 1000 - 30 = 970. Fixed heights, padding and spacing take 100 + 200 + 50 + 70 +
// 10 = 430, which is also the preferred height. The remaining 570 goes to the flexible child: 50 +
// 570 = 620.
TEST(LayoutGroupTest, AColumnGivesSpareRoomToItsFlexibleChildren) {
    UiWorld w;
    UiRect* panel = Panel(w, {400, 1000});
    auto* g = panel->sceneObject().AddComponent<VerticalLayoutGroup>();
    g->padding = {10, 20, 30, 40};
    g->spacing = 5;
    // Keeps the spare height for children with a flexible height of their own; the first two must
    // stay at their preferred 100 and 200.
    g->childForceExpandHeight = false;
    UiRect* c[3];
    for (int i = 0; i < 3; ++i) c[i] = Child(w, panel, "c" + std::to_string(i));
    c[0]->sceneObject().AddComponent<LayoutElement>()->preferredHeight = 100;
    c[1]->sceneObject().AddComponent<LayoutElement>()->preferredHeight = 200;
    auto* grow = c[2]->sceneObject().AddComponent<LayoutElement>();
    grow->minHeight = 50;
    grow->flexibleHeight = 1;
    w.Step();
    ExpectRect(c[0]->screenRect(), {10, 870, 370, 100}, "first");
    ExpectRect(c[1]->screenRect(), {10, 665, 370, 200}, "second");
    ExpectRect(c[2]->screenRect(), {10, 40, 370, 620}, "flexible");
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 430.0f);
}

// The two laid-out children and the gap take 100 + 10 + 200 = 310, so the row starts at (600 -
// 310) / 2 = 145 and b follows at 255. Each is centred vertically by its own height. Were the
// ignored child counted, the row would be 350 wide and start at 125.
TEST(LayoutGroupTest, ARowOfChildrenThatKeepTheirSizeIsAligned) {
    UiWorld w;
    UiRect* panel = Panel(w, {600, 200});
    auto* g = panel->sceneObject().AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    g->childControlWidth = g->childControlHeight = false;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    g->childAlignment = TextAnchor::MiddleCenter;
    UiRect* a = Child(w, panel, "a", {100, 50});
    UiRect* b = Child(w, panel, "b", {200, 100});
    UiRect* free = Child(w, panel, "free", {30, 30});
    free->sceneObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    w.Step();
    ExpectRect(a->screenRect(), {145, 75, 100, 50}, "a");
    ExpectRect(b->screenRect(), {255, 50, 200, 100}, "b");
    ExpectRect(free->screenRect(), {285, 85, 30, 30}, "left where its anchors put it");
}

// After the left padding 495 units remain: four columns need 430, five would need 540. Child 5 is
// then in row 1, column 1, at x 5 + 110 = 115. With three columns it moves to column 2, x 225, in
// the same row. The children's own size of 1 x 1 gives way to the cell size.
TEST(LayoutGroupTest, AGridFillsRowsOfAsManyColumnsAsFit) {
    UiWorld w;
    UiRect* panel = Panel(w, {500, 1000});
    auto* g = panel->sceneObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    g->padding.left = 5;
    UiRect* c[7];
    for (int i = 0; i < 7; ++i) c[i] = Child(w, panel, "c" + std::to_string(i), {1, 1});
    w.Step();
    ExpectRect(c[5]->screenRect(), {115, 790, 100, 100}, "second row, second column");
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 210.0f);
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    w.Step();
    ExpectRect(c[5]->screenRect(), {225, 790, 100, 100}, "three columns");
}

// Between the paddings 480 units are free. The first two children take 360, and a third would make
// 570, so it wraps. The rows are as high as their tallest child, 80 and 60, which gives 10 + 80 +
// 20 + 60 + 10 = 180. Children hang from the top of their row: the second row's top is 2000 - 10 -
// 80 - 20 = 1890.
TEST(LayoutGroupTest, AFlowWrapsChildrenIntoRowsAndAFitterTakesItsHeight) {
    UiWorld w;
    UiRect* panel = w.MakeRect("panel", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {500, 10});
    auto* flow = panel->sceneObject().AddComponent<FlowLayoutGroup>();
    flow->padding = {10, 10, 10, 10};
    flow->spacing = {10, 20};
    panel->sceneObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    const Vector2 sizes[] = {{200, 50}, {150, 80}, {200, 40}, {100, 60}};
    UiRect* c[4];
    for (int i = 0; i < 4; ++i) c[i] = Child(w, panel, "c" + std::to_string(i), sizes[i]);
    w.Step();
    EXPECT_FLOAT_EQ(panel->rect().height, 180.0f);
    ExpectRect(c[0]->screenRect(), {10, 1940, 200, 50}, "first row");
    ExpectRect(c[1]->screenRect(), {220, 1910, 150, 80}, "first row, tallest");
    ExpectRect(c[2]->screenRect(), {10, 1850, 200, 40}, "second row");
    ExpectRect(c[3]->screenRect(), {220, 1830, 100, 60}, "second row, second");
    // Wider, all four fit in one row.
    panel->sizeDelta.x = 800;
    w.Step();
    EXPECT_FLOAT_EQ(panel->rect().height, 100.0f);
    ExpectRect(c[3]->screenRect(), {590, 1930, 100, 60}, "one row");
}

// At size 20 a character is 10 wide, so the 14 characters need 140 and break once at 100. Fitting
// the width as well makes them one line, and the height of 20 after a single frame shows that it
// was measured at the new width, not the old one.
TEST(LayoutGroupTest, AFitterSizesTextToItsLines) {
    UiWorld w;
    UiRect* label = w.MakeRect("label", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 0});
    auto* text = label->sceneObject().AddComponent<Text>();
    text->text = "aaaa bbbb cccc";
    text->fontSize = 20;
    auto* fit = label->sceneObject().AddComponent<ContentSizeFitter>();
    fit->verticalFit = FitMode::PreferredSize;
    w.Step();
    EXPECT_FLOAT_EQ(label->rect().height, 40.0f);  // two lines at a width of 100
    fit->horizontalFit = FitMode::PreferredSize;
    w.Step();
    EXPECT_FLOAT_EQ(label->rect().width, 140.0f);
    EXPECT_FLOAT_EQ(label->rect().height, 20.0f);
}

// Heights here depend on widths: the page stretches over the canvas, the column passes its width
// on to the rows, and only then is the number of lines known. The rows come to 50, 100 and 150,
// which the fitter adds up to 300.
TEST(LayoutGroupTest, NestedGroupsSizeFromTheirContent) {
    UiWorld w;
    UiRect* page = w.MakeRect("page", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* column = page->sceneObject().AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    page->sceneObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        UiRect* row = Child(w, page, "row" + std::to_string(i));
        auto* line = row->sceneObject().AddComponent<Text>();
        line->fontSize = 50;
        // 40 characters fit 1000 units: 1, 2 and 3 lines.
        line->text = std::string(static_cast<size_t>(20 + 40 * i), 'x');
    }
    w.Step();
    EXPECT_FLOAT_EQ(page->rect().height, 300.0f);
    EXPECT_FLOAT_EQ(w.Find("row2")->GetComponent<UiRect>()->rect().height, 150.0f);
}

TEST(LayoutGroupTest, TheSafeAreaFitterKeepsItsRectangleOutOfTheMargins) {
    UiWorld w;
    SafeAreaFitter::SetSafeArea({0, 100, 1000, 1800});
    UiRect* safe = w.MakeRect("safe", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    safe->sceneObject().AddComponent<SafeAreaFitter>();
    w.Step();
    // The safe area is global, so it is reset at once to keep it from later tests. The rectangle
    // checked next still has the old inset because no frame has run since; an empty area stands
    // for the whole screen.
    SafeAreaFitter::SetSafeArea({});
    ExpectRect(safe->screenRect(), {0, 100, 1000, 1800}, "inset at top and bottom");
    w.Step();
    ExpectRect(safe->screenRect(), {0, 0, 1000, 2000}, "the whole screen again");
}

}  // namespace
