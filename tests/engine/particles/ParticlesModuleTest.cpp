/*
 * Checks that the particle types register completely beside the core ones, and that a seed set by
 * field name keeps all 32 bits.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"

using namespace Engine;

TEST(ParticlesModule, RegistersParticleSystemWithEverythingItsFieldsName) {
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    ParticlesModule::RegisterTypes(r);
    EXPECT_EQ(r.CheckComplete(), std::vector<std::string>{});
    const TypeInfo* t = r.FindByName("ParticleSystem");
    ASSERT_NE(t, nullptr);
    // The seed goes through a number property; data may write any 32-bit seed.
    const MemberInfo* seed = t->FindSerializedField("randomSeed");
    ASSERT_NE(seed, nullptr);
    ParticleSystem p;
    // A double holds 4294967295 exactly; a float would round it to 4294967296, one past the range.
    EXPECT_TRUE(seed->Set(&p, 4294967295.0));
    EXPECT_EQ(p.randomSeed, 4294967295u);
}
