/*
 * Checks how the bone colliders push particles out and tell listeners about it. The first tests
 * call Collide and OnCollision directly on one collider; the chain tests let a spring bone chain
 * meet the collider while the world steps. Contacts records the positions it is told, so both the
 * number of events and their content can be compared. A plane collider takes the same handlers but
 * is expected to push in silence.
 */
#include "game/whip/BoneCollider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/springbone/SpringBoneChain.h"
#include "game/whip/BonePlaneCollider.h"
#include "tests/game/whip/WhipTestSupport.h"

namespace WhipTests {
namespace {

using Engine::Vector3;

struct Contacts {
    std::vector<Vector3> at;
    void Hear(const Vector3& p) { at.push_back(p); }
    // Built anew on each call; subscribing twice and unsubscribing work with such copies because
    // equal object and method make equal handlers.
    BoneColliderBase::CollisionHandler handler() { return BoneColliderBase::CollisionHandler::Of(this, &Contacts::Hear); }
};

class BoneColliderTest : public WhipWorldTest {
protected:
    void SetUp() override { object = world.Create("Collider"); }
    Engine::SceneObject* object = nullptr;
};

TEST_F(BoneColliderTest, PushOutAndEventByShapeAndBound) {
    struct Case {
        const char* what;
        float radius, height;
        BoneColliderBase::Direction direction;
        BoneColliderBase::Bound bound;
        Vector3 scale, particle;
        float particleRadius;
        bool moves;
        Vector3 after;
    };
    using D = BoneColliderBase::Direction;
    using B = BoneColliderBase::Bound;
    // Outside, a particle ends at the collider's radius plus its own: 0.5 + 0.1 = 0.6, or 1.1 with
    // the radius doubled by the scale. Inside, it is the difference: 1 - 0.1 = 0.9. A capsule of
    // height 3 has a straight part reaching 1.5 - 0.5 = 1 either way, so a particle at 0.9 along
    // the axis moves only sideways; height 0.8 is under twice the radius and leaves a plain
    // sphere.
    const Case cases[] = {
        {"sphere, outside, apart", 0.5f, 0, D::Y, B::Outside, {1, 1, 1}, {0, 0, 1}, 0.1f, false, {0, 0, 1}},
        {"sphere, outside, inside it", 0.5f, 0, D::Y, B::Outside, {1, 1, 1}, {0, 0, 0.3f}, 0.1f, true, {0, 0, 0.6f}},
        {"sphere scaled by world x", 0.5f, 0, D::Y, B::Outside, {2, 1, 1}, {0, 0, 0.3f}, 0.1f, true, {0, 0, 1.1f}},
        {"a short capsule is a sphere", 0.5f, 0.8f, D::Y, B::Outside, {1, 1, 1}, {0, 0.55f, 0}, 0.0f, false, {0, 0.55f, 0}},
        {"capsule along y", 0.5f, 3, D::Y, B::Outside, {1, 1, 1}, {0.2f, 0.9f, 0}, 0.1f, true, {0.6f, 0.9f, 0}},
        {"capsule along x", 0.5f, 3, D::X, B::Outside, {1, 1, 1}, {0.9f, 0.2f, 0}, 0.1f, true, {0.9f, 0.6f, 0}},
        {"capsule along z", 0.5f, 3, D::Z, B::Outside, {1, 1, 1}, {0, 0.2f, 0.9f}, 0.1f, true, {0, 0.6f, 0.9f}},
        {"sphere, inside bound, within", 1.0f, 0, D::Y, B::Inside, {1, 1, 1}, {0, 0.5f, 0}, 0.1f, false, {0, 0.5f, 0}},
        {"sphere, inside bound, left it", 1.0f, 0, D::Y, B::Inside, {1, 1, 1}, {0, 2, 0}, 0.1f, true, {0, 0.9f, 0}},
    };
    for (const Case& c : cases) {
        object->transform().SetLocalScale(c.scale);
        auto* collider = object->AddComponent<BoneCollider>();
        collider->SetRadius(c.radius);
        collider->SetHeight(c.height);
        collider->m_Direction = c.direction;
        collider->m_Bound = c.bound;
        Contacts heard;
        collider->SubscribeOnCollision(heard.handler());
        // Collide changes its argument in place, so each case works on a copy.
        Vector3 p = c.particle;
        collider->Collide(p, c.particleRadius);
        EXPECT_LT(Vector3::Distance(p, c.after), 1e-4f) << c.what;
        ASSERT_EQ(heard.at.size(), c.moves ? 1u : 0u) << c.what;
        if (c.moves) {
            EXPECT_EQ(heard.at[0], p) << c.what << ": the event carries the corrected position";
        }
        collider->UnsubscribeOnCollision(heard.handler());
        Engine::SceneObject::DestroyImmediate(object);
        // A new object for the next case, so no collider or scale is carried over.
        object = world.Create("Collider");
    }
}

TEST_F(BoneColliderTest, RadiusAndHeightNeverGoBelowZeroFromData) {
    LoadOrFail(R"({"objects": [{"id": "c", "name": "C", "components": [
        {"type": "BoneCollider", "fields": {"m_Radius": -2, "m_Height": -1, "m_Direction": "Z", "m_Bound": "Inside",
                                           "m_Center": [1, 2, 3]}}]}]})");
    auto* c = Get<BoneCollider>("C");
    // The negative values from the data read as 0, while the fields beside them arrive unchanged.
    EXPECT_EQ(c->radius(), 0.0f);
    EXPECT_EQ(c->height(), 0.0f);
    EXPECT_EQ(c->m_Direction, BoneColliderBase::Direction::Z);
    EXPECT_EQ(c->m_Bound, BoneColliderBase::Bound::Inside);
    EXPECT_EQ(c->m_Center, (Vector3{1, 2, 3}));
}

