/*
 * Feeds the FPS graph frame times by hand and checks how its vertical scale follows the highest
 * rate in a window of 150 entries, then what reaches the material. A second test switches the
 * overlay mode and checks the shader and array size that result.
 */
#include "game/console/performance/fps/Performance_FpsGraph.h"

#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "tests/game/console/performance/OverlayTestSupport.h"

using namespace TarvoGames::Performance;

TEST_F(OverlayTest, TheFpsScaleJumpsToASpikeAndSinksByOnePerFrameOnceItHasScrolledOut) {
    LoadOverlay();
    auto* graph = fps->GetComponent<Performance_FpsGraph>();
    ASSERT_NE(graph->shaderGraph(), nullptr) << "the graph starts on its first shown frame";
    const int resolution = static_cast<int>(graph->fpsArray().size());
    ASSERT_EQ(resolution, 150);
    // A rate of 120.5 counts as 120. The extra half keeps rounding errors in the division from
    // dropping it to 119.
    graph->Advance(1.0f / 120.5f);
    EXPECT_EQ(graph->highestFps(), 120);
    // These 149 frames fill the rest of the window and leave the spike in its oldest entry; the
    // next frame pushes it out.
    for (int i = 0; i < resolution - 1; ++i) graph->Advance(1.0f / 60.5f);
    EXPECT_EQ(graph->highestFps(), 120) << "the spike is still the window's first entry";
    for (int expected = 119; expected >= 60; --expected) {
        graph->Advance(1.0f / 60.5f);
        ASSERT_EQ(graph->highestFps(), expected);
    }
    graph->Advance(1.0f / 60.5f);
    EXPECT_EQ(graph->highestFps(), 60);

    // Values, average and thresholds go to the material on the scale of the window.
    const Performance_GraphShader& bridge = *graph->shaderGraph();
    // The scale is now 60, so a rate of 60 gives 60 / 60 = 1, the good threshold of 60 also gives
    // 1, and the caution threshold of 30 gives 0.5.
    EXPECT_FLOAT_EQ(bridge.ShaderArrayValues.back(), 1.0f);
    EXPECT_FLOAT_EQ(bridge.GoodThreshold, 1.0f);
    EXPECT_FLOAT_EQ(bridge.CautionThreshold, 0.5f);
    Engine::Material* material = graph->m_imageGraph->material;
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader()->name(), "GraphFull");
    EXPECT_EQ(material->GetFloatArray("GraphValues").size(), 512u) << "declared at the full size";
    EXPECT_EQ(material->GetInt("GraphValues_Length"), 150);
    EXPECT_FLOAT_EQ(material->GetFloat("_CautionThreshold"), 0.5f);
    EXPECT_EQ(material->GetColor("_GoodColor"), manager->GoodFPSColor());
}

TEST_F(OverlayTest, TheLightModeGivesEveryGraphTheLightShaderAndAShortArray) {
    LoadOverlay();
    auto* graph = fps->GetComponent<Performance_FpsGraph>();
    // Kept only to compare addresses, since the mode change puts another material on the image.
    Engine::Material* before = graph->m_imageGraph->material;
    manager->SetOverlayMode(PerformanceManager::Mode::LIGHT);
    Engine::Material* material = graph->m_imageGraph->material;
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material, before);
    EXPECT_EQ(material->shader()->name(), "GraphLight");
    EXPECT_EQ(material->GetFloatArray("GraphValues").size(), 128u);
    EXPECT_EQ(material->GetInt("GraphValues_Length"), 150) << "the resolution is not cut to the array";
}
