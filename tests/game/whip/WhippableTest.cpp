/*
 * Exercises what a whippable does when the whip touches it and when the finger lifts. Most tests
 * skip the swing and hand a contact point straight to the object's BoneCollider, which passes it
 * on to the Whippable. The shared inputPressed value at that moment selects the outcome: a slap
 * with the finger up, a hold or a silent consumption with it down. Results are read from event
 * counters, the haptics count, spawned "TestHit(Clone)" objects and the active and held flags. The
 * release event, or a real pointer release, then ends a hold.
 */
#include "game/whip/Whippable.h"

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/effects/EffectsModule.h"
#include "engine/math/Color.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/springbone/SpringBoneChain.h"
#include "game/whip/BoneCollider.h"
#include "game/whip/WhipController.h"
#include "tests/game/whip/EventCount.h"
#include "tests/game/whip/WhipTestSupport.h"

namespace WhipTests {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// LoadRig has to run before the other helpers, because they look up objects in the loaded scene
// and dereference the result.
class WhippableTest : public WhipWorldTest {
protected:
    // A rig (no swing target) with a plain whippable "crate" and a holdable "ball", both away from the
    // resting whip.
    void LoadRig(const std::string& crateExtra = "", const std::string& more = "",
                 const std::string& crateComponents = "") {
        RigOptions o;
        o.withTarget = false;
        o.extraObjects = WhippableObject("crate", {3, 0, 3}, false, 0.5f, crateExtra, crateComponents) + ",\n" +
                         WhippableObject("ball", {-3, 0, 3}, true) + (more.empty() ? "" : ",\n" + more);
        LoadOrFail(RigScene(o));
        // The first frame lets the rig's Timer call OnInGameEnter, so tests start with the
        // controller already in the game.
        world.Step();
    }
    Whippable* W(const char* id) const { return Get<Whippable>(id); }
    WhipController* Whip() const { return Get<WhipController>("Whip"); }
    // Contact points in the tests lie on the collider's near side: the crate's centre is at z 3
    // and its radius is 0.5, which gives z 2.5.
    void Contact(const char* id, Vector3 p) { Get<BoneCollider>(id)->OnCollision(p); }
    // Changes only the shared value. Whippables hear a release through the separate
    // onInputReleased event, so a simulated release needs both this call and an Invoke.
    void SetPressed(bool on) { Whip()->inputPressed->SetValue(on); }
    int Clones() const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. The name is that of the object in
        // templates/TestHit.json with "(Clone)" appended.
        Engine::SceneManager::GetActiveScene().Walk([&](Engine::SceneObject& o) { n += o.name == "TestHit(Clone)"; });
        return n;
    }
};

TEST_F(WhippableTest, AContactWithTheFingerUpSlapsOnceAndNeverAgain) {
    LoadRig(R"("cameraShake": true)", "", R"({"type": "ImpulseSource"})");
    EventCount slaps("OnWhipSlap");
    // The haptics count is static and does not belong to this test's world, so it is cleared
    // before the contact that is to be counted.
    Engine::Haptics::Reset();
    Contact("crate", {3, 0.2f, 2.5f});
    EXPECT_FALSE(W("crate")->active());
    EXPECT_EQ(slaps.count, 1);
    EXPECT_EQ(Engine::Haptics::lightImpactCount(), 1);
    ASSERT_EQ(Clones(), 1);
    EXPECT_EQ(Obj("TestHit(Clone)")->transform().position(), (Vector3{3, 0.2f, 2.5f}));
    EXPECT_EQ(Obj("TestHit(Clone)")->transform().parent(), nullptr);
    // The slap event is bound to the controller, which starts its return to rest.
    Whip()->transform().SetRotation(Quaternion::Euler(30, 0, 0));
    // The rig sets timeComingBack to 0.2 seconds, so 0.4 leaves the return twice the time it
    // needs.
    world.StepSeconds(0.4);
    EXPECT_LT(AngleBetween(Whip()->transform().rotation(), Quaternion::identity()), 0.5f);

    Contact("crate", {3, 0, 2.5f});
    // A full second is longer than the half second for which a released object's collider stays
    // off, so a crate that came back after such a delay would slap again below.
    world.StepSeconds(1);
    Contact("crate", {3, 0, 2.5f});
    EXPECT_EQ(slaps.count, 1);
    EXPECT_EQ(Engine::Haptics::lightImpactCount(), 1);
    EXPECT_EQ(Clones(), 1);
}

