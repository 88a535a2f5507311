/*
 * Covers three small helpers: delayed calls and their cancelling, a component that spins its
 * object, and one that quits on a key. The delay tests share the whip fixture's world, while the
 * other two build their own, the rotator because it needs a different frame time for each case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "game/whip/Quit.h"
#include "game/whip/Rotator.h"
#include "game/whip/VURUtilities.h"
#include "tests/game/whip/WhipTestSupport.h"

namespace WhipTests {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using TarvoGames::VURUtilities;

class SmallBehavioursTest : public WhipWorldTest {};

TEST_F(SmallBehavioursTest, CancelDelaysSuppressesOnlyTheLatestDelay) {
    VURUtilities::CancelDelays();  // before any Delay: nothing to cancel
    std::vector<int> ran;
    VURUtilities::Delay(0.2f, [&] { ran.push_back(1); });
    VURUtilities::Delay(0.3f, [&] { ran.push_back(2); });
    // Cancels the 0.3 s delay, the latest at this point. The 0.2 s one stays, and the 0.1 s one is
    // not yet scheduled. By 0.15 s only 3 has run, and by 0.65 s 1 has followed while 2 is still
    // absent.
    VURUtilities::CancelDelays();
    VURUtilities::Delay(0.1f, [&] { ran.push_back(3); });
    world.StepSeconds(0.15);
    EXPECT_EQ(ran, std::vector<int>{3});
    world.StepSeconds(0.5);
    EXPECT_EQ(ran, (std::vector<int>{3, 1}));
}

TEST_F(SmallBehavioursTest, ADelayRunsOnScaledTime) {
    bool ran = false;
    VURUtilities::Delay(0.2f, [&] { ran = true; });
    Engine::Time::SetTimeScale(0);
    // A whole second of steps at scale 0 must not use up any of the 0.2 s.
    world.StepSeconds(1);
    EXPECT_FALSE(ran);
    Engine::Time::SetTimeScale(1);
    world.StepSeconds(0.25);
    EXPECT_TRUE(ran);
}

TEST(RotatorTest, TurnsAboutItsOwnDownAxisAtTheSameRateWhateverTheFrameRate) {
    struct Case {
        float speed, dt;
    };
    for (const Case& c : {Case{90, 1.0f / 60}, Case{90, 1.0f / 20}, Case{-45, 1.0f / 60}}) {
        Engine::TestWorld world(c.dt);
        RegisterAndInstall();
        Engine::SceneObject* o = world.Create("Spinner");
        // Tilted, so that "own axis" and "world axis" differ.
        Quaternion start = Quaternion::Euler(30, 0, 0);
        o->transform().SetRotation(start);
        o->AddComponent<Rotator>()->rotationSpeed = c.speed;
        world.StepSeconds(1.0);
        // The elapsed time is read from the clock, because whole frames need not add up to exactly
        // one second.
        float seconds = static_cast<float>(Engine::Time::time());
        // Multiplying on the right turns about the object's own axis; on the left it would be the
        // world's.
        Quaternion expected = start * Quaternion::AngleAxis(c.speed * seconds, Vector3::down());
        EXPECT_LT(AngleBetween(o->transform().rotation(), expected), 0.05f) << "speed " << c.speed << " dt " << c.dt;
    }
}

TEST(QuitTest, EscapeQuitsTheApplication) {
    Engine::TestWorld world;
    RegisterAndInstall();
    world.Create("Quit")->AddComponent<Quit>();
    world.Step();
    EXPECT_FALSE(Engine::Application::quitRequested());
    // A different key first, to show that not just any press quits.
    world.Key(Engine::KeyCode::Space, true);
    world.Step();
    EXPECT_FALSE(Engine::Application::quitRequested());
    world.Key(Engine::KeyCode::Escape, true);
    world.Step();
    EXPECT_TRUE(Engine::Application::quitRequested());
}

}  // namespace
}  // namespace WhipTests
