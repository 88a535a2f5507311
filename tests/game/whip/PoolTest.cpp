/*
 * Checks a generic pool on plain items, then the scene-level pools that serve templates. In the
 * first part a factory makes components that write their callbacks to one shared log, so the order
 * of spawns and releases can be compared letter by letter. In the second part effects and objects
 * are spawned from templates, go back to a pool object in the scene and are reused, and the tests
 * follow them through their names, parents and active flags.
 */
#include "game/whip/Pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/whip/ParticleSpawner.h"
#include "game/whip/PoolManager.h"
#include "game/whip/PoolableObject.h"
#include "game/whip/PoolableParticle.h"
#include "game/whip/TarvoPool.h"
#include "tests/game/whip/WhipTestSupport.h"

namespace WhipTests {
namespace {

using TarvoGames::Pool;
using TarvoGames::PoolableComponent;

// Items that log what they hear.
struct Item : public PoolableComponent {
    // Set by the factory after AddComponent, so a spawn or release callback that came before the
    // factory returned would write through null.
    std::vector<char>* log = nullptr;
    void OnSpawned() override { log->push_back('s'); }
    void OnReleased() override { log->push_back('r'); }
};

class PoolTest : public WhipWorldTest {
protected:
    // The returned function captures the fixture and its items point at the fixture's log, so a
    // pool must not be used after the test object is gone. The indices list records the number the
    // pool passes for each item it asks for.
    Pool<Item>::Factory Factory() {
        return [this](int index) {
            indices.push_back(index);
            Item* item = world.Create("item")->AddComponent<Item>();
            item->log = &log;
            return item;
        };
    }
    std::vector<char> log;
    std::vector<int> indices;
};

TEST_F(PoolTest, PreloadIsCutToTheCapacityAndTheCapacityLimitsSpawns) {
    // The preload comes before the capacity in the arguments: 5 wanted, 2 allowed, so 2 are made.
    Pool<Item> pool(Factory(), 5, 2);
    EXPECT_EQ(pool.Preload(), 2);
    EXPECT_EQ(pool.ReleasedCount(), 2);
    // Preloaded items enter the pool through a release, so they hear 'r' before they have ever
    // been spawned.
    EXPECT_EQ(log, (std::vector<char>{'r', 'r'}));
    EXPECT_EQ(indices, (std::vector<int>{0, 1}));
    Item* a = pool.Spawn();
    Item* b = pool.Spawn();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Both items are out and the capacity is 2, so the pool answers null instead of calling the
    // factory again.
    EXPECT_EQ(pool.Spawn(), nullptr);
    EXPECT_EQ(pool.SpawnedCount(), 2);
    pool.Release(a);
    EXPECT_EQ(pool.Spawn(), a);
    // Two preloads, two spawns, one release and one reuse. The refused spawn leaves no letter.
    EXPECT_EQ(log, (std::vector<char>{'r', 'r', 's', 's', 'r', 's'}));
}

TEST_F(PoolTest, WithoutCapacityItGrowsOnDemandAndReusesTheFirstReleased) {
    // A capacity of 0 means no limit, and a preload of 0 means that the first spawn already has to
    // call the factory.
    Pool<Item> pool(Factory(), 0, 0);
    std::vector<Item*> out;
    for (int i = 0; i < 4; ++i) out.push_back(pool.Spawn());
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3}));
    pool.Release(out[2]);
    pool.Release(out[0]);
    EXPECT_EQ(pool.TotalCount(), 4);
    // First released, first reused: out[2] went back before out[0], so it comes out before it.
    EXPECT_EQ(pool.Spawn(), out[2]);
    EXPECT_EQ(pool.Spawn(), out[0]);
    // Releasing what is not out changes nothing.
    pool.Release(out[0]);
    // The second release finds the item already back. If it were listed twice, two later spawns
    // could hand the same item to two callers.
    pool.Release(out[0]);
    EXPECT_EQ(pool.ReleasedCount(), 1);
    EXPECT_EQ(pool.SpawnedCount(), 3);
}

// A spawner under "Spawner" at (1, 2, 3) and a short, non-looping effect template.
class ParticlePoolTest : public WhipWorldTest {
protected:
    void SetUp() override {
        world.AddFile("templates/Sparks.json", R"({"objects": [{"id": "fx", "name": "Sparks", "components": [
            {"type": "ParticleSystem", "fields": {"duration": 0.2, "looping": false, "playOnAwake": false,
              "startLifetime": {"min": 0.1, "max": 0.1}, "rateOverTime": 0, "burstCount": 3}},
            {"type": "PoolableParticle", "fields": {"parentToPool": true}}]}]})");
    }
    void Load(const std::string& managers = "") {
        LoadOrFail(R"({"objects": [
          {"id": "s", "name": "Spawner", "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [
            {"type": "ParticleSpawner", "fields": {"particleTemplate": {"template": "templates/Sparks.json"}}}]})" +
                   managers + "]}");
    }
    ParticleSpawner* Spawner() const { return Get<ParticleSpawner>("Spawner"); }
    std::vector<Engine::SceneObject*> Instances() const {
        std::vector<Engine::SceneObject*> out;
        Engine::SceneManager::GetActiveScene().Walk([&](Engine::SceneObject& o) {
            // Instances carry the template's name, an underscore and an index. The underscore in
            // the prefix keeps the "Sparks Pool" object out of the list.
            if (o.name.rfind("Sparks_", 0) == 0) out.push_back(&o);
        });
        return out;
    }
};

