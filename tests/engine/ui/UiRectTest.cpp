/*
 * Checks the arithmetic from anchors, pivot, position and size to a rectangle on the screen,
 * including canvas scale and scaled parents. Most tests build rectangles in a UiWorld, run a step
 * so the layout works out the results, and compare screenRect, in pixels from the bottom-left
 * corner. Offsets are also read back before any step, and the canvas scale is tried on a canvas
 * that belongs to no world.
 */
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

// The tolerance takes up float rounding, and the label tells which rectangle failed.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// The offsets are the distances of the lower-left corner from anchorMin and of the upper-right
// corner from anchorMax, so they must agree with position and size.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect screen;  // on a 1000 x 2000 screen
    Vector2 offsetMin, offsetMax;
};

// Size is added to the area between the anchors, and position moves the pivot. In "stretched both
// ways" that area is 1000 x 2000, so the size is 960 x 1940. The pivot lies at (490, 990), and
// half the size back from it gives the corner (10, 20).
TEST(UiRectTest, AnchorsPivotPositionAndSizeGiveTheRectangle) {
    const AnchorCase cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 975, 100, 50}, {-50, -25}, {50, 25}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 100}, {10, 1880, 100, 100}, {10, -120}, {110, -20}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {200, 100}, {795, 1895, 200, 100}, {-205, -105}, {-5, -5}},
        {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 960, 1940}, {10, 20}, {-30, -40}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 1850, 1000, 150}, {0, -150}, {0, 0}},
        {"part of the parent", {0.25f, 0.25f}, {0.75f, 0.5f}, {0, 0}, {5, 5}, {-20, 10}, {255, 505, 480, 510}, {5, 5}, {-15, 15}},
    };
    for (const AnchorCase& c : cases) {
        UiWorld w;
        UiRect* r = w.MakeRect(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        w.Step();
        ExpectRect(r->screenRect(), c.screen, c.name);
        // One unit is one pixel here, so the rectangle's own width equals its width on the screen.
        EXPECT_NEAR(r->rect().width, c.screen.width, 1e-3f) << c.name;
        EXPECT_NEAR(r->offsetMin().x, c.offsetMin.x, 1e-3f) << c.name;
        EXPECT_NEAR(r->offsetMin().y, c.offsetMin.y, 1e-3f) << c.name;
        EXPECT_NEAR(r->offsetMax().x, c.offsetMax.x, 1e-3f) << c.name;
        EXPECT_NEAR(r->offsetMax().y, c.offsetMax.y, 1e-3f) << c.name;
        // The pivot is where the Transform sits on the screen.
        Vector3 p = r->transform().position();
        EXPECT_NEAR(p.x, c.screen.x + c.screen.width * c.pivot.x, 1e-3f) << c.name;
        EXPECT_NEAR(p.y, c.screen.y + c.screen.height * c.pivot.y, 1e-3f) << c.name;
    }
}

