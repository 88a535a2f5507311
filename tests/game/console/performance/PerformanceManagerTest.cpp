/*
 * Runs the overlay in a test world and checks how its manager turns presets, hotkeys, calls for
 * one module and settings into the states of the FPS, RAM and audio modules. Three kinds of state
 * have to be told apart: the configured states stored in the manager, each module's current state,
 * and the previous state that a module goes back to when the overlay is enabled again. Presets and
 * SetModuleMode change the current states and leave the configured ones, while a setting that
 * reconfigures a module brings its configured state back.
 */
#include "game/console/performance/PerformanceManager.h"

#include <array>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/console/performance/fps/Performance_FpsMonitor.h"
#include "game/console/performance/utils/Performance_IntString.h"
#include "tests/game/console/performance/OverlayTestSupport.h"

using namespace TarvoGames::Performance;
using Engine::KeyCode;
using Preset = PerformanceManager::ModulePreset;
using Position = PerformanceManager::ModulePosition;
using Type = PerformanceManager::ModuleType;

namespace {

using S = PerformanceManager::ModuleState;
using Trio = std::array<S, 3>;

// Preset, then FPS, RAM and audio states; the ADVANCED presets act as their counterparts without it.
const std::pair<Preset, Trio> kPresets[] = {
    {Preset::FPS_BASIC, {S::BASIC, S::OFF, S::OFF}},
    {Preset::FPS_TEXT, {S::TEXT, S::OFF, S::OFF}},
    {Preset::FPS_FULL, {S::FULL, S::OFF, S::OFF}},
    {Preset::FPS_TEXT_RAM_TEXT, {S::TEXT, S::TEXT, S::OFF}},
    {Preset::FPS_FULL_RAM_TEXT, {S::FULL, S::TEXT, S::OFF}},
    {Preset::FPS_FULL_RAM_FULL, {S::FULL, S::FULL, S::OFF}},
    {Preset::FPS_TEXT_RAM_TEXT_AUDIO_TEXT, {S::TEXT, S::TEXT, S::TEXT}},
    {Preset::FPS_FULL_RAM_TEXT_AUDIO_TEXT, {S::FULL, S::TEXT, S::TEXT}},
    {Preset::FPS_FULL_RAM_FULL_AUDIO_TEXT, {S::FULL, S::FULL, S::TEXT}},
    {Preset::FPS_FULL_RAM_FULL_AUDIO_FULL, {S::FULL, S::FULL, S::FULL}},
    {Preset::FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL, {S::FULL, S::FULL, S::FULL}},
    {Preset::FPS_BASIC_ADVANCED_FULL, {S::BASIC, S::OFF, S::OFF}},
};

}  // namespace

TEST_F(OverlayTest, StartsWithTheConfiguredStatesAndKeepsItselfAlive) {
    LoadOverlay();
    EXPECT_TRUE(manager->initialized());
    EXPECT_TRUE(manager->active());
    EXPECT_EQ(States(), (Trio{S::FULL, S::FULL, S::FULL}));
    // Being in the persistent scene is what lets the overlay outlive the loading of another scene.
    EXPECT_EQ(manager->sceneObject().scene(), &Engine::SceneManager::persistentScene());
    EXPECT_EQ(PerformanceManager::Instance(), manager);
}

TEST_F(OverlayTest, ControlGCyclesThroughEveryPresetFromTheFirstAndWrapsAfterTheLast) {
    LoadOverlay();
    // The table is in cycling order. The overlay starts on the last preset, so the first press
    // already wraps round to the first entry.
    for (const auto& [preset, states] : kPresets) {
        PressWithControl(KeyCode::G);
        EXPECT_EQ(manager->modulePresetState(), preset);
        EXPECT_EQ(States(), states) << static_cast<int>(preset);
        // A module's object is active in every state except OFF, so BASIC and TEXT keep it on.
        EXPECT_EQ(fps->sceneObject().activeSelf(), states[0] != S::OFF);
        EXPECT_EQ(ram->sceneObject().activeSelf(), states[1] != S::OFF);
    }
    PressWithControl(KeyCode::G);
    EXPECT_EQ(manager->modulePresetState(), Preset::FPS_BASIC) << "the thirteenth press wraps to the first";
}

TEST_F(OverlayTest, HotkeysNeedControlAndFireWhicheverKeyIsPressedLast) {
    LoadOverlay();
    world->Key(KeyCode::G, true);
    world->Step();
    EXPECT_EQ(manager->modulePresetState(), Preset::FPS_BASIC_ADVANCED_FULL) << "G alone does nothing";
    // The hotkey fires when the pair becomes complete, so Control going down while G is held
    // counts just like the usual order.
    world->Key(KeyCode::RightControl, true);  // G held, Control pressed last
    world->Step();
    EXPECT_EQ(manager->modulePresetState(), Preset::FPS_BASIC);
    // Both keys are released and a frame is run, so that G is no longer held when Control goes
    // down again for H.
    world->Key(KeyCode::G, false);
    world->Key(KeyCode::RightControl, false);
    world->Step();
    PressWithControl(KeyCode::H);
    EXPECT_FALSE(manager->active());
}

