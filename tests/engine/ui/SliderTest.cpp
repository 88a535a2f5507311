#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

// A slider 500 units wide from x 250 to 750, with a fill and a 40-unit handle in an area of the same width.
struct SliderRig {
    UiWorld w;
    Slider* slider = nullptr;
    UiRect* fill = nullptr;
    UiRect* handle = nullptr;
    std::vector<float> values;

    SliderRig() {
        Image* back = w.Box("slider", {500, 1000}, {500, 60});
        slider = back->sceneObject().AddComponent<Slider>();
        fill = w.MakeRect("fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &back->transform());
        fill->sceneObject().AddComponent<Image>();
        UiRect* area = w.MakeRect("area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &back->transform());
        handle = w.MakeRect("handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0}, &area->transform());
        handle->sceneObject().AddComponent<Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->minValue = 0;
        slider->maxValue = 10;
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        w.Step();
    }
};

TEST(SliderTest, PressingAndDraggingSetTheValue) {
    SliderRig s;
    s.w.Down({350, 1000});  // a fifth of the way
    s.w.Step();
    EXPECT_FLOAT_EQ(s.slider->value(), 2.0f);
    s.w.Move({352, 1000});  // follows at once, no drag threshold
    s.w.Step();
    EXPECT_NEAR(s.slider->value(), 2.04f, 1e-4f);
    s.w.Move({900, 1000});  // past the end
    s.w.Up({900, 1000});
    s.w.Step();
    EXPECT_FLOAT_EQ(s.slider->value(), 10.0f);
    EXPECT_EQ(s.values.size(), 3u);
    // The fill covers the part up to the value, the handle sits at it.
    EXPECT_FLOAT_EQ(s.fill->anchorMax.x, 1.0f);
    s.slider->SetValue(5);
    s.w.Step();
    EXPECT_NEAR(s.handle->screenRect().center().x, 500.0f, 1e-3f);
    EXPECT_NEAR(s.fill->screenRect().xMax(), 500.0f, 1e-3f);
}

TEST(SliderTest, TheHandleIsDraggedFromWhereItWasTaken) {
    SliderRig s;
    s.slider->SetValue(5);
    s.w.Step();
    s.values.clear();
    s.w.Down({510, 1000});  // on the handle, 10 to the right of its centre: no jump
    s.w.Step();
    EXPECT_FLOAT_EQ(s.slider->value(), 5.0f);
    s.w.Move({560, 1000});
    s.w.Step();
    EXPECT_NEAR(s.slider->value(), 6.0f, 1e-4f);
}

TEST(SliderTest, WholeNumbersRoundAndOnlyRealChangesAreHeard) {
    SliderRig s;
    s.slider->wholeNumbers = true;
    s.w.Down({372, 1000});  // 2.44
    s.w.Step();
    s.w.Move({380, 1000});  // 2.6
    s.w.Step();
    s.w.Move({385, 1000});  // 2.7: still 3
    s.w.Up({385, 1000});
    s.w.Step();
    EXPECT_EQ(s.values, (std::vector<float>{2.0f, 3.0f}));
    s.slider->SetValue(99);
    EXPECT_FLOAT_EQ(s.slider->value(), 10.0f);
    s.slider->wholeNumbers = false;
    s.slider->direction = SliderDirection::RightToLeft;
    s.slider->SetNormalizedValue(0.25f);
    s.w.Step();
    EXPECT_NEAR(s.fill->screenRect().xMin(), 625.0f, 1e-3f);
}

}  // namespace