TEST(UiRectTest, SettingOneCornerKeepsTheOther) {
    UiWorld w;
    // The pivot is off centre on purpose, so that moving one corner has to change position and
    // size together. With offsetMin.x at 10 the size is -10 and the position 10 - 10 * 0.3 = 7,
    // which leaves offsetMax.x at 7 - 10 * 0.7 = 0.
    UiRect* r = w.MakeRect("r", {0, 0}, {1, 1}, {0.3f, 0.8f}, {0, 0}, {0, 0});
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    EXPECT_NEAR(r->offsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(r->offsetMin().y, 20, 1e-4f);
    r->SetOffsetMin({0, 0});
    EXPECT_NEAR(r->offsetMax().x, -30, 1e-4f);
    EXPECT_NEAR(r->offsetMax().y, -40, 1e-4f);
    w.Step();
    ExpectRect(r->screenRect(), {0, 0, 970, 1960}, "after the layout");
}

TEST(UiRectTest, ChildrenAreLaidOutInTheirParentAndScaledByTheCanvas) {
    // Half the reference size: one canvas unit is half a pixel.
    UiWorld w(500, 1000);
    w.canvas->referenceResolution = {1000, 2000};
    UiRect* panel = w.MakeRect("panel", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    UiRect* inner = w.MakeRect("inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, &panel->transform());
    w.Step();
    EXPECT_FLOAT_EQ(w.canvas->currentScale(), 0.5f);
    ExpectRect(panel->screenRect(), {50, 100, 200, 150}, "panel");
    // The panel's 400 x 300 less 40 each way. The numbers count from the pivot in the middle, so
    // the corner is at minus half the size.
    ExpectRect(inner->rect(), {-180, -130, 360, 260}, "inner in its own units");
    // A margin of 20 units is 10 pixels, added to the panel's corner at (50, 100).
    ExpectRect(inner->screenRect(), {60, 110, 180, 130}, "inner on the screen");
    // A scaled parent scales its children as drawn.
    panel->transform().SetLocalScale({2, 2, 1});
    w.Step();
    // The panel grows about its pivot, the bottom-left corner, which stays at (50, 100). The
    // margin doubles to 20 pixels and the size doubles with it.
    ExpectRect(inner->screenRect(), {70, 120, 360, 260}, "inner of a scaled panel");
}

TEST(UiRectTest, ACanvasUnderAScaledObjectStillCoversTheScreen) {
    UiWorld w(500, 1000);
    SceneObject* holder = w.Create("Holder");
    holder->transform().SetLocalScale({3, 3, 3});
    holder->transform().SetPosition({40, 50, 0});
    SceneObject* placed = w.Create("Placed Canvas", &holder->transform());
    placed->AddComponent<Canvas>()->referenceResolution = {1000, 2000};
    UiRect* bar = w.MakeRect("bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, &placed->transform());
    w.Step();
    // The height is 200 units at a scale of 0.5. Neither the holder's scale of 3 nor its position
    // shows in the result.
    ExpectRect(bar->screenRect(), {0, 900, 500, 100}, "top bar of a placed canvas");
}

TEST(UiRectTest, ScaleWithScreenSizeMatchesWidthOrHeight) {
    // No world is needed, since ScaleFor gets the screen size as arguments.
    Canvas c;
    c.referenceResolution = {1080, 1920};
    c.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(c.ScaleFor(540, 1200), 0.5f);
    c.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(c.ScaleFor(540, 3840), 2.0f);
    c.matchWidthOrHeight = 0.5f;
    // The width ratio is 1 and the height ratio 2. Halfway between them is the geometric mean, the
    // root of 2, and not 1.5.
    EXPECT_NEAR(c.ScaleFor(1080, 3840), std::sqrt(2.0f), 1e-5f);
    c.scaleMode = CanvasScaleMode::ConstantPixelSize;
    c.scaleFactor = 3;
    EXPECT_FLOAT_EQ(c.ScaleFor(1, 1), 3.0f);
}

TEST(UiRectTest, MovingTheTransformMovesTheRectangle) {
    UiWorld w;
    UiRect* r = w.MakeRect("r", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    w.Step();
    // As a tween would move it.
    r->transform().SetLocalPosition({30, -40, 0});
    w.Step();
    // The layout takes the moved transform into the anchored position instead of putting the old
    // place back.
    EXPECT_NEAR(r->anchoredPosition.x, 30, 1e-4f);
    EXPECT_NEAR(r->anchoredPosition.y, -40, 1e-4f);
    // The centre goes from (500, 1000) to (530, 960), and the corner lies 50 below and to the left
    // of it.
    ExpectRect(r->screenRect(), {480, 910, 100, 100}, "moved");
}

TEST(UiRectTest, ReparentingKeepsTheWorldPlaceUnlessTheOffsetsAreSetAfterwards) {
    UiWorld w;
    UiRect* a = w.MakeRect("a", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 500});
    UiRect* b = w.MakeRect("b", {0, 0}, {0, 0}, {0, 0}, {500, 1000}, {500, 500});
    UiRect* child = w.MakeRect("child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &a->transform());
    w.Step();
    child->SetParent(b);
    w.Step();
    // The new parent starts at (500, 1000), yet the child still covers the old one's area.
    ExpectRect(child->screenRect(), {0, 0, 500, 500}, "kept where it was");
    // Filling the new parent, as the console does after moving a module.
    child->SetParent(a);
    child->SetParent(b);
    // The move kept the old place by way of the offsets. With anchors at the parent's corners,
    // zeroing both offsets makes the child fill it.
    child->SetOffsetMin({0, 0});
    child->SetOffsetMax({0, 0});
    w.Step();
    ExpectRect(child->screenRect(), {500, 1000, 500, 500}, "fills the new parent");
}

}  // namespace
