/*
 * Checks how a wall takes slaps: its health, crack material, hit effects, the break and the pieces
 * it throws. The fixture adds the materials and the break effect, puts the wall into the runner
 * scene and strikes it through Slap, which hands a contact point to the wall's BoneCollider
 * without swinging the whip. A contact counts when the whip's strike window is open and the input
 * flag is off, and the tests set these by hand. The last fixture swaps in a pooled hit effect by
 * editing the scene text before it is built.
 */
#include "game/modes/wr/WrWall.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/TemplatePool.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/modes/wr/WrModule.h"
#include "game/whip/BoneCollider.h"
#include "tests/game/modes/wr/WrTestRig.h"

using namespace Engine;

namespace WrTests {
namespace {

// A wall of health 3 across the track at z 20, with four crack materials and three pieces.
const char* kWall = R"(
  {"id": "wall", "name": "wall", "layer": 8, "position": [0, 0, 20], "components": [
     {"type": "BoxCollider", "fields": {"size": [4, 3, 0.5], "center": [0, 1.5, 0]}},
     {"type": "BoneCollider", "fields": {"m_Center": [0, 1.5, 0], "m_Radius": 1}},
     {"type": "WrWall", "fields": {
       "whipControllerRef": {"asset": "data/WhipRef.asset.json"}, "hitFX": {"template": "tests/WrFx.json"},
       "inputPressed": {"asset": "data/InputPressed.asset.json"}, "onWhipSlap": {"asset": "data/OnWhipSlap.asset.json"},
       "maxHealth": 3, "wallNonPhysic": {"ref": "intact"}, "wallPhysic": {"ref": "pieces"}, "crack": {"ref": "crack"},
       "destroyFx": {"template": "tests/WrBreak.json"},
       "materials": [{"asset": "tests/Crack0.asset.json"}, {"asset": "tests/Crack1.asset.json"},
                     {"asset": "tests/Crack2.asset.json"}, {"asset": "tests/Crack3.asset.json"}],
       "cracksMeshRenderer": {"ref": "crack", "component": "MeshRenderer"}}}]},
  {"id": "intact", "name": "intact", "parent": "wall", "components": [{"type": "MeshRenderer"}]},
  {"id": "crack", "name": "crack", "parent": "wall", "components": [{"type": "MeshRenderer", "fields": {"material": {"asset": "tests/Crack0.asset.json"}}}]},
  {"id": "pieces", "name": "pieces", "parent": "wall", "active": false},
  {"id": "p0", "name": "p0", "parent": "pieces", "position": [-1, 1, 0], "components": [{"type": "RigidBody", "fields": {"useGravity": false, "isKinematic": false}}, {"type": "BoxCollider"}]},
  {"id": "p1", "name": "p1", "parent": "pieces", "position": [1, 1, 0], "components": [{"type": "RigidBody", "fields": {"useGravity": false}}, {"type": "BoxCollider"}]},
  {"id": "p2", "name": "p2", "parent": "pieces", "position": [0, 2.5, 0], "components": [{"type": "RigidBody", "fields": {"useGravity": false}}, {"type": "BoxCollider"}]})";

class WrWallTest : public WrWorldTest {
protected:
    void SetUp() override { Build(kWall); }
    // The files are added before Load, since the wall's fields name them. Kept apart from SetUp so
    // that a derived fixture can pass altered wall text.
    void Build(const std::string& wallObjects) {
        // Alpha rises by a quarter per crack: 0, 0.25, 0.5, 0.75.
        for (int i = 0; i < 4; ++i)
            world.AddFile("tests/Crack" + std::to_string(i) + ".asset.json",
                          R"({"type": "Material", "fields": {"shader": "UnlitTransparent", "color": [0, 0, 0, )" +
                              std::to_string(i * 0.25) + "]}}");
        world.AddFile("tests/WrBreak.json", R"({"objects": [{"id": "fx", "name": "WrBreak"}]})");
        Load({.extraObjects = wallObjects});
        wall = Get<WrWall>("wall");
        ASSERT_NE(wall, nullptr);
    }
    // The wall's box is 0.5 deep around z 20, so its near face is at 19.75 and the point lies just
    // in front of it.
    void Slap() { Get<BoneCollider>("wall")->OnCollision({0, 1.5f, 19.7f}); }
    // Hides the base fixture's Shown(int): here it is the crack's current material.
    Material* Shown() const { return Get<MeshRenderer>("crack")->sharedMaterial(); }