TEST_F(ParticlePoolTest, ASpawnedEffectIsParentedToTheSpawnerAndGoesBackToItsPoolWhenItStops) {
    Load();
    Spawner()->Spawn(Engine::Vector3{4, 5, 6});
    std::vector<Engine::SceneObject*> made = Instances();
    ASSERT_EQ(made.size(), 1u);
    Engine::SceneObject* fx = made[0];
    EXPECT_EQ(fx->name, "Sparks_0");
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(fx->transform().parent(), &Obj("Spawner")->transform());
    // Position and rotation are taken in world space: the spawner's own place at (1, 2, 3) and its
    // 90 degree turn must not be added through the parenting.
    EXPECT_LT(Engine::Vector3::Distance(fx->transform().position(), Engine::Vector3{4, 5, 6}), 1e-4f);
    EXPECT_LT(AngleBetween(fx->transform().rotation(), Engine::Quaternion::identity()), 1e-3f);
    EXPECT_TRUE(fx->GetComponent<Engine::ParticleSystem>()->IsPlaying());
    // The scene was loaded without a manager, so this object came into being through the first
    // spawn.
    Engine::SceneObject* poolObject = Obj("Sparks Pool");
    ASSERT_NE(poolObject, nullptr);

    // The template emits for 0.2 s and its particles live 0.1 s, so half a second covers the whole
    // effect and its return.
    world.StepSeconds(0.5);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(fx->transform().parent(), &poolObject->transform());
    EXPECT_EQ(TarvoGames::TarvoPool::ManagerOf({"templates/Sparks.json"})->pool()->ReleasedCount(), 1);

    Spawner()->Spawn();
    // Still one instance, so the second spawn reused the first effect. Without a position argument
    // it appears at the spawner's own.
    ASSERT_EQ(Instances().size(), 1u);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_LT(Engine::Vector3::Distance(fx->transform().position(), Engine::Vector3{1, 2, 3}), 1e-4f);
    EXPECT_TRUE(fx->GetComponent<Engine::ParticleSystem>()->IsPlaying());
}

TEST_F(ParticlePoolTest, APoolAtCapacityLogsTheErrorAndSpawnsNothing) {
    Load(R"(,
      {"id": "pm", "name": "Sparks Pool", "components": [{"type": "PoolManager", "fields": {
        "Template": {"template": "templates/Sparks.json"}, "preload": 1, "capacity": 2}}]})");
    ASSERT_EQ(Instances().size(), 1u) << "preloaded";
    // The first spawn takes the preloaded instance and the second makes another, which fills the
    // capacity of 2. The third is the one that fails.
    Spawner()->Spawn();
    Spawner()->Spawn();
    EXPECT_TRUE(Errors().empty());
    Spawner()->Spawn();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "[error] Not enough capacity in pool to instantiate : Sparks");
    EXPECT_EQ(Instances().size(), 2u);
}

TEST_F(ParticlePoolTest, APoolableObjectLeavesItsPoolWhileSpawned) {
    world.AddFile("templates/Crate.json", R"({"objects": [{"id": "c", "name": "Crate", "components": [
        {"type": "PoolableObject", "fields": {"parentToPool": true}}]}]})");
    Load();
    Engine::SceneObject* crate = TarvoGames::TarvoPool::Spawn(Engine::TemplateRef{"templates/Crate.json"},
                                                              Engine::Vector3{1, 0, 0}, Engine::Quaternion::identity(),
                                                              nullptr);
    ASSERT_NE(crate, nullptr);
    // Spawned with a null parent, it sits at the scene root until the release puts it under its
    // pool.
    EXPECT_EQ(crate->transform().parent(), nullptr);
    TarvoGames::TarvoPool::Release(crate);
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_EQ(crate->transform().parent(), &Obj("Crate Pool")->transform());
    // An object no pool made is reported, not taken.
    TarvoGames::TarvoPool::Release(Obj("Spawner"));
    EXPECT_TRUE(Obj("Spawner")->activeSelf());
    EXPECT_EQ(world.CountLines("[warning] TarvoPool.Release: 'Spawner' was not spawned by a pool"), 1);
}

}  // namespace
}  // namespace WhipTests
