// Drawing the UI through the GL device into an off-screen window (SDL's offscreen driver with Mesa's software
// renderer), so these run without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "engine/ui/InteractionGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

// Channels are widened from bytes to int, so they compare and print as numbers from 0 to 255.
struct Pixel {
    int r, g, b;
};

// Gives each test its own window and a world of the same 200 x 200 size, so one canvas unit is one
// pixel and a box's centre can be used directly as the pixel to read.
class UiDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the window opens, as SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
        std::string error;
        WindowOptions o;
        o.width = o.height = 200;
        o.vsync = false;
        // Skipping leaves SetUp here with w still empty. TearDown runs all the same, and resetting
        // an empty pointer does nothing.
        if (!Window::Open(o, error)) GTEST_SKIP() << "no GL context without a display here: " << error;
        w = std::make_unique<UiWorld>(200, 200);
        Camera* cam = w->Create("cam")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        // Black gives unlit pixels channels near 0, which the "less than 10" checks rely on.
        cam->backgroundColor = Color::black();
    }
    void TearDown() override {
        // The world goes first, so its objects are destroyed while the GL context still exists.
        w.reset();
        Window::Close();
    }
    // Pixel (x, y) from the bottom-left of the frame drawn last.
    Pixel At(int x, int y) {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        EXPECT_TRUE(RenderModule::device().ReadPixels(rgba, width, height));
        // Rows are stored from the top, so y is flipped: in a frame 200 high, y = 140 is row 59.
        // Each pixel takes four bytes, and the alpha is dropped.
        const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<UiWorld> w;
};

TEST_F(UiDrawTest, ImagesDrawTheirColourInTheirRectangleOverTheScene) {
    w->Box("red", {60, 100}, {40, 40})->color = Color::red();
    Image* grey = w->Box("half", {140, 100}, {40, 40});
    grey->sceneObject().AddComponent<InteractionGroup>()->alpha = 0.5f;
    w->Step();
    // The red box ends at y = 120, so (60, 140) is background. Half alpha over black gives 255 *
    // 0.5, about 128.
    Pixel in = At(60, 100), out = At(60, 140), half = At(140, 100);
    EXPECT_GT(in.r, 240);
    EXPECT_LT(in.g, 10);
    EXPECT_LT(out.r, 10);
    EXPECT_NEAR(half.g, 128, 8);
    EXPECT_GT(UiModule::lastDrawnQuads(), 1);
}

TEST_F(UiDrawTest, LaterElementsAndHigherCanvasesDrawOver) {
    w->Box("green", {100, 100}, {60, 60})->color = Color::green();
    SceneObject* top = w->Create("Top");
    Canvas* topCanvas = top->AddComponent<Canvas>();
    topCanvas->sortingOrder = 1;
    topCanvas->referenceResolution = {200, 200};
    w->Box("blue", {100, 100}, {20, 20}, &top->transform())->color = Color::blue();
    // Made after the blue box yet drawn beneath it, because the canvas's sorting order counts
    // before the order of creation.
    w->Box("red", {100, 100}, {40, 40})->color = Color::red();
    w->Step();
    // Green spans 70 to 130, red 80 to 120 and blue 90 to 110. So 100 lies in all three, 115 in
    // red and green, and 125 in green alone, and each pixel shows which one came out on top.
    Pixel centre = At(100, 100), ring = At(100, 115), edge = At(100, 125);
    EXPECT_GT(centre.b, 240);
    EXPECT_GT(ring.r, 240);
    EXPECT_GT(edge.g, 240);
}

TEST_F(UiDrawTest, AMaskCutsWhatItsChildrenDraw) {
    Image* mask = w->Box("mask", {100, 100}, {40, 40});
    // The mask's own image is clear, so whatever is seen comes from the child.
    mask->color = Color::clear();
    mask->sceneObject().AddComponent<RectMask>();
    // The centre counts from the mask's corner at (80, 80), which puts it at (100, 100) on the
    // screen. Uncut, the child would cover the whole window.
    w->Box("wide", {20, 20}, {200, 200}, &mask->transform())->color = Color::green();
    w->Step();
    EXPECT_GT(At(100, 100).g, 240);
    // This pixel and the next lie inside the child but outside the mask, which spans 80 to 120
    // both ways.
    EXPECT_LT(At(60, 100).g, 10);
    EXPECT_LT(At(100, 150).g, 10);
}

TEST_F(UiDrawTest, AnImageWithAMaterialDrawsThroughIt) {
    Material* m = Material::Create(Shader::Find("UI"), "Blue");
    m->SetColor(Color::blue());
    Image* img = w->Box("custom", {100, 100}, {40, 40});
    // The image's own colour is left alone, so the blue can only come from the material.
    img->material = m;
    w->Step();
    Pixel p = At(100, 100);
    EXPECT_GT(p.b, 240);
    EXPECT_LT(p.r, 10);
}

