/*
 * Checks that a clip moves its object to the place belonging to the manager's normalised time,
 * forwards and backwards, and that a disabled manager stores a new time without moving anything.
 */
#include "game/ui/ClipAnimation.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "tests/game/ui/UiAnimationTestSupport.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::UI {
namespace {

using namespace Testing;

TEST(ClipAnimation, PlayingBackwardSamplesTheClipFromItsEndAndAnInactiveManagerSamplesNothing) {
    Engine::TestWorld world;
    Engine::AnimationClip clip;
    clip.curves.push_back({"", Engine::AnimatedProperty::PositionX, Engine::AnimationCurve::Linear(0, 0, 2, 10)});
    clip.Prepare();

    struct Case {
        bool backward;
        float t, x;
    } cases[] = {{true, 0.0f, 10.0f}, {true, 1.0f, 0.0f}, {true, 0.25f, 7.5f}, {false, 0.0f, 0.0f}, {false, 0.25f, 2.5f}};
    // The start time is applied as the manager is added, so x can be read at once. Backwards at
    // 0.25 means three quarters of the clip, 1.5 of its 2 seconds, hence 7.5.
    for (const Case& c : cases) {
        auto kind = std::make_unique<ClipAnimation>();
        kind->animationClip = &clip;
        kind->playBackward = c.backward;
        kind->speed = 2;
        Engine::SceneObject* o = world.Create("Title");
        AnimationManager* m = AddManager(*o, std::move(kind), c.t);
        EXPECT_FLOAT_EQ(m->Duration(), 1.0f) << "two seconds of clip at speed 2";
        EXPECT_NEAR(o->transform().localPosition().x, c.x, 1e-4f) << c.backward << " at " << c.t;
    }

    Engine::SceneObject* o = world.Create("Hidden");
    auto kind = std::make_unique<ClipAnimation>();
    kind->animationClip = &clip;
    AnimationManager* m = AddManager(*o, std::move(kind));
    m->SetEnabled(false);
    // Applied, this would put x at 5, half way along the curve.
    m->SetNormalisedTime(0.5f);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(m->NormalisedTime(), 0.5f) << "the time is kept all the same";
}

}  // namespace
}  // namespace TarvoGames::UI
