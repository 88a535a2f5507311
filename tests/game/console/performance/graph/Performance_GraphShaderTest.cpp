// The graph shaders drawn through the UI into an off-screen window (SDL's offscreen driver with Mesa's
// software renderer), fed by the bridge as the graphs feed them.
#include "game/console/performance/graph/Performance_GraphShader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/AssetRoot.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestWorld.h"

using namespace TarvoGames::Performance;

namespace {

struct Pixel {
    int r, g, b, a;
};

// Opens a real 96 by 96 window for each shader variant, so that pixels can be read back after a
// frame. The parameter is the shader's name.
class GraphDrawingTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Must come before the window opens, as SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
        std::string error;
        Engine::WindowOptions o;
        o.width = 96;
        o.height = 96;
        o.vsync = false;
        // A machine that cannot give a context skips the test and does not fail it. GoogleTest
        // still calls TearDown after a skip in SetUp, so Close also runs when no window was
        // opened.
        if (!Engine::Window::Open(o, error)) GTEST_SKIP() << "no GL context without a display here: " << error;
    }
    void TearDown() override { Engine::Window::Close(); }

    // Pixel (x, y) from the bottom-left of the frame drawn last.
    Pixel At(int x, int y) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(Engine::RenderModule::device().ReadPixels(rgba, w, h));
        // Also catches a read-back that left the size at 0, so the empty buffer is never indexed.
        // No real channel is -1, so the comparisons on colours then fail.
        if (x >= w || y >= h) return {-1, -1, -1, -1};
        // The rows are stored from the top down, so y is flipped. In a frame 96 pixels high, (12,
        // 10) lies in row 85 and starts at byte (85 * 96 + 12) * 4 = 32688.
        const uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace

// Four values across a 96-pixel image, 24 pixels a column: a critical bar, a gap, a good bar, a caution bar.
TEST_P(GraphDrawingTest, BarsTakeTheirBandColourAndMinusOneLeavesAGap) {
    Engine::TestWorld world;
    Engine::Screen::SetSize(96, 96);
    Engine::UiModule::Install();
    Engine::SceneObject* cam = Engine::SceneObject::Create("cam");
    auto* camera = cam->AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    // Black, so that wherever the graph draws nothing the channels add up to 0.
    camera->backgroundColor = Engine::Color::black();
    Engine::SceneObject* canvasObject = Engine::SceneObject::Create("canvas");
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas->scaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
    Engine::SceneObject* graphObject = Engine::SceneObject::Create("graph", &canvasObject->transform());
    auto* rect = graphObject->AddComponent<Engine::UiRect>();
    // Stretched over the whole canvas with no extra size, so the image covers the 96 by 96 window
    // and the pixel positions below can be worked out directly.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* image = graphObject->AddComponent<Engine::Image>();
    Engine::Material material(Engine::Shader::Find(GetParam()));
    ASSERT_TRUE(material.shader()->loaded());
    // The image holds a plain pointer, so the material has to live until the frame is drawn. It is
    // attached before InitializeShader, because the bridge does nothing without one.
    image->material = &material;

    Performance_GraphShader bridge;
    bridge.Image = image;
    // Has to match the array size of the variant under test, 512 or 128.
    bridge.ArrayMaxSize = std::string(GetParam()) == "GraphFull" ? Performance_GraphShader::ArrayMaxSizeFull
                                                                  : Performance_GraphShader::ArrayMaxSizeLight;
    bridge.InitializeShader();
    // On 96 pixels the bars are 24, none, 72 and 48 high. Against the thresholds below, 0.25 is
    // under 0.4 and critical, 0.75 is over 0.7 and good, and 0.5 lies between them and is caution.
    bridge.ShaderArrayValues = {0.25f, -1.0f, 0.75f, 0.5f};
    bridge.GoodThreshold = 0.7f;
    bridge.CautionThreshold = 0.4f;
    bridge.GoodColor = {0, 1, 0, 1};
    bridge.CautionColor = {1, 1, 0, 1};
    bridge.CriticalColor = {1, 0, 0, 1};
    bridge.Average = 0.6f;
    // Setting the fields changes only the bridge; these calls carry them to the material, so they
    // must run before the step that draws.
    bridge.UpdatePoints();
    bridge.UpdateArray();
    bridge.UpdateThresholds();
    bridge.UpdateColors();
    bridge.UpdateAverage();
    // Only four values were given, yet the whole array is sent.
    EXPECT_EQ(material.GetFloatArray("GraphValues").size(), static_cast<size_t>(bridge.ArrayMaxSize));
    world.Step();

    // The x positions are the middles of the four columns. The heights stay inside each bar,
    // except 40, which is above the critical bar of 24 and below the average line near 57.
    Pixel critical = At(12, 10), aboveCritical = At(12, 40), gap = At(36, 10), good = At(60, 50), caution = At(84, 30);
    EXPECT_EQ(critical.r, 255);
    EXPECT_EQ(critical.g, 0);
    EXPECT_EQ(aboveCritical.r + aboveCritical.g + aboveCritical.b, 0) << "above a bar the background shows";
    EXPECT_EQ(gap.r + gap.g + gap.b, 0) << "a value of -1 draws nothing";
    EXPECT_EQ(good.g, 255);
    EXPECT_EQ(good.r, 0);
    EXPECT_EQ(caution.r, 255);
    EXPECT_EQ(caution.g, 255);
    EXPECT_EQ(caution.b, 0);
    // The average line (0.6 of 96 pixels) crosses the gap and the empty part above the critical bar.
    Pixel average = At(36, 57);
    EXPECT_GT(average.r, 150);
    EXPECT_NEAR(average.r, average.b, 2) << "white";
    EXPECT_EQ(At(36, 80).r, 0);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, GraphDrawingTest, ::testing::Values("GraphFull", "GraphLight"));

