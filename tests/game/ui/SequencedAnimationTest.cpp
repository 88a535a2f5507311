/*
 * Checks how a sequence divides its time among its children by duration, and how it treats entries
 * that cannot take part. The fixture supplies children of 1, 2 and 1 seconds. The tests set the
 * time of the sequence's manager, then read the slices from the animation and the resulting times
 * from the child managers.
 */
#include "game/ui/SequencedAnimation.h"

#include <gtest/gtest.h>

#include "tests/game/ui/UiAnimationTestSupport.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::UI {
namespace {

using namespace Testing;

struct Sequence121 : ::testing::Test {
    Engine::TestWorld world;
    // Needs world above it, as members are initialised in the order they are declared.
    AnimationManager* a = AddManager(*world.Create("A"), Grow(1));
    AnimationManager* b = AddManager(*world.Create("B"), Grow(2));
    AnimationManager* c = AddManager(*world.Create("C"), Grow(1));
};

TEST_F(Sequence121, EachChildGetsTheSliceOfItsDurationAndAtTheMiddleTheFirstIsDoneAndTheLastNotBegun) {
    auto seq = std::make_unique<SequencedAnimation>();
    seq->animations = {a, b, c};
    SequencedAnimation* s = seq.get();
    AnimationManager* m = AddManager(*world.Create("Seq"), std::move(seq));

    EXPECT_FLOAT_EQ(m->Duration(), 4.0f);
    MinMax slice;
    ASSERT_TRUE(s->MappingOf(*a, slice));
    EXPECT_FLOAT_EQ(slice.min, 0.0f);
    EXPECT_FLOAT_EQ(slice.max, 0.25f);
    ASSERT_TRUE(s->MappingOf(*b, slice));
    EXPECT_FLOAT_EQ(slice.min, 0.25f);
    EXPECT_FLOAT_EQ(slice.max, 0.75f);
    ASSERT_TRUE(s->MappingOf(*c, slice));
    EXPECT_FLOAT_EQ(slice.min, 0.75f);
    EXPECT_FLOAT_EQ(slice.max, 1.0f);

    // This is 2 of 4 seconds, which puts b at (0.5 - 0.25) / (0.75 - 0.25) = 0.5.
    m->SetNormalisedTime(0.5f);
    EXPECT_FLOAT_EQ(a->NormalisedTime(), 1.0f);
    EXPECT_FLOAT_EQ(b->NormalisedTime(), 0.5f);
    EXPECT_FLOAT_EQ(c->NormalisedTime(), 0.0f);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.5f) << "the child applies the time it is given";
}

TEST_F(Sequence121, ARepeatedChildIsDroppedAMissingOneSkippedAndItselfIgnored) {
    Engine::SceneObject* gone = world.Create("Gone");
    Engine::Ref<AnimationManager> lost = AddManager(*gone, Grow(5));
    Engine::SceneObject::DestroyImmediate(gone);

    auto seq = std::make_unique<SequencedAnimation>();
    SequencedAnimation* s = seq.get();
    Engine::SceneObject* host = world.Create("Seq");
    auto m = std::make_unique<AnimationManager>();
    // Built by hand rather than with AddManager, because the list must hold the manager itself
    // before it is added.
    AnimationManager* self = m.get();
    seq->animations = {a, lost, a, b, self};
    m->animationType = std::move(seq);
    host->AddComponent(std::move(m));

    // Only the repeat leaves the list; the missing child and self keep their entries but get no
    // time.
    EXPECT_EQ(s->animations.size(), 4u) << "a appears once";
    EXPECT_FLOAT_EQ(self->Duration(), 3.0f) << "a once, b, and nothing for the missing child or itself";
    MinMax slice;
    EXPECT_EQ(lost.get(), nullptr);
    EXPECT_FALSE(s->MappingOf(*self, slice)) << "no slice of its own";
    self->SetNormalisedTime(0.5f);
    // At 1.5 of 3 seconds a has ended, and b has run 0.5 of its 2.
    EXPECT_FLOAT_EQ(a->NormalisedTime(), 1.0f);
    EXPECT_NEAR(b->NormalisedTime(), 0.25f, 1e-5f);
}

}  // namespace
}  // namespace TarvoGames::UI