TEST_F(BoneColliderTest, HandlersAreHeldOnceAndMayLeaveDuringADispatch) {
    auto* collider = object->AddComponent<BoneCollider>();
    collider->OnCollision({1, 2, 3});  // nobody listens: nothing happens
    struct Leaver {
        BoneCollider* from;
        int calls = 0;
        // Leaves while the collider is still going through its handlers; the one subscribed after
        // it must still be told.
        void Hear(const Vector3&) {
            ++calls;
            from->UnsubscribeOnCollision(BoneColliderBase::CollisionHandler::Of(this, &Leaver::Hear));
        }
    } leaver{collider};
    Contacts stays;
    collider->SubscribeOnCollision(BoneColliderBase::CollisionHandler::Of(&leaver, &Leaver::Hear));
    collider->SubscribeOnCollision(stays.handler());
    // The second time adds nothing: two handlers remain, and each event reaches stays once.
    collider->SubscribeOnCollision(stays.handler());
    EXPECT_EQ(collider->collisionHandlerCount(), 2);
    collider->OnCollision({1, 2, 3});
    collider->OnCollision({4, 5, 6});
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(stays.at, (std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}));
}

// A chain of three bones hanging down +y from the root into colliders placed on the middle bone.
class ChainContactTest : public BoneColliderTest {
protected:
    void SetUp() override {
        BoneColliderTest::SetUp();
        Engine::SceneObject* root = world.Create("Root");
        chain = root->AddComponent<Engine::SpringBoneChain>();
        chain->radius = 0.1f;
        chain->stiffness = 1;
        Engine::Transform* parent = &root->transform();
        for (int i = 0; i < 3; ++i) {
            Engine::SceneObject* bone = world.Create("bone" + std::to_string(i), parent);
            // bone0 sits on the root and the others 1 above their parent, at y 0, 1 and 2.
            bone->transform().SetLocalPosition({0, i == 0 ? 0.0f : 1.0f, 0});
            parent = &bone->transform();
        }
        // A little beside the middle bone at (0, 1, 0), so that a push has a direction to go in.
        object->transform().SetPosition({0.1f, 1.0f, 0});
    }
    Engine::SpringBoneChain* chain = nullptr;
};

TEST_F(ChainContactTest, APenetratingParticleRaisesOneEventPerChainUpdateUnlessTheColliderIsDisabled) {
    auto* collider = object->AddComponent<BoneCollider>();
    collider->SetRadius(0.3f);
    chain->colliders = {Engine::Ref<Engine::SpringBoneCollider>(collider)};
    Contacts heard;
    collider->SubscribeOnCollision(heard.handler());
    world.Step();
    // The middle bone's particle keeps coming back (stiffness 1) and is pushed out on every step.
    ASSERT_GE(heard.at.size(), 1u);
    size_t afterOne = heard.at.size();
    world.Step();
    EXPECT_GT(heard.at.size(), afterOne);
    // The collider's 0.3 plus the chain's 0.1, less a small tolerance.
    EXPECT_GE(Vector3::Distance(heard.at.back(), object->transform().position()), 0.4f - 1e-4f);

    collider->SetEnabled(false);
    size_t before = heard.at.size();
    // Three steps also give the chain time to bring the bone back to its place.
    world.Step(3);
    EXPECT_EQ(heard.at.size(), before);
    EXPECT_LT(Vector3::Distance(chain->particle(1).position, Vector3{0, 1, 0}), 1e-3f) << "a disabled collider pushes nothing";
    // The collider belongs to the fixture's world and outlives heard, so the handler goes first.
    collider->UnsubscribeOnCollision(heard.handler());
}

TEST_F(ChainContactTest, APlaneColliderPushesButRaisesNothing) {
    // A wall at x 0.3 facing +x: the particles up the y axis are pushed over to its side.
    auto* plane = object->AddComponent<BonePlaneCollider>();
    plane->m_Direction = BoneColliderBase::Direction::X;
    // Moves the object from its place beside the middle bone; the particles at x 0 now lie behind
    // the wall.
    object->transform().SetPosition({0.3f, 0, 0});
    chain->colliders = {Engine::Ref<Engine::SpringBoneCollider>(plane)};
    Contacts heard;
    plane->SubscribeOnCollision(heard.handler());
    world.Step();
    EXPECT_GT(chain->particle(1).position.x, 0.3f);
    EXPECT_TRUE(heard.at.empty());
    plane->UnsubscribeOnCollision(heard.handler());
}

}  // namespace
}  // namespace WhipTests
