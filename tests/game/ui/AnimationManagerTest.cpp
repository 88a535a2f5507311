/*
 * Checks how an animation manager plays its animation forwards and backwards, which callbacks it
 * raises and in what order, and how long a play lives. Managers are made with support helpers,
 * time is moved by stepping the test world, and the fixture collects callback names in one list
 * for comparison. Plays run on a single shared runner object rather than on the animated object,
 * which is why hiding a screen does not stop them.
 */
#include "game/ui/AnimationManager.h"

#include <gtest/gtest.h>

#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"
#include "game/ui/AnimationRunner.h"
#include "game/ui/BasicAnimation.h"
#include "tests/game/ui/UiAnimationTestSupport.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::UI {
namespace {

using namespace Testing;
using Strings = std::vector<std::string>;

struct AnimationManagerTest : ::testing::Test {
    Engine::TestWorld world;
    Strings heard;

    // The listeners add to the fixture's list, so a test that reuses it for several managers has
    // to clear it in between.
    void Listen(AnimationManager& m) {
        m.OnAnimationStart.AddListener([this] { heard.push_back("start"); });
        m.OnAnimationEnd.AddListener([this] { heard.push_back("end"); });
        m.OnBackwardAnimationStart.AddListener([this] { heard.push_back("backStart"); });
        m.OnBackwardAnimationEnd.AddListener([this] { heard.push_back("backEnd"); });
    }
};

TEST_F(AnimationManagerTest, PlayAtStartPlaysForwardsFromZeroBackwardsFromOneAndNotAtAllBetween) {
    struct Case {
        float start;
        float endsAt;
        // With a start of 0.5 neither end applies, so the time stays put and no callback is
        // expected.
        Strings heard;
    } cases[] = {{0.0f, 1.0f, {"start", "end"}}, {1.0f, 0.0f, {"backStart", "backEnd"}}, {0.5f, 0.5f, {}}};
    for (const Case& c : cases) {
        heard.clear();
        AnimationManager* m = AddManager(*world.Create("Screen"), Grow(0.5f), c.start, true);
        Listen(*m);
        EXPECT_FLOAT_EQ(m->NormalisedTime(), c.start) << "the start time is applied on creation";
        // One frame is enough for the play at start to be under way; before it only the start time
        // has been applied.
        world.Step(1);
        EXPECT_EQ(m->isPlaying(), c.start != 0.5f) << c.start;
        world.StepSeconds(1.0);
        EXPECT_FLOAT_EQ(m->NormalisedTime(), c.endsAt) << c.start;
        EXPECT_EQ(heard, c.heard) << c.start;
        EXPECT_FALSE(m->isPlaying());
    }
}

TEST_F(AnimationManagerTest, ABasicAnimationShowsTheObjectInTheFirstUpdateAndAPlayBackwardsHidesIt) {
    Engine::SceneObject* screen = world.Create("Screen");
    // No animation is passed, so the manager falls back to its default kind, and it starts at 1,
    // the shown state.
    AnimationManager* m = AddManager(*screen, nullptr, 1);
    ASSERT_NE(dynamic_cast<BasicAnimation*>(m->animationType.get()), nullptr) << "the default kind";
    Listen(*m);

    m->PlayBackwards();
    // Checked straight after the call, with no step between: both backward callbacks have already
    // been heard as well.
    EXPECT_FALSE(screen->activeSelf()) << "no frame passes: a duration of 0 jumps to the end";
    EXPECT_EQ(heard, (Strings{"backStart", "backEnd"}));
    m->Play();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FLOAT_EQ(m->NormalisedTime(), 1.0f);
    EXPECT_FALSE(m->isPlaying());
}

TEST_F(AnimationManagerTest, ANewPlayReplacesTheRunningOneWithoutItsEndAndGoesOnFromWhereItWas) {
    AnimationManager* m = AddManager(*world.Create("Screen"), Grow(1));
    Listen(*m);
    m->Play();
    world.StepSeconds(0.5);
    float reached = m->NormalisedTime();
    EXPECT_NEAR(reached, 0.5f, 0.05f);

    m->PlayBackwards();
    EXPECT_LT(m->NormalisedTime(), reached) << "the backward play's first update";
    // With a duration of 1 s a frame moves the time by exactly dt. The backward play therefore
    // does its first update inside the call, starting from the time reached.
    EXPECT_NEAR(m->NormalisedTime(), reached - world.dt, 1e-4f);
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(m->NormalisedTime(), 0.0f);
    // No "end" appears, because the forward play was replaced before it finished.
    EXPECT_EQ(heard, (Strings{"start", "backStart", "backEnd"}));
}

TEST_F(AnimationManagerTest, APlayEndsWithItsManagerAndOutlivesTheAnimatedObjectBeingHidden) {
    Engine::SceneObject* screen = world.Create("Screen");
    AnimationManager* m = AddManager(*screen, Grow(1));
    m->Play();
    world.Step(5);
    screen->SetActive(false);
    // Longer than what is left of the 1 s play, which therefore finishes while its screen is
    // inactive.
    world.StepSeconds(1.2);
    EXPECT_FLOAT_EQ(m->NormalisedTime(), 1.0f) << "the play runs on the shared runner, not on the screen";

    m->PlayBackwards();
    // Destroyed in the middle of a backward play. The running count then has to fall to zero, or
    // the runner would still hold a play with nothing to animate.
    Engine::SceneObject::Destroy(screen);
    world.Step(3);  // nothing to update any more: the play ends without touching it
    EXPECT_EQ(Engine::RoutineRunner::runningCount(), 0);
}

TEST_F(AnimationManagerTest, EveryPlayRunsOnOneHiddenRunnerKeptAcrossSceneLoads) {
    AnimationManager* a = AddManager(*world.Create("A"), Grow(1));
    AnimationManager* b = AddManager(*world.Create("B"), Grow(1));
    // Two managers play before the test itself asks for the runner, so a runner made per manager
    // would show up in the count below.
    a->Play();
    b->Play();
    AnimationRunner& runner = AnimationRunner::Instance();
    EXPECT_EQ(runner.sceneObject().name, "UI Manager Coroutine Handle");
    EXPECT_EQ(runner.sceneObject().scene(), &Engine::SceneManager::persistentScene());
    int runners = 0;
    // Only root objects of the persistent scene are searched; each one with a runner adds one to
    // the count.
    for (Engine::SceneObject* o : Engine::SceneManager::persistentScene().rootObjects())
        runners += o->GetComponent<AnimationRunner>() != nullptr;
    EXPECT_EQ(runners, 1);
    EXPECT_EQ(&AnimationRunner::Instance(), &runner);
}

TEST_F(AnimationManagerTest, ThePlaysCallbackRunsBeforeTheEndCallbacksAndAnEndCallbackMayPlayAgain) {
    AnimationManager* m = AddManager(*world.Create("Pulse"), Grow(0.2f));
    Listen(*m);
    // Added after Listen's listeners, so "end" is recorded before this one starts the backward
    // play.
    m->OnAnimationEnd.AddListener([m] { m->PlayBackwards(); });
    m->Play([this] { heard.push_back("callback"); }, false);
    // Enough for both plays of 0.2 s, one after the other.
    world.StepSeconds(0.5);
    EXPECT_EQ(heard, (Strings{"start", "callback", "end", "backStart", "backEnd"}));
}

}  // namespace
}  // namespace TarvoGames::UI
