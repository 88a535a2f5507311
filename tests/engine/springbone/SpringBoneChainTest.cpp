// The spring-bone chain: the whip's body. The game relies on its colliders being asked about every
// particle, on disabled colliders being skipped, and on re-applying parameters.
#include "engine/springbone/SpringBoneChain.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/springbone/SpringBoneCollision.h"
#include "engine/springbone/SpringBoneModule.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Counts how often the chain asks it and how often it had to move a particle, so the tests can
// tell a skipped collider from one that was asked but not touched.
class SphereCollider : public SpringBoneCollider {
public:
    float radius = 0.3f;
    int calls = 0;
    int pushes = 0;
    void Collide(Vector3& p, float particleRadius) override {
        ++calls;
        // p is the chain's particle position by reference; OutsideSphere moves it out of the
        // sphere and returns whether it had to.
        if (SpringBoneCollision::OutsideSphere(p, particleRadius, transform().position(), radius)) ++pushes;
    }
};

// A root with a straight line of bones along +z, 0.5 apart, the first one at the root.
struct Whip {
    // The pointers belong to the TestWorld's objects and are good as long as that world is.
    SceneObject* root;
    SpringBoneChain* chain;
    std::vector<Transform*> bones;
};

Whip MakeWhip(TestWorld& w, int boneCount, float damping = 0.2f, float elasticity = 0.05f) {
    Whip whip;
    whip.root = w.Create("whip");
    Transform* parent = &whip.root->transform();
    for (int i = 0; i < boneCount; ++i) {
        Transform& b = w.Create("bone" + std::to_string(i), parent)->transform();
        // Each bone is a child of the one before, so the offsets add up: bone 3 rests at z = 1.5
        // and bone 4 at z = 2.
        b.SetLocalPosition({0, 0, i == 0 ? 0.0f : 0.5f});
        whip.bones.push_back(&b);
        parent = &b;
    }
    // The chain is added once the bones hang below the root, and its settings are written before
    // the first Step. Later changes to them need UpdateParameters.
    whip.chain = whip.root->AddComponent<SpringBoneChain>();
    whip.chain->damping = damping;
    whip.chain->elasticity = elasticity;
    whip.chain->stiffness = 0;
    whip.chain->radius = 0.1f;
    return whip;
}

float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

TEST(SpringBoneChainTest, OneParticlePerBoneAndATipForTheEndOffset) {
    TestWorld w;
    Whip whip = MakeWhip(w, 4);
    whip.chain->endOffset = {0, 0, 0.5f};
    w.Step();
    // Four bones and the tip that endOffset adds behind the last one.
    ASSERT_EQ(whip.chain->particleCount(), 5);
    EXPECT_TRUE(whip.chain->particle(0).pinned());
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(whip.chain->particle(i).transform.get(), whip.bones[static_cast<size_t>(i)]);
        EXPECT_EQ(whip.chain->particle(i).parent, i - 1);
    }
    EXPECT_TRUE(whip.chain->particle(4).tip);
    // Depth runs from 0 at the start to 1 at the end of the chain: particle 2 is 1.0 along a chain
    // of 2.0, hence 0.5.
    EXPECT_FLOAT_EQ(whip.chain->particle(4).depth, 1.0f);
    EXPECT_NEAR(whip.chain->particle(2).depth, 0.5f, 1e-5f);
}

TEST(SpringBoneChainTest, AChainAtRestStaysAtRest) {
    TestWorld w;
    Whip whip = MakeWhip(w, 5);
    w.Step(120);
    for (Transform* b : whip.bones) EXPECT_LT(Quaternion::Angle(b->localRotation(), Quaternion::identity()), 1e-3f);
    EXPECT_NEAR(whip.bones.back()->position().z, 2.0f, 1e-5f);
}

TEST(SpringBoneChainTest, BonesLagBehindATurnOfTheRootAndSettleAtRest) {
    TestWorld w;
    Whip whip = MakeWhip(w, 5);
    // The chain needs one frame in the straight pose first, so that the turn comes as a movement
    // it can lag behind.
    w.Step();
    whip.root->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    w.Step();
    // The tip rests at (0, 0, 2); a quarter turn about y takes that to (2, 0, 0).
    Vector3 restTip{2, 0, 0};
    // The tip trails: it is still well away from where the turned chain would hold it.
    EXPECT_GT(Distance(whip.bones.back()->position(), restTip), 0.5f);
    // Bones keep their lengths while they bend.
    for (size_t i = 1; i < whip.bones.size(); ++i)
        EXPECT_NEAR(Distance(whip.bones[i]->position(), whip.bones[i - 1]->position()), 0.5f, 1e-3f);
    // The pull back to rest is weak (elasticity 0.05), so the chain gets many frames to settle
    // before its place is checked.
    w.Step(600);
    EXPECT_LT(Distance(whip.bones.back()->position(), restTip), 0.01f);
}

TEST(SpringBoneChainTest, GravityBendsTheChainDown) {
    TestWorld w;
    // Elasticity is lower than MakeWhip's default, so the pull back to rest does not hide the sag.
    Whip whip = MakeWhip(w, 5, 0.2f, 0.01f);
    whip.chain->gravity = {0, -9.8f, 0};
    w.Step(300);
    EXPECT_LT(whip.bones.back()->position().y, -0.2f);
}

// The change is a plain function pointer, which works because the lambdas in the table capture
// nothing.
struct ColliderCase {
    const char* name;
    void (*change)(SphereCollider&);
    bool pushes;
};

const ColliderCase ColliderCases[] = {
    {"enabled", [](SphereCollider&) {}, true},
    {"disabled", [](SphereCollider& c) { c.SetEnabled(false); }, false},
    {"on an inactive object", [](SphereCollider& c) { c.sceneObject().SetActive(false); }, false},
};

