/*
 * Registers the core types and then the spring bone types, and checks that the chain's data fields
 * can be found by name in the type registry.
 */
#include "engine/springbone/SpringBoneModule.h"

#include <gtest/gtest.h>

#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/springbone/SpringBoneChain.h"

using namespace Engine;

TEST(SpringBoneModuleTest, RegistersTheChainWithItsDataFields) {
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    SpringBoneModule::RegisterTypes(r);
    const TypeInfo* chain = r.FindByName("SpringBoneChain");
    // Stops the test here, because the pointer is dereferenced below.
    ASSERT_NE(chain, nullptr);
    for (const char* f : {"damping", "elasticity", "stiffness", "inertia", "radius", "dampingDistribution", "gravity",
                          "endOffset", "colliders", "root"})
        EXPECT_NE(chain->FindSerializedField(f), nullptr) << f;
    const TypeInfo* collider = r.FindByName("SpringBoneCollider");
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isAbstract());
    // Looks at the whole registry, core types included, not just the two looked up above.
    EXPECT_TRUE(r.CheckComplete().empty());
}
