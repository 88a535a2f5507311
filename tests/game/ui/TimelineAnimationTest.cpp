/*
 * Checks that a timeline animation works through a director on the manager's object. The manager
 * is given a normalised time, the director holds it in seconds and evaluates the track, and the
 * panel's alpha shows the result. The types are registered and the timeline is assigned before the
 * manager is added, since that is when the start time is applied.
 */
#include "game/ui/TimelineAnimation.h"

#include <gtest/gtest.h>

#include "engine/animation/Timeline.h"
#include "engine/animation/TimelineDirector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/InteractionGroup.h"
#include "engine/ui/UiModule.h"
#include "game/ui/UiAnimationModule.h"
#include "tests/game/ui/UiAnimationTestSupport.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::UI {
namespace {

using namespace Testing;

TEST(TimelineAnimation, TakesADirectorOnItsObjectInManualTimeAndEvaluatesTheTimelineAtTheTimeBetweenKeys) {
    Engine::TestWorld world;
    Engine::UiModule::RegisterTypes(Engine::TypeRegistry::Instance());
    UiAnimationModule::RegisterTypes(Engine::TypeRegistry::Instance());
    Engine::Timeline fade;
    fade.SetName("Fade");
    // The track finds its target by names: the child Panel, its InteractionGroup and the field
    // alpha, which goes from 0 to 1 in half a second.
    fade.tracks.push_back({"Panel", "InteractionGroup", "alpha", {Engine::AnimationCurve::Linear(0, 0, 0.5f, 1)}});

    Engine::SceneObject* screen = world.Create("Screen");
    Engine::SceneObject* panel = world.Create("Panel", &screen->transform());
    auto* group = panel->AddComponent<Engine::InteractionGroup>();
    auto* director = screen->AddComponent<Engine::TimelineDirector>();
    director->timeline = &fade;
    AnimationManager* m = AddManager(*screen, std::make_unique<TimelineAnimation>());

    EXPECT_EQ(director->timeUpdateMode, Engine::DirectorUpdateMode::Manual);
    EXPECT_FALSE(director->playing()) << "it moves only with the manager";
    EXPECT_FLOAT_EQ(m->Duration(), 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "the start time applied on creation";
    m->SetNormalisedTime(0.4f);
    // 0.4 of half a second is 0.2, and the linear curve has alpha 0.4 there.
    EXPECT_NEAR(director->time(), 0.2, 1e-6);
    EXPECT_NEAR(group->alpha, 0.4f, 1e-5f);
    EXPECT_NEAR(m->NormalisedTime(), 0.4f, 1e-6f) << "read back from the director";

    m->Play();
    world.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST(TimelineAnimation, WithoutATimelineItIsNotValidAndTheManagerReadsZero) {
    Engine::TestWorld world;
    Engine::SceneObject* screen = world.Create("Screen");
    // The start time of 1 makes the zero read below come from the missing timeline, not from the
    // start.
    AnimationManager* m = AddManager(*screen, std::make_unique<TimelineAnimation>(), 1);
    EXPECT_NE(screen->GetComponent<Engine::TimelineDirector>(), nullptr) << "added when missing";
    EXPECT_FALSE(m->IsValid());
    EXPECT_FLOAT_EQ(m->NormalisedTime(), 0.0f);
    EXPECT_FLOAT_EQ(m->Duration(), 0.0f);
}

}  // namespace
}  // namespace TarvoGames::UI
