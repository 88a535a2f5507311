/*
 * Registers the core and spline types in the shared TypeRegistry, then looks them up by name and
 * sets a follower's offset modifier through its member entry, the way data would reach it.
 */
#include "engine/spline/SplineModule.h"

#include <gtest/gtest.h>

#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/spline/SplineFollower.h"

using namespace Engine;

TEST(SplineModuleTest, DataReachesThePathTheStopsAndTheSteering) {
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    SplineModule::RegisterTypes(r);
    // The whole registry is checked, so a gap in a core type fails this test too.
    EXPECT_TRUE(r.CheckComplete().empty());
    ASSERT_NE(r.FindByName("SplinePath"), nullptr);
    EXPECT_NE(r.FindByName("SplinePath")->FindSerializedField("points"), nullptr);
    EXPECT_NE(r.FindByName("SplinePositioner")->FindSerializedField("position"), nullptr);
    const TypeInfo* follower = r.FindByName("SplineFollower");
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(follower->FindSerializedField("spline")->required);
    // The runner steers through the first key's offset.
    SplineFollower f;
    const MemberInfo* modifier = follower->FindSerializedField("offsetModifier");
    ASSERT_NE(modifier, nullptr);
    SplineOffsetModifier m;
    m.keys = {SplineOffsetKey{{0.75f, 0}, 0, 1}};
    // The member entry writes into the follower's own field, so lateralOffset then finds 0.75 in
    // the first key.
    EXPECT_TRUE(modifier->Set(&f, m));
    EXPECT_EQ(f.lateralOffset(), 0.75f);
}
