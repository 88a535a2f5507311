// The sandbox scene as shipped, played by the same script as the end-to-end run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Haptics.h"
#include "game/whip/WhipController.h"
#include "game/whip/Whippable.h"
#include "tests/game/whip/WhipTestSupport.h"

namespace WhipTests {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(std::string(WHIP_SOURCE_DIR) + "/" + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WhipSandboxScene, TheTapSlapsTheCrateAndTheHoldCarriesTheBarrelUntilTheRelease) {
    Engine::TestWorld world;
    RegisterAndInstall();
    ASSERT_TRUE(world.LoadScene(Read("assets/scenes/sandbox/WhipSandbox.scene.json"))) << world.AllLines();
    Engine::InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(Engine::InputScript::Parse(Read("tests/data/WhipSandboxInput.json"), "input", script, errors));
    Engine::ScriptedInput::Play(script);

    auto* whip = world.Find("WhipRig")->GetComponent<WhipController>();
    auto* crate = world.Find("Crate")->GetComponent<Whippable>();
    auto* barrel = world.Find("Barrel")->GetComponent<Whippable>();
    auto* ball = world.Find("Ball")->GetComponent<Whippable>();
    ASSERT_EQ(whip->Bones().size(), 18u);

    // The tap (frames 10 to 13) is over before the whip lands: the landing slaps the crate.
    int frame = 0;
    while (crate->active() && frame < 60) {
        world.Step();
        ++frame;
    }
    EXPECT_GT(frame, 13);
    EXPECT_FALSE(crate->held());
    EXPECT_EQ(Engine::Haptics::lightImpactCount(), 1);
    EXPECT_NE(world.Find("HitFX(Clone)"), nullptr);
    EXPECT_TRUE(barrel->active());

    world.Step(120 - frame);  // frame 120: the barrel hangs on the whip
    EXPECT_TRUE(barrel->held());
    EXPECT_TRUE(whip->holding());
    Engine::Vector3 before = barrel->transform().position();
    world.Step(20);  // frame 140: it follows the tip along the drag to the right
    EXPECT_LT(Engine::Vector3::Distance(barrel->transform().position(), whip->LastBone()->position()), 0.5f);
    EXPECT_GT(barrel->transform().position().x, before.x + 0.2f);
    EXPECT_TRUE(ball->active());

    world.Step(20);  // frame 160: released
    EXPECT_FALSE(barrel->held());
    EXPECT_TRUE(barrel->active());
    EXPECT_FALSE(whip->holding());
    EXPECT_EQ(world.CountLines("[error]"), 0);
}

}  // namespace
}  // namespace WhipTests