TEST_F(OverlayTest, AnUnsupportedPresetWarnsAndIsStillStored) {
    LoadOverlay();
    // The value 12 names no supported preset: the warning is logged and the modules keep their
    // states, yet the number is stored.
    manager->SetPreset(static_cast<Preset>(12));
    EXPECT_TRUE(world->HasLine("[warning] [PerformanceManager]::SetPreset - Tried to set a preset that is not supported."));
    EXPECT_EQ(static_cast<int>(manager->modulePresetState()), 12);
    EXPECT_EQ(States(), (Trio{S::FULL, S::FULL, S::FULL}));
    // Cycling on from the stored 12 has to come back into range, to the first preset and not to
    // 13.
    manager->ToggleModes();
    EXPECT_EQ(manager->modulePresetState(), Preset::FPS_BASIC);
}

TEST_F(OverlayTest, TheCornerIsSharedByAllThreeModules) {
    LoadOverlay();
    Engine::UiRect* rects[3] = {fps->GetComponent<Engine::UiRect>(), ram->GetComponent<Engine::UiRect>(),
                                audio->GetComponent<Engine::UiRect>()};
    Engine::Vector2 before[3];
    // The offsets are taken before the move, since the expected ones are derived from them.
    for (int i = 0; i < 3; ++i) before[i] = rects[i]->anchoredPosition;
    // Only RAM is named, but the corner belongs to the whole overlay, so all three modules have to
    // follow.
    manager->SetModulePosition(Type::RAM, Position::BOTTOM_LEFT);
    EXPECT_EQ(manager->GraphModulePosition(), Position::BOTTOM_LEFT);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rects[i]->anchorMin, (Engine::Vector2{0, 0})) << i;
        EXPECT_EQ(rects[i]->anchorMax, (Engine::Vector2{0, 0})) << i;
        // From the bottom left corner, inwards means positive x and y, so only the signs may
        // change: an offset of (-10, -10) would become (10, 10).
        EXPECT_EQ(rects[i]->anchoredPosition, (Engine::Vector2{std::fabs(before[i].x), std::fabs(before[i].y)}))
            << "the same distance from the new corner";
    }
    // The advanced type does not move the corner: both the stored position and the anchors stay as
    // they were.
    manager->SetModulePosition(Type::ADVANCED, Position::TOP_LEFT);
    EXPECT_EQ(manager->GraphModulePosition(), Position::BOTTOM_LEFT);
    EXPECT_EQ(rects[1]->anchorMin, (Engine::Vector2{0, 0}));
    manager->SetModulePosition(Type::FPS, Position::FREE);
    EXPECT_EQ(rects[0]->anchorMin, (Engine::Vector2{0, 0})) << "FREE leaves the modules where they are";
}

TEST_F(OverlayTest, DisableSwitchesEverythingOffAndEnableRestoresThePreviousStates) {
    LoadOverlay();
    // RAM and audio are taken away from their configured FULL, so that restoring the configured
    // states would give a different result from restoring the previous ones.
    manager->SetModuleMode(Type::RAM, S::TEXT);
    manager->SetModuleMode(Type::AUDIO, S::BACKGROUND);
    EXPECT_EQ(manager->RamModuleState(), S::FULL) << "SetModuleMode keeps the stored setting";
    PressWithControl(KeyCode::H);
    EXPECT_FALSE(manager->active());
    EXPECT_EQ(States(), (Trio{S::OFF, S::OFF, S::OFF}));
    EXPECT_FALSE(fps->sceneObject().activeSelf());
    PressWithControl(KeyCode::H);
    EXPECT_TRUE(manager->active());
    // The states come from what each module showed just before it was disabled, not from the
    // manager's settings, which would give FULL three times.
    EXPECT_EQ(States(), (Trio{S::FULL, S::TEXT, S::BACKGROUND}));
}

TEST_F(OverlayTest, APresetWhileDisabledShowsModulesButTheNextToggleRestoresOff) {
    LoadOverlay();
    // Disabling moves each module from FULL to OFF. The preset then moves it from OFF to FULL,
    // which makes OFF its previous state, and that is what the toggle restores. SetPreset does not
    // touch the active flag, so the toggle enables and does not disable.
    manager->Disable();
    manager->SetPreset(Preset::FPS_FULL_RAM_FULL_AUDIO_FULL);
    EXPECT_FALSE(manager->active());
    EXPECT_EQ(States(), (Trio{S::FULL, S::FULL, S::FULL}));
    manager->ToggleActive();
    EXPECT_TRUE(manager->active());
    EXPECT_EQ(States(), (Trio{S::OFF, S::OFF, S::OFF}));
}

