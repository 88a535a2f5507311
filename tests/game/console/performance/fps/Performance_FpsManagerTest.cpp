/*
 * Puts the FPS module into its different states and checks which of its objects, backgrounds and
 * components are switched on. It also checks how the current and previous states move when
 * parameters are refreshed or updated.
 */
#include "game/console/performance/fps/Performance_FpsManager.h"

#include "engine/ui/Image.h"
#include "game/console/performance/fps/Performance_FpsGraph.h"
#include "tests/game/console/performance/OverlayTestSupport.h"

using namespace TarvoGames::Performance;
using S = PerformanceManager::ModuleState;

namespace {

// A missing image counts as hidden. Only the object's own switch is read, so a parent that is off
// makes no difference.
bool Shown(const Engine::Ref<Engine::Image>& image) { return image && image->sceneObject().activeSelf(); }

}  // namespace

TEST_F(OverlayTest, EachFpsStateShowsItsOwnPartsAndBackground) {
    LoadOverlay();
    auto& backgrounds = fps->m_backgroundImages;
    ASSERT_EQ(backgrounds.size(), 3u);
    Engine::SceneObject* stats = fps->m_nonBasicTextObjects.at(0).get();
    Engine::SceneObject* graph = fps->m_fpsGraphObject.get();
    auto* graphComponent = fps->GetComponent<Performance_FpsGraph>();
    struct Case {
        S state;
        bool stats, graph, bg0, bg1, bg2;
    };
    const Case cases[] = {
        {S::FULL, true, true, true, false, false},
        {S::TEXT, true, false, false, true, false},
        {S::BASIC, false, false, false, false, true},
        {S::BACKGROUND, false, false, false, false, false},
    };
    // The states are applied in turn to the same module without reloading, so each case also
    // proves that the parts of the state before it were switched off.
    for (const Case& c : cases) {
        fps->SetState(c.state, false);
        EXPECT_TRUE(fps->sceneObject().activeSelf());
        EXPECT_EQ(stats->activeSelf(), c.stats) << static_cast<int>(c.state);
        EXPECT_EQ(graph->activeSelf(), c.graph) << static_cast<int>(c.state);
        EXPECT_EQ(graphComponent->enabled(), c.graph) << static_cast<int>(c.state);
        EXPECT_EQ(Shown(backgrounds[0]), c.bg0) << static_cast<int>(c.state);
        EXPECT_EQ(Shown(backgrounds[1]), c.bg1) << static_cast<int>(c.state);
        EXPECT_EQ(Shown(backgrounds[2]), c.bg2) << static_cast<int>(c.state);
    }
    // OFF switches off the module's own object, which the four states above leave on. The previous
    // state is the last one the loop applied.
    fps->SetState(S::OFF, false);
    EXPECT_FALSE(fps->sceneObject().activeSelf());
    EXPECT_EQ(fps->previousModuleState(), S::BACKGROUND);
}

TEST_F(OverlayTest, BasicWithoutBackgroundHidesTheBackgroundsAndNonBasicReadOutsOnly) {
    LoadOverlay(R"("m_background": false)");
    fps->SetState(S::BASIC, false);
    for (auto& b : fps->m_backgroundImages) EXPECT_FALSE(Shown(b));
    EXPECT_FALSE(fps->m_nonBasicTextObjects[0]->activeSelf());
    // The main read-out is a child of the module and must survive, as BASIC drops only the
    // non-basic texts.
    Engine::Transform* value = fps->transform().Find("FPS Value");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->sceneObject().activeSelf());
}

TEST_F(OverlayTest, UpdateParametersReturnsToTheConfiguredStateAndRefreshKeepsTheCurrentOne) {
    LoadOverlay();
    manager->SetPreset(PerformanceManager::ModulePreset::FPS_BASIC);
    // The preset had set BASIC, so the states are now TEXT with BASIC before it. A refresh must
    // leave that pair alone, while an update moves to the configured FULL and makes TEXT the
    // previous state.
    fps->SetState(S::TEXT, false);
    fps->RefreshParameters();
    EXPECT_EQ(fps->currentModuleState(), S::TEXT);
    EXPECT_EQ(fps->previousModuleState(), S::BASIC) << "a refresh is silent";
    fps->UpdateParameters();
    EXPECT_EQ(fps->currentModuleState(), S::FULL);
    EXPECT_EQ(fps->previousModuleState(), S::TEXT);
}