TEST_F(WhippableTest, CameraShakeGeneratesAnImpulseOnlyWhenAsked) {
    for (bool shake : {false, true}) {
        // The ImpulseSource is present in both passes, so the cameraShake field is the only
        // difference between them.
        LoadRig(shake ? R"("cameraShake": true)" : "", "", R"({"type": "ImpulseSource"})");
        // The impulse count belongs to the effects module as a whole, so the test compares the
        // change across the contact and not the total.
        int before = Engine::EffectsModule::activeImpulseCount();
        Contact("crate", {3, 0, 2.5f});
        EXPECT_EQ(Engine::EffectsModule::activeImpulseCount() - before, shake ? 1 : 0) << "cameraShake " << shake;
        world.StepSeconds(1);
    }
}

TEST_F(WhippableTest, TwoContactsInOneChainUpdateMakeOneInteraction) {
    // The whip's resting bones b2 and b3 (at y 1 and 1.5) both lie inside this collider.
    RigOptions o;
    o.withTarget = false;
    // The sphere covers heights 0.65 to 1.85 on the whip's own axis. Bones b2 and b3 are each 0.25
    // from its centre, while b1, at height 0.5, is 0.75 away and outside.
    o.extraObjects = WhippableObject("pole", {0, 1.25f, 0}, false, 0.6f);
    // Loaded directly and not through LoadRig, whose extra step would run the chain before the
    // counters below are attached.
    LoadOrFail(RigScene(o));
    EventCount slaps("OnWhipSlap");
    Engine::Haptics::Reset();
    struct Contacts {
        int n = 0;
        void Hear(const Vector3&) { ++n; }
    } contacts;
    auto handler = BoneColliderBase::CollisionHandler::Of(&contacts, &Contacts::Hear);
    Get<BoneCollider>("pole")->SubscribeOnCollision(handler);
    world.Step();
    // Shows that at least two contacts really arrived; without this, the single slap below would
    // prove nothing about repeated contacts.
    EXPECT_GE(contacts.n, 2);
    EXPECT_EQ(slaps.count, 1);
    EXPECT_EQ(Engine::Haptics::lightImpactCount(), 1);
    EXPECT_FALSE(W("pole")->active());
    // The handler points at the local contacts object, while the world belongs to the fixture and
    // outlives this function, so the subscription must end here.
    Get<BoneCollider>("pole")->UnsubscribeOnCollision(handler);
}

TEST_F(WhippableTest, AContactWithTheFingerDownOnANonHoldableObjectIsConsumed) {
    LoadRig();
    EventCount slaps("OnWhipSlap"), holds("OnWhipHold");
    SetPressed(true);
    Contact("crate", {3, 0, 2.5f});
    EXPECT_EQ(slaps.count, 0);
    EXPECT_EQ(holds.count, 0);
    // Consumed means inactive without any of the usual signs: no slap, no hold event and no hit
    // effect.
    EXPECT_FALSE(W("crate")->active());
    EXPECT_FALSE(W("crate")->held());
    EXPECT_EQ(Clones(), 0);
    // The release does not bring it back.
    SetPressed(false);
    Whip()->onInputReleased->Invoke();
    EXPECT_FALSE(W("crate")->active());
}