    WrWall* wall = nullptr;
};

TEST_F(WrWallTest, EachSlapInTheStrikeWindowShowsTheNextCrackAndTheThirdBreaksTheWall) {
    whip->SetCanWhip(true);
    EXPECT_EQ(Shown(), wall->materials[0]);
    // The material's index is the health lost: the first slap leaves 2 of 3 and shows
    // materials[1], the third leaves 0 and shows materials[3].
    for (int slap = 1; slap <= 3; ++slap) {
        Slap();
        EXPECT_EQ(wall->currentHealth(), 3 - slap);
        EXPECT_EQ(Shown(), wall->materials[static_cast<size_t>(slap)]) << "slap " << slap;
        EXPECT_EQ(Count("WrFx(Clone)"), slap) << "one hit effect per slap";
        EXPECT_EQ(wall->broken(), slap == 3);
        world.Step();
    }
    EXPECT_FALSE(Obj("intact")->activeSelf());
    EXPECT_TRUE(Obj("pieces")->activeSelf());
    EXPECT_FALSE(Obj("crack")->activeSelf());
    EXPECT_FALSE(Get<BoxCollider>("wall")->enabled());
    EXPECT_FALSE(Get<BoneCollider>("wall")->enabled());
    std::vector<SceneObject*> fx = All("WrBreak(Clone)");
    ASSERT_EQ(fx.size(), 1u);
    // The wall's position (0, 0, 20) plus its colliders' center (0, 1.5, 0).
    EXPECT_LT((fx[0]->transform().position() - Vector3{0, 1.5f, 20}).magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::Angle(fx[0]->transform().rotation(), Quaternion::Euler({180, 0, 0})), 0.01f);

    // A broken wall takes no more: another contact neither hurts nor spawns.
    Slap();
    EXPECT_EQ(wall->currentHealth(), 0);
    EXPECT_EQ(Count("WrFx(Clone)"), 3);
    EXPECT_EQ(Count("WrBreak(Clone)"), 1);
    EXPECT_TRUE(Errors().empty()) << world.AllLines();
}

TEST_F(WrWallTest, ThePiecesAreBlownTenUnitsPerSecondForwardAndAwayFromTheWall) {
    whip->SetCanWhip(true);
    for (int i = 0; i < 3; ++i) Slap();
    // Two steps, to be past the next fixed step before the velocities are read.
    world.Step(2);
    ASSERT_EQ(wall->rigidbodies().size(), 3u);
    for (const auto& ref : wall->rigidbodies()) {
        RigidBody* body = ref.get();
        ASSERT_NE(body, nullptr);
        Vector3 v = body->velocity();
        EXPECT_NEAR(v.magnitude(), 10.0f, 0.05f);
        EXPECT_GT(v.z, 0);
    }
    // The piece to the left flies left, the one to the right right, the top one up.
    EXPECT_LT(Get<RigidBody>("p0")->velocity().x, -1);
    EXPECT_GT(Get<RigidBody>("p1")->velocity().x, 1);
    // p2 sits at height 2.5, one above the wall's center at 1.5, hence the upward share of its
    // speed.
    EXPECT_GT(Get<RigidBody>("p2")->velocity().y, 1);
}

TEST_F(WrWallTest, ASlapOutsideTheStrikeWindowDoesNothing) {
    whip->SetCanWhip(false);
    // Five contacts are more than the health of 3, so a wall that counted them would be broken by
    // the end.
    for (int i = 0; i < 5; ++i) {
        Slap();
        world.Step();
    }
    EXPECT_EQ(wall->currentHealth(), 3);
    EXPECT_EQ(Shown(), wall->materials[0]);
    EXPECT_EQ(Count("WrFx(Clone)"), 0) << "no hit effect either";
    EXPECT_TRUE(wall->active()) << "the wall is not spent by a contact";
    // The window opens: the next contact lands.
    whip->SetCanWhip(true);
    Slap();
    EXPECT_EQ(wall->currentHealth(), 2);
}

TEST_F(WrWallTest, AContactWithTheFingerDownIsNoSlap) {
    whip->SetCanWhip(true);
    // The whip and the wall name the same InputPressed asset, so a value set through the whip is
    // seen by the wall.
    whip->inputPressed->SetValue(true);
    Slap();
    EXPECT_EQ(wall->currentHealth(), 3);
    whip->inputPressed->SetValue(false);
    Slap();
    EXPECT_EQ(wall->currentHealth(), 2);
}

TEST_F(WrWallTest, DamageBeyondTheLastMaterialKeepsTheLastOne) {
    // Two materials for three points of health: the second slap would ask for index 2, past the
    // end, and stays at 1.
    wall->materials.resize(2);
    whip->SetCanWhip(true);
    Slap();
    EXPECT_EQ(Shown(), wall->materials[1]);
    Slap();
    EXPECT_EQ(Shown(), wall->materials[1]);
}

// The game's own hit effect, which the level's load pools.
class WrWallHitEffectTest : public WrWallTest {
protected:
    void SetUp() override {
        WrModule::Install();
        std::string objects = kWall;
        const std::string from = R"("hitFX": {"template": "tests/WrFx.json"})", to = R"("hitFX": {"template": "templates/HitFX.json"})";
        // Both searched texts must stand in kWall letter for letter: a failed find returns npos,
        // on which replace throws. The 14 below is the length of the maxHealth text.
        objects.replace(objects.find(from), from.size(), to);
        // Health 4 lets three slaps land with 1 left, so the wall stays whole through the test.
        objects.replace(objects.find(R"("maxHealth": 3)"), 14, R"("maxHealth": 4)");
        Build(objects);
    }
};

TEST_F(WrWallHitEffectTest, EverySlapBeforeTheBreakShowsAHitEffectTakenFromThePoolMadeAtTheLevelsLoad) {
    const TemplateRef hit{"templates/HitFX.json"};
    ASSERT_TRUE(TemplatePool::HasPool(hit));
    // Taken before the first slap as the baseline: from 5, the slaps would leave 4, 3 and 2, since
    // an effect still playing has not gone back.
    const int parked = TemplatePool::ParkedCount(hit);
    EXPECT_GE(parked, 5) << "one a slap, and a spare";
    whip->SetCanWhip(true);
    for (int slap = 1; slap <= 3; ++slap) {
        Slap();
        world.Step();
        EXPECT_EQ(Count("HitFX(Clone)"), slap) << "each slap's effect still plays";
        EXPECT_EQ(TemplatePool::ParkedCount(hit), parked - slap) << "slap " << slap << ": none made in play";
    }
    EXPECT_EQ(wall->currentHealth(), 1);
}

}  // namespace
}  // namespace WrTests
