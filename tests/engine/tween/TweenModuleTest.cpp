/*
 * Registers the tween types and checks that the Ease enumeration in the type registry holds each
 * value from 0 up to EaseCount, exclusive, under the name that EaseName gives it.
 */
#include "engine/tween/TweenModule.h"

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Ease.h"

using namespace Engine;

TEST(TweenModuleTest, DataNamesEveryEaseByItsName) {
    TypeRegistry& r = TypeRegistry::Instance();
    TweenModule::RegisterTypes(r);
    TweenModule::RegisterTypes(r);  // a second registration is ignored
    const TypeInfo* ease = r.Find<Ease>();
    ASSERT_NE(ease, nullptr);
    EXPECT_EQ(ease->fullName(), "Engine::Ease");
    ASSERT_EQ(static_cast<int>(ease->enumerators().size()), EaseCount);
    for (int i = 0; i < EaseCount; ++i) {
        // No ease has the value -1, so a lookup that writes nothing fails the comparison.
        int64_t v = -1;
        ASSERT_TRUE(ease->EnumValue(EaseName(static_cast<Ease>(i)), v)) << EaseName(static_cast<Ease>(i));
        EXPECT_EQ(v, i);
    }
}
