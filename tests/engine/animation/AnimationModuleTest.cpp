/*
 * Registers the core types and then the animation types in the shared registry, and checks that
 * the registry is complete and finds them by name.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"

using namespace Engine;

TEST(AnimationModule, RegistersEveryTypeItsFieldsName) {
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    AnimationModule::RegisterTypes(r);
    AnimationModule::RegisterTypes(r);  // a second run is ignored
    // The check returns a list of problems, so an empty list is the pass.
    EXPECT_EQ(r.CheckComplete(), std::vector<std::string>{});
    const TypeInfo* animator = r.FindByName("Animator");
    ASSERT_NE(animator, nullptr);
    EXPECT_NE(animator->FindSerializedField("controller"), nullptr);
    const TypeInfo* state = r.FindByName("AnimatorState");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->isRecord());
}
