/*
 * Checks that a particle system and its child can be moved to a time from either direction and
 * show the same particles there, which rests on the seeds no longer being drawn automatically.
 */
#include "game/ui/ParticleAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "tests/game/ui/UiAnimationTestSupport.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::UI {
namespace {

using namespace Testing;

std::vector<float> Xs(const Engine::ParticleSystem& ps) {
    std::vector<float> out;
    for (const auto& p : ps.particles()) out.push_back(p.position.x);
    return out;
}

TEST(ParticleAnimation, ScrubbingToATimeGivesTheSameParticlesHoweverItIsReached) {
    Engine::TestWorld world;
    Engine::SceneObject* fx = world.Create("Confetti");
    auto* ps = fx->AddComponent<Engine::ParticleSystem>();
    ps->duration = 2;
    ps->looping = false;
    ps->burstCount = 10;
    ps->rateOverTime = 5;
    Engine::SceneObject* child = world.Create("More", &fx->transform());
    auto* more = child->AddComponent<Engine::ParticleSystem>();
    more->duration = 2;
    more->burstCount = 5;

    AnimationManager* m = AddManager(*fx, std::make_unique<ParticleAnimation>());
    EXPECT_FALSE(ps->useAutoRandomSeed);
    EXPECT_FALSE(more->useAutoRandomSeed) << "the children are simulated with it, so they repeat too";
    EXPECT_FLOAT_EQ(m->Duration(), 2.0f);

    m->SetNormalisedTime(0.5f);
    EXPECT_FLOAT_EQ(ps->time(), 1.0f);
    std::vector<float> forward = Xs(*ps), childForward = Xs(*more);
    // The burst of 10 plus 5 a second for one second; the child's particles are not in this count.
    EXPECT_EQ(ps->particleCount(), 15);
    m->SetNormalisedTime(0.9f);
    m->SetNormalisedTime(0.5f);  // as a backward play comes back
    // Compared exactly and in particle order: a rerun with the same seed has to repeat, not merely
    // come close.
    EXPECT_EQ(Xs(*ps), forward);
    EXPECT_EQ(Xs(*more), childForward);
}

}  // namespace
}  // namespace TarvoGames::UI