TEST_F(UiDrawTest, TextDrawsItsGlyphsWhereItIsAligned) {
    // Anchored to all four sides with no extra size, the label fills the window.
    UiRect* r = w->MakeRect("label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text* t = r->sceneObject().AddComponent<Text>();
    t->color = Color::white();
    t->fontSize = 40;
    t->text = "MM";  // box glyphs from x 2 to 18 and 22 to 38, 28 high from the baseline
    t->alignment = TextAnchor::UpperRight;
    w->Step();
    // The baseline lies 32 below the top; the text ends at the right edge.
    EXPECT_GT(At(200 - 40 + 10, 200 - 32 + 10).r, 200);
    EXPECT_LT(At(200 - 40 + 20, 200 - 32 + 10).r, 60);  // between the two glyphs
    // Falls inside the first glyph if the text were aligned to the left.
    EXPECT_LT(At(10, 200 - 32 + 10).r, 10);
}


// The UI keeps what it read of the hierarchy while nothing in it changes; each kind of change between two
// drawn frames must show in the second. Every case starts from a red box at (60, 100) and a white "M" in the
// top-right corner, both drawn once, and names a pixel and whether it is lit after the change.
struct Change {
    const char* name;
    // A plain function pointer, so a case's lambda can't capture anything and works only through
    // its arguments.
    void (*apply)(UiWorld&, Image& box, Text& label);
    int x, y;
    bool lit;
};

// Every case runs the whole fixture again, with a fresh window and world, so no change leaks into
// the next.
class UiChanges : public UiDrawTest, public ::testing::WithParamInterface<Change> {};

TEST_P(UiChanges, TheNextFrameShowsIt) {
    Image* box = w->Box("box", {60, 100}, {40, 40});
    box->color = Color::red();
    UiRect* r = w->MakeRect("label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text* label = r->sceneObject().AddComponent<Text>();
    label->color = Color::white();
    label->fontSize = 40;
    label->text = "M";
    label->alignment = TextAnchor::UpperRight;
    w->Step();
    // The second frame has nothing new to read, so the change below meets state that was kept
    // rather than just built.
    w->Step();
    // Without these two checks, a case that expects a dark pixel would pass even if nothing had
    // ever been drawn.
    ASSERT_GT(At(60, 100).r, 240);
    ASSERT_GT(At(200 - 20 + 10, 200 - 32 + 10).r, 200);
    const Change& c = GetParam();
    c.apply(*w, *box, *label);
    w->Step();
    Pixel p = At(c.x, c.y);
    // Takes the brightest channel, so one check serves red, green and white alike.
    if (c.lit) EXPECT_GT(std::max({p.r, p.g, p.b}), 200) << c.name;
    else EXPECT_LT(std::max({p.r, p.g, p.b}), 10) << c.name;
}

// Each pixel is one whose state differs before and after. A single "M" starts at x = 180, while
// "MM" starts at 160 and lights 170. The box, widened to 120 around x = 60, reaches from 0 to 120
// and so takes in 110.
INSTANTIATE_TEST_SUITE_P(
    UiDrawTest, UiChanges,
    ::testing::Values(
        Change{"TextChanged", [](UiWorld&, Image&, Text& t) { t.text = "MM"; }, 200 - 40 + 10, 200 - 32 + 10, true},
        Change{"TextCleared", [](UiWorld&, Image&, Text& t) { t.text = ""; }, 200 - 20 + 10, 200 - 32 + 10, false},
        Change{"Disabled", [](UiWorld&, Image& b, Text&) { b.SetEnabled(false); }, 60, 100, false},
        Change{"Enabled",
               [](UiWorld& w, Image&, Text&) {
                   Image* green = w.Box("green", {140, 40}, {20, 20});
                   green->color = Color::green();
                   green->SetEnabled(false);
                   // A frame with the box disabled, so that enabling it is the only change left
                   // for the next one.
                   w.Step();
                   green->SetEnabled(true);
               },
               140, 40, true},
        Change{"Faded",
               [](UiWorld& w, Image& b, Text&) {
                   auto* g = b.sceneObject().AddComponent<InteractionGroup>();
                   // Draws a frame with the group already there, so the case tests a changed alpha
                   // and not an added component.
                   w.Step();
                   g->alpha = 0;
               },
               60, 100, false},
        Change{"Moved", [](UiWorld&, Image& b, Text&) { b.GetComponent<UiRect>()->anchoredPosition = {140, 100}; },
               140, 100, true},
        Change{"Resized", [](UiWorld&, Image& b, Text&) { b.GetComponent<UiRect>()->sizeDelta = {120, 40}; }, 110,
               100, true},
        Change{"Deactivated", [](UiWorld&, Image& b, Text&) { b.sceneObject().SetActive(false); }, 60, 100, false},
        Change{"Reparented",
               [](UiWorld& w, Image& b, Text&) {
                   UiRect* holder = w.MakeRect("holder", {0, 0}, {0, 0}, {0, 0}, {80, 0}, {10, 10});
                   w.Step();
                   // With false the box keeps its offsets instead of its place on the screen: 60
                   // from the holder's corner at x = 80 gives 140.
                   b.transform().SetParent(&holder->transform(), false);
               },
               140, 100, true},
        Change{"Added",
               [](UiWorld& w, Image&, Text&) { w.Box("green", {140, 40}, {20, 20})->color = Color::green(); }, 140,
               40, true},
        Change{"DrawnOverByALaterSibling",
               [](UiWorld& w, Image& b, Text&) {
                   Image* black = w.Box("black", {60, 100}, {20, 20});
                   black->color = Color::black();
                   // The black box hides the red centre in this frame. Moving the red one to the
                   // end of its siblings must bring it back.
                   w.Step();
                   b.transform().SetAsLastSibling();
               },
               60, 100, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
