/*
 * Advances the FPS read-outs by chosen time spans and checks when the labels change, what they
 * then show, and which colour a rate gets. A refresh covers all frames since the last one, so the
 * text is a mean over the span and not the rate of the latest frame.
 */
#include "game/console/performance/fps/Performance_FpsText.h"

#include "engine/ui/Text.h"
#include "game/console/performance/fps/Performance_FpsMonitor.h"
#include "tests/game/console/performance/OverlayTestSupport.h"

using namespace TarvoGames::Performance;

namespace {

// Null both when the path leads to no child and when that child has no Text, so callers check the
// result once.
Engine::Text* TextNamed(Engine::SceneObject& module, const char* path) {
    Engine::Transform* t = module.transform().Find(path);
    return t ? t->sceneObject().GetComponent<Engine::Text>() : nullptr;
}

}  // namespace

TEST_F(OverlayTest, FpsReadOutsRefreshAfterAThirdOfASecondWithFramesOverElapsedTime) {
    LoadOverlay();
    auto* text = fps->GetComponent<Performance_FpsText>();
    auto* monitor = fps->GetComponent<Performance_FpsMonitor>();
    Engine::Text* value = TextNamed(fps->sceneObject(), "FPS Value");
    Engine::Text* ms = TextNamed(fps->sceneObject(), "MS Value");
    ASSERT_TRUE(value && ms && text && monitor);
    monitor->m_fpsSamplesCapacity = 1024;
    text->Advance(1.0f);  // a refresh, which starts the next span at zero
    // A marker that shows whether a refresh has happened since.
    value->SetText("-");
    // 0.1 + 0.1 + 0.1 is not more than a third; 0.05 more is: 4 frames in 0.35 s.
    for (float dt : {0.1f, 0.1f, 0.1f}) text->Advance(dt);
    EXPECT_EQ(value->text, "-");
    text->Advance(0.05f);
    EXPECT_EQ(value->text, "11");   // 4 / 0.35 = 11.43
    EXPECT_EQ(ms->text, "87.5");    // 0.35 / 4 s
    // 11 is below the caution threshold of 30.
    EXPECT_EQ(value->color, manager->CriticalFPSColor());
}

TEST_F(OverlayTest, FpsColoursFollowTheThresholdsAtTheirEdges) {
    LoadOverlay();
    auto* text = fps->GetComponent<Performance_FpsText>();
    Engine::Text* label = TextNamed(fps->sceneObject(), "FPS Value");
    // The rate is rounded before it is compared, and both thresholds are inclusive: 59.6 becomes
    // 60 and is good, 59.4 becomes 59 and is caution, 30 is still caution and 29 is critical.
    const std::pair<float, Engine::Color> cases[] = {
        {60.0f, manager->GoodFPSColor()},    {59.6f, manager->GoodFPSColor()},  // rounds to 60
        {59.4f, manager->CautionFPSColor()}, {30.0f, manager->CautionFPSColor()},
        {29.0f, manager->CriticalFPSColor()}, {0.0f, manager->CriticalFPSColor()},
    };
    for (const auto& [rate, colour] : cases) {
        text->SetFpsRelatedTextColor(label, rate);
        EXPECT_EQ(label->color, colour) << rate;
    }
}
