/*
 * Gives the overlay tests a fixture that loads the overlay template into a fresh world, runs one
 * frame and finds the manager and its three modules. A test calls LoadOverlay first, since the
 * pointers are null until then, and afterwards drives the overlay by keys or through the manager.
 * The world owns all the objects; the fixture's raw pointers only refer into it.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"
#include "game/console/performance/PerformanceManager.h"
#include "game/console/performance/PerformanceOverlayModule.h"
#include "game/console/performance/audio/Performance_AudioManager.h"
#include "game/console/performance/fps/Performance_FpsManager.h"
#include "game/console/performance/ram/Performance_RamManager.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::Performance {

// The overlay of resources/ placed by a scene, started by one frame. Overrides are the template's root
// PerformanceManager fields, as JSON ("\"m_enableOnStartup\": false").
class OverlayTest : public ::testing::Test {
protected:
    using State = PerformanceManager::ModuleState;

    void LoadOverlay(const std::string& managerOverrides = "") {
        world = std::make_unique<Engine::TestWorld>();
        // The types are registered before the scene is loaded, because the template and the
        // overrides refer to components by type name.
        PerformanceOverlayModule::RegisterTypes(Engine::TypeRegistry::Instance());
        // The text continues the overlay's JSON object, hence the leading comma:
        // "m_enableOnStartup": false ends up inside the PerformanceManager entry. Without
        // overrides nothing is added.
        std::string overrides =
            managerOverrides.empty() ? "" : R"(, "overrides": {"": {"PerformanceManager": {)" + managerOverrides + "}}}";
        ASSERT_TRUE(world->LoadScene(R"({"objects": [{"id": "overlay", "template": "resources/Performance/PerformanceOverlay.json")" +
                                     overrides + "}]}"))
            << world->AllLines();
        world->Step();
        // The searches include inactive objects, because a module that is off has its object
        // switched off.
        manager = Engine::SceneManager::FindComponent<PerformanceManager>(true);
        ASSERT_NE(manager, nullptr);
        fps = Engine::SceneManager::FindComponent<Performance_FpsManager>(true);
        ram = Engine::SceneManager::FindComponent<Performance_RamManager>(true);
        audio = Engine::SceneManager::FindComponent<Performance_AudioManager>(true);
        ASSERT_TRUE(fps && ram && audio);
    }
    // Ends the world with each test; the pointers below must not be used after this.
    void TearDown() override { world.reset(); }

    // Control (left) and a key, pressed and released around one frame.
    void PressWithControl(Engine::KeyCode key) {
        world->Key(Engine::KeyCode::LeftControl, true);
        world->Key(key, true);
        world->Step();
        // Both keys go up before a further frame, so the next call is seen as a new press and not
        // as keys still held.
        world->Key(key, false);
        world->Key(Engine::KeyCode::LeftControl, false);
        world->Step();
    }

    // The three modules' current states.
    std::array<State, 3> States() const {
        // The order FPS, RAM, audio is the one the expected arrays are written in.
        return {fps->currentModuleState(), ram->currentModuleState(), audio->currentModuleState()};
    }

    std::unique_ptr<Engine::TestWorld> world;
    PerformanceManager* manager = nullptr;
    Performance_FpsManager* fps = nullptr;
    Performance_RamManager* ram = nullptr;
    Performance_AudioManager* audio = nullptr;
};

}  // namespace TarvoGames::Performance