TEST_F(WhippableTest, AGrabbedObjectFollowsTheTipKeepsItsRotationAndLetsGoOnRelease) {
    LoadRig();
    Engine::Transform& ball = Obj("ball")->transform();
    Quaternion own = Quaternion::Euler(0, 35, 10);
    ball.SetRotation(own);
    EventCount holds("OnWhipHold");
    // Real pointer input is used here because the drag must turn the whip, which setting the
    // pressed flag alone would not do. The step lets the press reach inputPressed before the
    // contact.
    world.PointerDown(0.5f, 0.5f);
    world.Step();
    Contact("ball", {-3, 0, 2.5f});
    EXPECT_EQ(holds.count, 1);
    EXPECT_TRUE(W("ball")->held());
    EXPECT_TRUE(Whip()->holding());
    EXPECT_FALSE(Get<BoneCollider>("ball")->enabled());
    // The drag turns the whip; the ball stays on the tip.
    for (int i = 0; i < 5; ++i) {
        world.PointerMove(0.5f + 0.02f * static_cast<float>(i + 1), 0.5f);
        world.Step();
        // The whip moves in every one of these frames, so so tight a tolerance holds only if the
        // ball is placed from the tip's position of the same frame.
        EXPECT_LT(Vector3::Distance(ball.position(), Whip()->LastBone()->position()), 1e-4f) << "frame " << i;
        EXPECT_LT(AngleBetween(ball.rotation(), own), 1e-3f);
    }
    // Switched off by hand so that the check after the release proves that letting go turns the
    // chain back on.
    Whip()->SpringChain()->SetEnabled(false);
    world.PointerUp(0.6f, 0.5f);
    world.Step();
    EXPECT_FALSE(W("ball")->held());
    EXPECT_TRUE(W("ball")->active());
    EXPECT_FALSE(Whip()->holding());
    EXPECT_TRUE(Whip()->SpringChain()->enabled());
    // Where it was let go it stays.
    Vector3 dropped = ball.position();
    world.StepSeconds(0.5);
    EXPECT_EQ(ball.position(), dropped);
    EXPECT_LT(AngleBetween(Whip()->transform().rotation(), Quaternion::identity()), 0.5f);
}

TEST_F(WhippableTest, AfterAReleaseTheColliderIsOffForHalfASecond) {
    LoadRig();
    SetPressed(true);
    Contact("ball", {-3, 0, 2.5f});
    SetPressed(false);
    Whip()->onInputReleased->Invoke();
    BoneCollider* c = Get<BoneCollider>("ball");
    // The two checks fall at 0.45 and 0.55 seconds after the release, on either side of the half
    // second.
    world.StepSeconds(0.45);
    EXPECT_FALSE(c->enabled());
    world.StepSeconds(0.1);
    EXPECT_TRUE(c->enabled());
    // Ready again: the next contact slaps.
    EventCount slaps("OnWhipSlap");
    // The ball is holdable, but the finger is up now, so this contact slaps instead of grabbing.
    Contact("ball", {-3, 0, 2.5f});
    EXPECT_EQ(slaps.count, 1);
}

TEST_F(WhippableTest, AReleaseWhileNothingIsHeldChangesNothing) {
    LoadRig();
    Contact("crate", {3, 0, 2.5f});
    Engine::Transform& ball = Obj("ball")->transform();
    Vector3 at = ball.position();
    // Both objects have their own release listener, so the event reaches a crate that is already
    // used up and a ball that was never touched.
    Whip()->onInputReleased->Invoke();
    world.StepSeconds(0.6);
    EXPECT_FALSE(W("crate")->active());
    EXPECT_TRUE(W("ball")->active());
    EXPECT_FALSE(W("ball")->held());
    EXPECT_TRUE(Get<BoneCollider>("ball")->enabled());
    EXPECT_EQ(ball.position(), at);
}

