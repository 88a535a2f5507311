/*
 * Checks what the SDK module hands to the engine: its types, with their fields and enum values,
 * and its back-ends. The type test goes from a registry lookup to writing a field on a live
 * component through its member info, and the back-end test reads the registry's three lists. Both
 * registries are shared by the whole process, so the back-end test clears its own before and
 * after.
 */
#include "game/sdk/SdkModule.h"

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "game/sdk/Madrigo.h"
#include "tests/game/sdk/SdkTestWorld.h"

using namespace SdkTesting;

TEST(SdkModule, RegistersMadrigoForDataWithItsEditorField) {
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    SdkModule::RegisterTypes(r);
    SdkModule::RegisterTypes(r);  // a second run is ignored
    EXPECT_EQ(r.CheckComplete(), std::vector<std::string>{});
    const Engine::TypeInfo* madrigo = r.FindByName("Madrigo");
    ASSERT_TRUE(madrigo);
    EXPECT_EQ(madrigo->fullName(), "TarvoGames::Madrigo");
    EXPECT_TRUE(madrigo->isComponent());
    int fields = 0;
    // Counts only fields that Madrigo declares itself; inherited ones have another owner.
    madrigo->ForEachSerializedField([&](const Engine::MemberInfo& m) { fields += m.owner == madrigo; });
    EXPECT_EQ(fields, 1);
    const Engine::MemberInfo* debug = madrigo->FindSerializedField("debugEnabled");
    ASSERT_TRUE(debug);

    SdkTestWorld w;
    Engine::SceneObject* o = w.Create("Madrigo");
    // Inactive until the field is set, so that waking up already sees debugEnabled as false and
    // the info line stays out of the log.
    o->SetActive(false);
    Madrigo* m = o->AddComponent<Madrigo>();
    EXPECT_TRUE(debug->Set(m, false));
    o->SetActive(true);
    EXPECT_FALSE(w.HasLine("[info] [Madrigo] Initializing Madrigo"));
    // Starts at a value the enum check below rejects, so an untouched result cannot pass.
    int64_t fail = -1;
    ASSERT_TRUE(r.FindByName("ProgressionStatus")->EnumValue("Fail", fail));
    EXPECT_EQ(fail, 3);
}

TEST(SdkModule, RegistersTheShippedBackEndsInTheirFixedOrder) {
    BackendRegistry::Clear();
    SdkModule::RegisterBackends();
    ASSERT_EQ(BackendRegistry::mediators().size(), 1u);
    EXPECT_EQ(BackendRegistry::mediators()[0].name, "TarvoGames.DevelopmentMediator");
    ASSERT_EQ(BackendRegistry::attributions().size(), 1u);
    EXPECT_EQ(BackendRegistry::attributions()[0].name, "TarvoGames.LocalAttribution");
    ASSERT_EQ(BackendRegistry::analytics().size(), 1u);
    EXPECT_EQ(BackendRegistry::analytics()[0].name, "TarvoGames.LocalAnalytics");
    BackendRegistry::Clear();
}
