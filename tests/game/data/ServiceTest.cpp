/*
 * Follows a service asset from being enabled, through the first scene load, to regular updates.
 * Enabling puts it in the provider slot for its type but does not start it. The first load calls
 * OnStart and leaves one relay object in the persistent scene, so a later scene change neither
 * removes the relay nor starts the service again.
 */
#include "game/data/Service.h"

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "tests/game/data/DataBankTestSupport.h"

namespace TarvoGames::Internal::DataBank {
namespace {

struct CountingService : Service<CountingService> {
    int starts = 0, updates = 0, fixedUpdates = 0;
    void OnStart() override { ++starts; }
    void OnUpdate() override { ++updates; }
    void OnFixedUpdate() override { ++fixedUpdates; }
};

struct ServiceTest : DataBankSceneTest {
    void SetUp() override {
        DataBankSceneTest::SetUp();
        // The relay object carries this registered name, and RelayObjects searches for the same
        // text, so the two must stay equal.
        Engine::TypeRegistry::Instance().Add<CountingService, ServiceBase>("DataBankTests::CountingService");
    }
    int RelayObjects() const {
        int n = 0;
        Engine::SceneManager::persistentScene().Walk([&](Engine::SceneObject& o) {
            // An object counts as 1 when it has both the name and the relay component, otherwise
            // as 0.
            n += o.name == "DataBankTests::CountingService" && o.GetComponent<ServiceRelay>() != nullptr;
        });
        return n;
    }
};

TEST_F(ServiceTest, AnEnabledServiceTakesItsSlotAndStartsOnTheFirstSceneLoadOnly) {
    auto* service = MakeAsset<CountingService>("Counting");
    EXPECT_EQ(ServiceProvider<CountingService>::Value(), service);
    CountingService* found = nullptr;
    EXPECT_TRUE(ServiceProvider<CountingService>::TryGetValue(found));
    EXPECT_EQ(found, service);
    EXPECT_FALSE(service->anySceneLoaded);
    EXPECT_EQ(service->starts, 0) << "nothing happens before a scene loads";

    LoadOrFail(R"({"objects": [{"id": "a", "name": "A"}]})");
    EXPECT_TRUE(service->anySceneLoaded);
    EXPECT_EQ(service->starts, 1);
    EXPECT_EQ(RelayObjects(), 1);
    // The update count is exact, six in 0.1 seconds or one per sixtieth, while the fixed updates
    // are checked against a lower bound.
    world.StepSeconds(0.1);
    EXPECT_EQ(service->updates, 6);
    EXPECT_GE(service->fixedUpdates, 4);

    LoadOrFail(R"({"objects": [{"id": "b", "name": "B"}]})");
    EXPECT_EQ(service->starts, 1) << "later loads are ignored";
    EXPECT_EQ(RelayObjects(), 1) << "the relay survives the scene change and is not made twice";

    // Another service of the type takes the slot once enabled.
    auto* next = MakeAsset<CountingService>("CountingAgain");
    EXPECT_EQ(ServiceProvider<CountingService>::Value(), next);
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