TEST_F(WhippableTest, TheDecalJumpsInFrontOfTheContactAndFadesOut) {
    const char* decal = R"(  {"id": "decal", "name": "Decal", "components": [
       {"type": "MeshRenderer", "fields": {"mesh": "Quad", "color": [1, 0, 0, 0]}},
       {"type": "TransformRefSubscriber", "fields": {"transformRef": {"asset": "data/DecalRef.asset.json"}}}]})";
    LoadRig(R"("decalTransformRef": {"asset": "data/DecalRef.asset.json"})", decal);
    Engine::Transform& d = Obj("Decal")->transform();
    Engine::Material& m = Obj("Decal")->GetComponent<Engine::MeshRenderer>()->material();
    // The ball names no decal: nothing moves.
    Contact("ball", {-3, 0, 2.5f});
    EXPECT_EQ(d.position(), Vector3::zero());
    Contact("crate", {3, 0.5f, 2.5f});
    // The decal keeps the contact's x and y and lies 0.2 further along +z: 2.5 becomes 2.7.
    EXPECT_LT(Vector3::Distance(d.position(), Vector3{3, 0.5f, 2.7f}), 1e-5f);
    EXPECT_FLOAT_EQ(m.color().a, 1.0f);
    world.StepSeconds(1.0);
    EXPECT_GT(m.color().a, 0.0f);
    EXPECT_LT(m.color().a, 1.0f);
    // At 1.0 second the fade is still under way and at 2.1 seconds it is over. Only alpha changes;
    // red stays at 1.
    world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(m.color().a, 0.0f);
    EXPECT_FLOAT_EQ(m.color().r, 1.0f);
}

TEST_F(WhippableTest, ADecalHitAgainDuringItsFadeFadesAgainFromOpaque) {
    const char* decalRef = R"("decalTransformRef": {"asset": "data/DecalRef.asset.json"})";
    const std::string decal = R"(  {"id": "decal", "name": "Decal", "components": [
       {"type": "MeshRenderer", "fields": {"mesh": "Quad", "color": [1, 0, 0, 0]}},
       {"type": "TransformRefSubscriber", "fields": {"transformRef": {"asset": "data/DecalRef.asset.json"}}}]})";
    // The second mark needs another whippable with the same decal reference, because the crate is
    // inactive after its first slap.
    LoadRig(decalRef, decal + ",\n" + WhippableObject("pot", {0, 0, 5}, false, 0.5f, decalRef));
    Engine::Material& m = Obj("Decal")->GetComponent<Engine::MeshRenderer>()->material();
    Contact("crate", {3, 0, 2.5f});
    world.StepSeconds(1.0);
    const float halfway = m.color().a;
    // Makes sure that alpha has clearly dropped, so that the jump back to 1 below is a real
    // change.
    ASSERT_LT(halfway, 0.9f);
    // Halfway through, another whippable marks it again: the earlier fade ends and the new one runs alone,
    // the same curve from opaque.
    Contact("pot", {0, 0, 4.5f});
    EXPECT_FLOAT_EQ(m.color().a, 1.0f);
    world.StepSeconds(1.0);
    // One second into the second fade, alpha must equal the value sampled one second into the
    // first. An earlier fade still running would pull it away from that value.
    EXPECT_NEAR(m.color().a, halfway, 0.01f);
    world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(m.color().a, 0.0f);
}

TEST_F(WhippableTest, AWhippableWithoutItsBoneColliderIsReported) {
    // The load itself succeeds; the missing collider shows up as one logged error line.
    LoadOrFail(R"({"objects": [{"id": "w", "name": "Lonely", "components": [{"type": "Whippable", "fields": {
       "whipControllerRef": {"asset": "data/WhipRef.asset.json"},
       "hitFX": {"template": "templates/TestHit.json"},
       "inputPressed": {"asset": "data/InputPressed.asset.json"}}}]}]})");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "[error] Whippable on 'Lonely': no BoneCollider on the same object; the whip cannot touch it");
}

}  // namespace
}  // namespace WhipTests
