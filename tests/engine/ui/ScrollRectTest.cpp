/*
 * Scrolls a long column of buttons inside a masked view by drag, wheel and normalized position,
 * and checks how far the content moves and which clicks get through. The content is 1000 high in a
 * view of 400, so its offset runs from 0 at the top to 600 at the end. The normalized position
 * runs the other way, from 1 at the top to 0 at the end. Pointer and wheel input is fed first and
 * takes effect in the frame that follows.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

// A 400 x 400 view from (300, 800) to (700, 1200), over a column of ten 100-unit buttons.
struct ScrollPage {
    UiWorld w;
    ScrollRect* scroll = nullptr;
    UiRect* content = nullptr;
    int clicks = 0;

    // The rows are created with no size: the column gives them their width and the layout element
    // their height. The fitter then makes the content as high as the ten rows together, and that
    // sets the scroll range. The click listeners capture this, so the page must not be moved.
    explicit ScrollPage(ScrollMovement movement) {
        Image* view = w.Box("view", {500, 1000}, {400, 400});
        view->sceneObject().AddComponent<RectMask>();
        scroll = view->sceneObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = movement;
        content = w.MakeRect("content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}, &view->transform());
        auto* column = content->sceneObject().AddComponent<VerticalLayoutGroup>();
        column->childForceExpandHeight = false;
        content->sceneObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i) {
            UiRect* row = w.MakeRect("row" + std::to_string(i), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0},
                                     &content->transform());
            row->sceneObject().AddComponent<LayoutElement>()->preferredHeight = 100;
            row->sceneObject().AddComponent<Image>();
            row->sceneObject().AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        }
        scroll->content = content;
        w.Step();
    }
    // Each pointer state gets a frame of its own. The first tenth of the way turns the press into
    // a drag and does not itself move the content, so a drag of 300 scrolls by 270.
    void Drag(Vector2 from, Vector2 to) {
        w.Down(from);
        w.Step();
        w.Move(from + (to - from) * 0.1f);
        w.Step();
        w.Move(to);
        w.Step();
        w.Up(to);
        w.Step();
    }
};

TEST(ScrollRectTest, DraggingMovesTheContentAndCancelsTheClick) {
    ScrollPage p(ScrollMovement::Clamped);
    EXPECT_FLOAT_EQ(p.content->rect().height, 1000.0f);
    EXPECT_FLOAT_EQ(p.scroll->verticalNormalizedPosition(), 1.0f);
    // Without this the content could glide on after the release and the exact offset below would
    // not hold.
    p.scroll->inertia = false;
    // The drag starts a tenth of the way, once past the threshold.
    p.Drag({500, 900}, {500, 1200});
    EXPECT_FLOAT_EQ(p.content->anchoredPosition.y, 270.0f);
    EXPECT_NEAR(p.scroll->verticalNormalizedPosition(), 1.0f - 270.0f / 600.0f, 1e-5f);
    EXPECT_EQ(p.clicks, 0);
    // 50 below the top of the view lies 320 into the content: the fourth row.
    p.w.Tap({500, 1150});
    EXPECT_EQ(p.clicks, 1);
    EXPECT_EQ(EventSystem::RaycastAll({500, 1150}).front().object->name, "row3");
}

// The drag would carry the content 0.9 * 1090 = 981 units, well past the 600 there are. Setting
// the normalized position moves the content at once, with no frame in between.
TEST(ScrollRectTest, ClampedContentStopsAtItsEnds) {
    ScrollPage p(ScrollMovement::Clamped);
    p.Drag({500, 810}, {500, 1900});
    EXPECT_FLOAT_EQ(p.content->anchoredPosition.y, 600.0f);
    EXPECT_FLOAT_EQ(p.scroll->verticalNormalizedPosition(), 0.0f);
    p.scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(p.content->anchoredPosition.y, 0.0f);
}

TEST(ScrollRectTest, TheWheelScrollsAndRowsOutsideTheViewAreNotHit) {
    ScrollPage p(ScrollMovement::Clamped);
    // The fifth row lies below the view, cut off by its mask.
    EXPECT_TRUE(EventSystem::RaycastAll({500, 750}).empty());
    // One wheel unit scrolls 40, and a negative one moves towards the end: two give 80. The five
    // units back would lead to -120 and are held at 0.
    EventSystem::FeedScroll({500, 1000}, {0, -2});
    p.w.Step();
    EXPECT_FLOAT_EQ(p.content->anchoredPosition.y, 80.0f);
    EventSystem::FeedScroll({500, 1000}, {0, 5});
    p.w.Step();
    EXPECT_FLOAT_EQ(p.content->anchoredPosition.y, 0.0f);
}

// Here the wheel carries no position, so the pointer's last place decides which view scrolls.
// Amounts fed before one frame add up: 2.5 units of 40 make 100.
TEST(ScrollRectTest, TheWheelFedThroughInputScrollsTheViewUnderThePointer) {
    ScrollPage p(ScrollMovement::Clamped);
    p.w.Move({500, 1000});
    Input::FeedScroll({0, -1.5f});
    Input::FeedScroll({0, -1});
    p.w.Step();
    EXPECT_FLOAT_EQ(p.content->anchoredPosition.y, 100.0f);
    // Beside the view the wheel scrolls nothing, and it is gone by the next frame.
    p.w.Move({900, 1000});
    Input::FeedScroll({0, -3});
    p.w.Step(2);
    EXPECT_FLOAT_EQ(p.content->anchoredPosition.y, 100.0f);
    EXPECT_EQ(p.clicks, 0);
}

TEST(ScrollRectTest, LetGoContentGlidesOnAndElasticContentSpringsBack) {
    ScrollPage glide(ScrollMovement::Clamped);
    glide.Drag({500, 900}, {500, 1000});
    // Taken after the frame that handles the release, so movement beyond it comes from the glide,
    // not from the drag.
    float atRelease = glide.content->anchoredPosition.y;
    glide.w.Step(30);
    EXPECT_GT(glide.content->anchoredPosition.y, atRelease);
    EXPECT_LE(glide.content->anchoredPosition.y, 600.0f);

    ScrollPage spring(ScrollMovement::Elastic);
    // The pointer moves 300 down, of which 270 count. Content that followed freely would be at
    // -270, so an offset between that and 0 shows both the overshoot and the resistance.
    spring.Drag({500, 1100}, {500, 800});  // pulled down past the top
    EXPECT_LT(spring.content->anchoredPosition.y, 0.0f);
    EXPECT_GT(spring.content->anchoredPosition.y, -270.0f);  // with resistance
    spring.w.StepSeconds(1.0);
    EXPECT_NEAR(spring.content->anchoredPosition.y, 0.0f, 0.5f);
}

}  // namespace