TEST_F(OverlayTest, WithoutEnableOnStartupItStartsOffAndTheFirstToggleBringsTheConfiguredStates) {
    // RAM is given a state different from the others, so the result shows that the first toggle
    // uses the configured states.
    LoadOverlay(R"("m_enableOnStartup": false, "m_ramModuleState": "TEXT")");
    EXPECT_TRUE(manager->initialized());
    EXPECT_FALSE(manager->active());
    // Further frames must not switch the modules on by themselves.
    world->Step(3);
    EXPECT_EQ(States(), (Trio{S::OFF, S::OFF, S::OFF}));
    manager->ToggleActive();
    EXPECT_TRUE(manager->active());
    world->Step();
    EXPECT_EQ(States(), (Trio{S::FULL, S::TEXT, S::FULL}));
}

TEST_F(OverlayTest, ASettingThatReconfiguresModulesUndoesAPreset) {
    LoadOverlay();
    manager->SetPreset(Preset::FPS_TEXT);
    // The preset left TEXT, OFF, OFF. The background colour concerns all three modules, so each is
    // reconfigured and returns to its configured FULL.
    manager->SetBackgroundColor({0, 0, 0, 0.5f});
    EXPECT_EQ(States(), (Trio{S::FULL, S::FULL, S::FULL}));
    auto* background = fps->m_backgroundImages[0].get();
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->color.a, 0.5f);
    manager->SetPreset(Preset::FPS_TEXT_RAM_TEXT);
    // The preset left TEXT, TEXT, OFF. Only FPS returns to FULL here, while RAM and audio keep
    // what the preset gave them.
    manager->SetGoodFPSThreshold(50);
    EXPECT_EQ(States(), (Trio{S::FULL, S::TEXT, S::OFF})) << "an FPS setting reconfigures the FPS module alone";
}

TEST_F(OverlayTest, LosingFocusStopsHotkeysAndRegainingItRefreshesWithoutChangingStates) {
    LoadOverlay();
    manager->SetPreset(Preset::FPS_FULL_RAM_TEXT);
    // The handler is called directly, in place of a real change of window focus.
    manager->OnApplicationFocus(false);
    PressWithControl(KeyCode::G);
    EXPECT_EQ(manager->modulePresetState(), Preset::FPS_FULL_RAM_TEXT);
    // Kept for comparison: if the refresh recorded the current state as the previous one, a later
    // enable would restore the wrong state.
    S previous = ram->previousModuleState();
    manager->OnApplicationFocus(true);
    EXPECT_EQ(States(), (Trio{S::FULL, S::TEXT, S::OFF}));
    EXPECT_EQ(ram->previousModuleState(), previous);
    // One press leads to the preset directly after the one set above, so the press made without
    // focus was not remembered.
    PressWithControl(KeyCode::G);
    EXPECT_EQ(manager->modulePresetState(), Preset::FPS_FULL_RAM_FULL);
}

TEST_F(OverlayTest, MaxFpsReadsTheZeroPointOnePercentLow) {
    LoadOverlay();
    auto* monitor = fps->GetComponent<Performance_FpsMonitor>();
    // Among some fifty samples, 0.1 percent is less than one sample, so the single slow frame
    // decides the low. MaxFPS therefore gives 20 and not 120, and CurrentFPS gives 20 because that
    // frame is also the latest.
    for (int i = 0; i < 50; ++i) monitor->Sample(1.0f / 120.0f);
    monitor->Sample(1.0f / 20.0f);
    EXPECT_FLOAT_EQ(manager->MaxFPS(), 20.0f);
    EXPECT_FLOAT_EQ(manager->CurrentFPS(), 20.0f);
}

TEST_F(OverlayTest, ASecondOverlayRemovesItselfAndLeavesTheCachesOfTheFirst) {
    LoadOverlay();
    // The caches must be filled to begin with, or finding them filled later would prove nothing.
    ASSERT_GT(Performance_IntString::MaxValue(), 0);
    // Earlier lines are dropped so that the message checked at the end must have been logged after
    // this point.
    world->ClearLines();
    ASSERT_TRUE(world->LoadScene(R"({"objects": [{"id": "again", "template": "resources/Performance/PerformanceOverlay.json"}]})"));
    world->Step(2);
    EXPECT_EQ(Engine::SceneManager::FindComponents<PerformanceManager>(true).size(), 1u);
    // The copy has to give way without clearing the shared instance, which still belongs to the
    // first overlay.
    EXPECT_EQ(PerformanceManager::Instance(), manager);
    EXPECT_EQ(Performance_IntString::MaxValue(), 16387) << "the removed copy does not empty the shared caches";

    // Destroyed at once and not at a later frame, so the checks below can follow without a step.
    // The fixture's manager pointer must not be used from here on.
    Engine::SceneObject::DestroyImmediate(&manager->sceneObject());
    EXPECT_EQ(Performance_IntString::MaxValue(), 0) << "the overlay in use empties them when it goes";
    // This access with no overlay left is what logs the message checked next, so it has to come
    // before that check.
    EXPECT_EQ(PerformanceManager::Instance(), nullptr);
    EXPECT_TRUE(world->HasLine(
        "[info] [Singleton] An instance of TarvoGames::Performance::PerformanceManager is trying to be accessed, but it "
        "wasn't initialized first. Make sure to add an instance of TarvoGames::Performance::PerformanceManager in the "
        "scene before  trying to access it."));
}
