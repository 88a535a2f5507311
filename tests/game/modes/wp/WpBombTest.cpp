/*
 * Checks the bomb of the puzzle mode from placement to explosion: falling onto an enemy, waiting
 * kinematic for a release, being grabbed and let go, being slapped, and being refused by
 * validation. Each scene has three enemies below the level and a bomb whose enemy list decides who
 * dies. Input goes through the shared data assets, with the pressed flag set before a collision is
 * reported, because the flag decides between a grab and a slap. The explosion removes the bomb
 * object, so a failed lookup serves as the sign that it went off.
 */
#include "game/modes/wp/WpBomb.h"

#include <gtest/gtest.h>

#include "engine/assets/DataLoader.h"
#include "engine/core/SceneManager.h"
#include "game/data/BoolScriptableData.h"
#include "game/data/ScriptableEvent.h"
#include "game/whip/BoneCollider.h"
#include "tests/game/modes/wp/WpTestRig.h"

namespace WpTests {
namespace {

using Engine::Vector3;
using TarvoGames::Internal::DataBank::BoolScriptableData;
using TarvoGames::Internal::DataBank::ScriptableEvent;

class WpBombTest : public WpWorldTest {
protected:
    // Three enemies along x; a bomb listing the given enemies at a place, kinematic or not.
    void LoadBomb(Vector3 at, bool kinematic, const std::string& list = R"([{"ref": "a", "component": "WpEnemy"},
        {"ref": "b", "component": "WpEnemy"}, {"ref": "c", "component": "WpEnemy"}])") {
        // The list is pasted in as raw JSON and may refer to the enemies only by the ids given
        // here. They stand at different depths, z 4, 6 and 5, so a test can tell which one the
        // bomb used.
        Load(Enemy("a", -2, 4) + ",\n" + Enemy("b", 0, 6) + ",\n" + Enemy("c", 2, 5) + R"(,
  {"id": "bomb", "template": "templates/WpBomb.json", "position": [)" +
             std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + R"(],
   "overrides": {"": {"WpBomb": {"enemies": )" + list + R"(}, "RigidBody": {"isKinematic": )" +
             (kinematic ? "true" : "false") + "}}}}");
    }
    // Looks the bomb up afresh on every call and gives null once it has exploded. Don't keep the
    // pointer across steps in which it may go off.
    WpBomb* Bomb() const { return Get<WpBomb>("Bomb"); }
    WpEnemy* E(const char* id) const { return Get<WpEnemy>(std::string("Enemy") + id); }
    // Fires the release event alone. The pressed flag is separate, so a test that ends a hold
    // clears the flag first.
    static void Release() {
        auto* released = dynamic_cast<ScriptableEvent<>*>(Engine::DataLoader::LoadAsset("data/OnInputReleased.asset.json"));
        ASSERT_NE(released, nullptr);
        released->Invoke();
    }
    static void SetPressed(bool on) {
        auto* pressed = dynamic_cast<BoolScriptableData*>(Engine::DataLoader::LoadAsset("data/InputPressed.asset.json"));
        ASSERT_NE(pressed, nullptr);
        pressed->SetValue(on);
    }
    int Explosions() const {
        int n = 0;
        // Shown ones: the level's load parks copies of its effects, inactive, for later use.
        Engine::SceneManager::GetActiveScene().Walk(
            [&](Engine::SceneObject& o) { n += o.name == "Explosion(Clone)" && o.activeInHierarchy(); });
        // An inactive copy adds 0 and a visible one adds 1.
        return n;
    }
};

TEST_F(WpBombTest, TouchingOneEnemyKillsEveryListedEnemyAndCountsThemAFifthOfASecondLater) {
    // Above b, left to fall.
    LoadBomb({0, 2.5f, 6}, false);
    // Get returns null when no object has the name, so this waits for the bomb to be gone.
    ASSERT_TRUE(StepUntil([&] { return Bomb() == nullptr; }, 2)) << "the bomb never exploded";
    EXPECT_EQ(Explosions(), 1);
    for (const char* id : {"a", "b", "c"}) EXPECT_TRUE(Ragdolled(*E(id))) << id;
    // The ragdolls are immediate but the count is late: still 0 wins at 0.15 s, then all three
    // deaths and the win at 0.25 s, which brackets the delay of 0.2 s.
    EXPECT_EQ(Level()->enemiesDead(), 0);
    world.StepSeconds(0.15);
    EXPECT_EQ(Wins(), 0);
    world.StepSeconds(0.1);
    EXPECT_EQ(Level()->enemiesDead(), 3);
    EXPECT_EQ(Wins(), 1);
}

TEST_F(WpBombTest, ABombPlacedKinematicDropsAtTheFirstReleaseEvenNeverGrabbed) {
    LoadBomb({0, 2.5f, 6}, true);
    world.StepSeconds(0.5);
    // Half a second without any fall shows that only the release lets it drop.
    EXPECT_TRUE(Bomb()->rigidbody()->isKinematic);
    EXPECT_FLOAT_EQ(Bomb()->transform().position().y, 2.5f);
    Release();
    EXPECT_FALSE(Bomb()->rigidbody()->isKinematic);
    EXPECT_TRUE(StepUntil([&] { return Bomb() == nullptr; }, 2));
}

TEST_F(WpBombTest, AHeldBombIsLetGoAtTheDepthOfTheSecondListedEnemy) {
    // The list order matters here: c (z 5) comes first and b (z 6) second, so a release at z 6
    // proves that the second entry is used.
    LoadBomb({-4, 1, 1}, false, R"([{"ref": "c", "component": "WpEnemy"}, {"ref": "b", "component": "WpEnemy"}])");
    SetPressed(true);
    Get<BoneCollider>("Bomb")->OnCollision({-4, 1, 0.6f});
    ASSERT_TRUE(Bomb()->held());
    EXPECT_TRUE(Bomb()->rigidbody()->isKinematic);
    SetPressed(false);
    Release();
    EXPECT_FALSE(Bomb()->held());
    EXPECT_TRUE(Bomb()->active());
    EXPECT_FALSE(Bomb()->rigidbody()->isKinematic);
    // Only the depth changes, from 1 to 6, while x and y are kept. No step runs after the release,
    // so gravity has not moved the bomb yet.
    EXPECT_EQ(Bomb()->transform().position(), (Vector3{-4, 1, 6}));
    SetPressed(false);
}

TEST_F(WpBombTest, ASlapOnlyRearmsTheBomb) {
    // Placed low enough to lie almost on the ground, so the small distance allowed below is
    // settling and a real push would exceed it.
    LoadBomb({-4, 0.32f, 1}, false);
    world.ClearLines();
    const Vector3 at = Bomb()->transform().position();
    // With the flag down the same kind of contact counts as a slap and not as a grab.
    SetPressed(false);
    Get<BoneCollider>("Bomb")->OnCollision({-4, 0.3f, 0.6f});
    EXPECT_TRUE(Bomb()->active());
    world.StepSeconds(0.5);
    ASSERT_NE(Bomb(), nullptr);
    EXPECT_LT(Vector3::Distance(Bomb()->transform().position(), at), 0.05f);
    int hits = 0;
    Engine::SceneManager::GetActiveScene().Walk(
        [&](Engine::SceneObject& o) { hits += o.name == "HitFX(Clone)" && o.activeInHierarchy(); });
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(Explosions(), 0);
}

TEST_F(WpBombTest, ValidationRefusesABombListingFewerThanTwoEnemiesAndNamesItsPlace) {
    // The scene is only validated, never loaded, so the faulty list shows up as an error entry
    // with object, component and field.
    world.AddFile("scenes/OneEnemyBomb.scene.json", R"({"objects": [
  {"id": "level", "name": "Level", "components": [{"type": "WpLevel"}]},
  {"id": "a", "name": "EnemyA", "template": "templates/WpEnemy.json", "parent": "level"},
  {"id": "bomb", "name": "Bomb", "template": "templates/WpBomb.json",
   "overrides": {"": {"WpBomb": {"enemies": [{"ref": "a", "component": "WpEnemy"}]}}}}]})");
    std::vector<Engine::LoadError> errors;
    EXPECT_FALSE(Engine::DataLoader::ValidateFile("scenes/OneEnemyBomb.scene.json", errors));
    ASSERT_EQ(errors.size(), 1u) << Engine::JoinErrors(errors);
    EXPECT_EQ(errors[0].objectPath, "Bomb");
    EXPECT_EQ(errors[0].component, "WpBomb");
    EXPECT_EQ(errors[0].field, "enemies");
    EXPECT_NE(errors[0].message.find("at least 2"), std::string::npos) << errors[0].message;
    // The template alone is a part and passes.
    errors.clear();
    EXPECT_TRUE(Engine::DataLoader::ValidateFile("templates/WpBomb.json", errors)) << Engine::JoinErrors(errors);
}

}  // namespace
}  // namespace WpTests