TEST(SpringBoneChainTest, AColliderPushesEveryParticleButNotWhenDisabled) {
    for (const ColliderCase& k : ColliderCases) {
        TestWorld w;
        Whip whip = MakeWhip(w, 5);
        // A sphere right on the fourth bone's rest place.
        SphereCollider* c = w.Create("enemy")->AddComponent<SphereCollider>();
        // The sphere sits 0.05 above the bone's place and not exactly on it, so there is a
        // definite direction in which to push the particle out.
        c->transform().SetPosition({0, 0.05f, 1.5f});
        whip.chain->colliders = {Ref<SpringBoneCollider>(c)};
        k.change(*c);
        w.Step(10);
        Vector3 bone3 = whip.bones[3]->position();
        if (k.pushes) {
            // Four simulated particles, asked once a frame each.
            EXPECT_EQ(c->calls, 40) << k.name;
            // At least one push is required, as 40 calls alone would not show that the sphere was
            // in the way.
            EXPECT_GT(c->pushes, 0) << k.name;
            // The particle must end up outside both radii together, 0.3 + 0.1, less a small
            // tolerance for rounding.
            EXPECT_GE(Distance(bone3, c->transform().position()), c->radius + 0.1f - 1e-3f) << k.name;
        } else {
            EXPECT_EQ(c->calls, 0) << k.name;
            // A collider that is not asked must leave the bone at its rest place.
            EXPECT_LT(Distance(bone3, {0, 0, 1.5f}), 1e-4f) << k.name;
        }
    }
}

TEST(SpringBoneChainTest, ADestroyedColliderIsSkipped) {
    TestWorld w;
    Whip whip = MakeWhip(w, 3);
    SphereCollider* gone = w.Create("gone")->AddComponent<SphereCollider>();
    SphereCollider* kept = w.Create("kept")->AddComponent<SphereCollider>();
    kept->transform().SetPosition({5, 5, 5});
    whip.chain->colliders = {Ref<SpringBoneCollider>(gone), Ref<SpringBoneCollider>(kept)};
    SceneObject::Destroy(&gone->sceneObject());
    // Destruction takes effect at the end of a frame, so this one is left out of the count by
    // resetting calls afterwards.
    w.Step();
    kept->calls = 0;
    w.Step(3);
    // Three bones make two particles that are not pinned, each asked once in three frames. The
    // sphere is far out of reach and is asked all the same.
    EXPECT_EQ(kept->calls, 2 * 3);
    EXPECT_TRUE(w.lines().empty());
}

TEST(SpringBoneChainTest, UpdateParametersReappliesTheSettingsAlongTheirDistribution) {
    TestWorld w;
    Whip whip = MakeWhip(w, 5);
    // The curve falls from 1 to 0 along the chain, so a particle's damping is the setting times 1
    // - depth.
    whip.chain->dampingDistribution.keys = {{0, 1}, {1, 0}};
    w.Step();
    whip.chain->damping = 0.6f;
    whip.chain->elasticity = 0.3f;
    whip.chain->radius = 0.2f;
    // Particle 2 has depth 0.5 and still holds the value from the first frame, 0.2 * 0.5 = 0.1.
    EXPECT_NEAR(whip.chain->particle(2).damping, 0.2f * 0.5f, 1e-5f);  // not yet
    whip.chain->UpdateParameters();
    for (int i = 0; i < whip.chain->particleCount(); ++i) {
        const SpringBoneChain::Particle& p = whip.chain->particle(i);
        EXPECT_NEAR(p.damping, 0.6f * (1 - p.depth), 1e-5f);
        // Elasticity and radius have no distribution set here, so each particle gets the plain
        // value.
        EXPECT_EQ(p.elasticity, 0.3f);
        EXPECT_EQ(p.radius, 0.2f);
    }
}

TEST(SpringBoneChainTest, ADisabledChainLeavesItsBonesAloneAndStartsAfreshWhenEnabled) {
    TestWorld w;
    Whip whip = MakeWhip(w, 4);
    w.Step();
    whip.chain->SetEnabled(false);
    // Disabling takes the chain off the module's list at once, without waiting for a frame.
    EXPECT_EQ(SpringBoneModule::chainCount(), 0);
    // Something else (a lever) moves the bones meanwhile.
    whip.bones[3]->SetPosition({3, 3, 3});
    w.Step(5);
    // The inner parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(whip.bones[3]->position(), (Vector3{3, 3, 3}));
    // The bone goes back to its place before the chain is enabled, because the chain takes the
    // pose it finds then as its start.
    whip.bones[3]->SetLocalPosition({0, 0, 0.5f});
    whip.chain->SetEnabled(true);
    w.Step();
    // Neither the old simulation nor the visit to (3, 3, 3) may show in the first frame after
    // enabling.
    EXPECT_NEAR(Distance(whip.bones[3]->position(), {0, 0, 1.5f}), 0.0f, 1e-4f);
}

TEST(SpringBoneChainTest, APoseSetByOtherCodeBecomesTheRestPose) {
    TestWorld w;
    Whip whip = MakeWhip(w, 4);
    // The chain has to be running already, so that the bend is a change it finds between two
    // frames and not its starting pose.
    w.Step(5);
    // Bend the first bone by 90 degrees as an animation would.
    whip.bones[0]->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    w.Step(600);
    // Bone 3 at (0, 0, 1.5) turned by 90 degrees about y is (1.5, 0, 0). If the old rest pose
    // still held, the chain would have returned to +z.
    EXPECT_LT(Distance(whip.bones[3]->position(), {1.5f, 0, 0}), 0.01f);
}

}  // namespace