TEST(Performance_GraphShaderTest, WithoutAMaterialEveryCallDoesNothing) {
    Engine::TestWorld world;
    Engine::SceneObject* o = Engine::SceneObject::Create("graph");
    Performance_GraphShader bridge;
    bridge.Image = o->AddComponent<Engine::Image>();
    bridge.ShaderArrayValues = {0.5f};
    bridge.InitializeShader();
    bridge.UpdatePoints();
    bridge.UpdateArray();
    bridge.UpdateColors();
    EXPECT_EQ(bridge.Image->material, nullptr);
    Engine::Material material(Engine::Shader::Find("GraphLight"));
    bridge.Image->material = &material;
    // The first call found no material, so the bridge is initialised again once there is one.
    // ArrayMaxSize keeps its default, and 128 values arrive.
    bridge.InitializeShader();
    bridge.UpdatePoints();
    bridge.UpdateArray();
    EXPECT_EQ(material.GetFloatArray("GraphValues").size(), 128u);
    EXPECT_FLOAT_EQ(material.GetFloatArray("GraphValues")[0], 0.5f);
    EXPECT_EQ(material.GetInt("GraphValues_Length"), 1);
}

TEST(Performance_GraphShaderTest, ACurveLongerThanTheArrayKeepsItsNewestEnd) {
    Engine::TestWorld world;
    Engine::SceneObject* o = Engine::SceneObject::Create("graph");
    Performance_GraphShader bridge;
    bridge.Image = o->AddComponent<Engine::Image>();
    Engine::Material material(Engine::Shader::Find("GraphLight"));
    bridge.Image->material = &material;
    bridge.ArrayMaxSize = Performance_GraphShader::ArrayMaxSizeLight;
    bridge.InitializeShader();
    bridge.ShaderArrayValues.resize(150);
    // Each value tells its own index, so the ends of the sent array show which part was kept.
    for (size_t i = 0; i < 150; ++i) bridge.ShaderArrayValues[i] = static_cast<float>(i) / 150.0f;
    bridge.UpdatePoints();
    bridge.UpdateArray();
    std::span<const float> sent = material.GetFloatArray("GraphValues");
    ASSERT_EQ(sent.size(), 128u);
    // 150 - 128 = 22 of the oldest values are dropped, so the array starts at index 22. The length
    // still reports all 150.
    EXPECT_FLOAT_EQ(sent.front(), 22.0f / 150.0f);
    EXPECT_FLOAT_EQ(sent.back(), 149.0f / 150.0f) << "the newest value is drawn";
    EXPECT_EQ(material.GetInt("GraphValues_Length"), 150);
}
