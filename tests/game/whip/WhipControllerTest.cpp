/*
 * Runs a whip controller in a small loaded scene and checks how pointer input turns into motion
 * and events. A press writes the pressed channel and, if it hits something, aims the whip and
 * starts a swing of pull-back, strike and delayed return. A release clears the flag, raises the
 * release channel and ends a hold. While the whip is held, drags turn it, or in lever mode it aims
 * at the lever end. Swings are timed by stepping the world, so the checks fall in the gaps between
 * phases.
 */
#include "game/whip/WhipController.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/springbone/SpringBoneChain.h"
#include "game/data/EventProvider.h"
#include "game/whip/BoneCollider.h"
#include "game/whip/Whippable.h"
#include "tests/game/whip/WhipTestSupport.h"

namespace WhipTests {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using TarvoGames::Internal::DataBank::DataKey;
using TarvoGames::Internal::DataBank::EventProvider;
using TarvoGames::Internal::DataBank::Handler;

// Counts the raises of a parameterless event channel and records the bool channel's writes.
struct Channels {
    int released = 0;
    std::vector<bool> pressed;
    void Released() { ++released; }
    void Pressed(const bool& v) { pressed.push_back(v); }
    // Built after the scene is loaded in these tests, so writes made during loading are not
    // recorded. The handlers hold this object's address, and the destructor has to name the same
    // keys and methods to remove them.
    Channels() {
        EventProvider<>::RegisterEvent(DataKey("OnInputReleased"), Handler<>::Of(this, &Channels::Released));
        EventProvider<bool>::RegisterEvent(DataKey("InputPressed"), Handler<const bool&>::Of(this, &Channels::Pressed));
    }
    ~Channels() {
        EventProvider<>::UnregisterEvent(DataKey("OnInputReleased"), Handler<>::Of(this, &Channels::Released));
        EventProvider<bool>::UnregisterEvent(DataKey("InputPressed"), Handler<const bool&>::Of(this, &Channels::Pressed));
    }
};

class WhipControllerTest : public WhipWorldTest {
protected:
    WhipController* Whip() const { return Get<WhipController>("Whip"); }
    Engine::Transform& WhipT() const { return Whip()->transform(); }
    // The whip's rotation relative to where it was aimed.
    Quaternion Relative(Quaternion aimed) const { return Quaternion::Inverse(aimed) * WhipT().rotation(); }
};

TEST_F(WhipControllerTest, CreationCollectsBonesPublishesItselfAndTakesTheActiveColliders) {
    RigOptions o;
    o.bones = 5;
    o.extraObjects = WhippableObject("ball", {0, 0, 3}, false) + ",\n" +
                     R"(  {"id": "off", "name": "Off", "active": false, "components": [{"type": "BoneCollider"}]})";
    // Set away from 60 first, so that the 60 read below must come from the load.
    Engine::Application::SetTargetFrameRate(-1);
    LoadOrFail(RigScene(o));
    WhipController* w = Whip();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Bones().size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w->Bones()[static_cast<size_t>(i)]->sceneObject().name, "b" + std::to_string(i));
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(w->LastBone(), &Obj("b4")->transform());
    // Published: the whippable reaches it through the same asset.
    EXPECT_EQ(Get<Whippable>("ball")->Controller(), w);
    // The inactive collider is left out, and so is one made after the controller.
    ASSERT_EQ(w->SpringChain()->colliders.size(), 1u);
    EXPECT_EQ(w->SpringChain()->colliders[0].get(), Get<BoneCollider>("ball"));
    // The chain's collider list is filled once, at creation. A collider added later does not join
    // it by itself.
    world.Create("Later")->AddComponent<BoneCollider>();
    EXPECT_EQ(w->SpringChain()->colliders.size(), 1u);
}

TEST_F(WhipControllerTest, InputIsIgnoredUntilOnInGameEnter) {
    RigOptions o;
    o.activate = false;
    LoadOrFail(RigScene(o));
    Channels heard;
    world.PointerDown(0.5f, 0.5f);
    world.Step(2);
    world.PointerUp(0.5f, 0.5f);
    world.Step();
    EXPECT_TRUE(heard.pressed.empty());
    EXPECT_EQ(heard.released, 0);
    EXPECT_FALSE(Whip()->rotationTween().IsActive());
    // The earlier press and release are not replayed on entering the game: the list below holds a
    // single true, from the new press.
    Whip()->OnInGameEnter();
    world.PointerDown(0.5f, 0.5f);
    world.Step();
    EXPECT_EQ(heard.pressed, std::vector<bool>{true});
    EXPECT_TRUE(Whip()->rotationTween().IsActive());
}

TEST_F(WhipControllerTest, APressOnNothingSetsTheFlagAndDoesNotSwing) {
    RigOptions o;
    o.withTarget = false;
    LoadOrFail(RigScene(o));
    world.Step();
    // Made after the first step, so the list holds just what the press causes.
    Channels heard;
    Quaternion before = WhipT().rotation();
    world.PointerDown(0.5f, 0.5f);
    world.Step();
    EXPECT_EQ(heard.pressed, std::vector<bool>{true});
    EXPECT_FALSE(Whip()->rotationTween().IsActive());
    world.StepSeconds(0.5);
    EXPECT_LT(AngleBetween(before, WhipT().rotation()), 1e-3f);
}

TEST_F(WhipControllerTest, APressAimsAtTheHitAndSwingsByAngleWhipAboutLocalX) {
    LoadOrFail(RigScene());
    world.Step();
    // Slightly below the centre, so the aim has a downward tilt and differs from the rest pose.
    world.PointerDown(0.5f, 0.48f);
    world.Step();
    // Aimed: forward points at the hit point on the target's front face.
    Vector3 hit = Whip()->lastHit().point;
    EXPECT_NEAR(hit.z, 4.5f, 1e-3f);
    EXPECT_LT(hit.y, 0.0f);
    Quaternion aimed = Quaternion::LookRotation(hit - WhipT().position());
    // Pull-back and strike are 0.1 s each; the return waits 0.2 s after the strike.
    world.StepSeconds(0.3);
    EXPECT_LT(AngleBetween(Relative(aimed), Quaternion::AngleAxis(90, Vector3::right())), 0.5f);
    // At 0.8 s in all the return has ended too, and the aim is undone along with the swing.
    world.StepSeconds(0.5);
    EXPECT_LT(AngleBetween(WhipT().rotation(), Quaternion::identity()), 0.5f);
}

TEST_F(WhipControllerTest, SwingVariants) {
    struct Case {
        bool multiple;
        std::set<int> expected;
    };
    for (const Case& c : {Case{false, {0}}, Case{true, {0, 1, 2}}}) {
        RigOptions o;
        o.multipleWhippingAnimation = c.multiple;
        LoadOrFail(RigScene(o));
        world.Step();
        std::set<int> seen;
        // The variant is drawn at random, so the set is gathered over many swings. If the three
        // are equally likely, the chance that 40 draws miss one is below one in a million. The
        // world is not stepped here, as only the drawn number matters.
        for (int i = 0; i < 40; ++i) {
            Whip()->Whip();
            seen.insert(Whip()->lastVariant());
        }
        EXPECT_EQ(seen, c.expected) << "multipleWhippingAnimation " << c.multiple;
    }
}

TEST_F(WhipControllerTest, VariantOneRollsNinetyAndYawsTenDuringTheStrike) {
    RigOptions o;
    o.multipleWhippingAnimation = true;
    LoadOrFail(RigScene(o));
    world.Step();
    // Find a seed position that draws variant 1, then measure that swing from rest.
    for (int i = 0; i < 50 && Whip()->lastVariant() != 1; ++i) {
        // A swing turns the whip relative to its present rotation, so each try has to begin at
        // rest.
        WhipT().SetRotation(Quaternion::identity());
        Whip()->Whip();
        if (Whip()->lastVariant() != 1) {
            // A rejected swing is stopped and given 0.2 s, the length of a pull-back and a strike,
            // before the next draw.
            Whip()->rotationTween().Kill();
            world.StepSeconds(0.2);
        }
    }
    ASSERT_EQ(Whip()->lastVariant(), 1);
    // The chosen swing has been started but not stepped yet, so setting the rest pose here still
    // gives it a clean start.
    WhipT().SetRotation(Quaternion::identity());
    // Just after the 0.2 s of pull-back and strike, and before the return.
    world.StepSeconds(0.25);
    Quaternion pull = Quaternion::Euler(-30, 0, 45);
    Quaternion strike = Quaternion::Euler(120, 10, 45);
    // The strike turns within the frame the pull-back has left, so it is multiplied on the right.
    // With the 45 degree roll in between, adding up the Euler angles would give a different pose;
    // the two rolls of 45 make up the ninety.
    EXPECT_LT(AngleBetween(WhipT().rotation(), pull * strike), 1.0f);
}

TEST_F(WhipControllerTest, PressAndReleaseInOneFrame) {
    LoadOrFail(RigScene());
    world.Step();
    Channels heard;
    world.PointerDown(0.5f, 0.5f);
    world.PointerUp(0.5f, 0.5f);
    world.Step();
    // Both edges are handled in the same frame and in order, so a quick tap is not lost. The
    // release does not stop the swing it follows.
    EXPECT_EQ(heard.pressed, (std::vector<bool>{true, false}));
    EXPECT_EQ(heard.released, 1);
    EXPECT_TRUE(Whip()->rotationTween().IsActive());
}

TEST_F(WhipControllerTest, AReleaseWhileNotHoldingStartsNoReturn) {
    RigOptions o;
    o.withTarget = false;
    LoadOrFail(RigScene(o));
    world.Step();
    Quaternion turned = Quaternion::Euler(20, 30, 0);
    // A pose away from rest, so that a return would be visible: it would bring the whip back to
    // identity well within the half second below.
    WhipT().SetRotation(turned);
    Channels heard;
    world.PointerDown(0.5f, 0.5f);
    world.Step();
    world.PointerUp(0.5f, 0.5f);
    world.Step();
    world.StepSeconds(0.5);
    EXPECT_EQ(heard.released, 1);
    EXPECT_LT(AngleBetween(WhipT().rotation(), turned), 1e-3f);
}

TEST_F(WhipControllerTest, ASecondSwingDuringThePullBackKillsTheFirstStrikeOnly) {
    LoadOrFail(RigScene());
    world.Step();
    Whip()->Whip();
    // Halfway through the first pull-back, which ends at 0.1 s, so the first strike has not begun
    // when the second swing arrives.
    world.StepSeconds(0.05);
    Whip()->Whip();
    // Both pull-backs (-30 each) and the second strike (+120): 60 degrees; with the first strike too, 180.
    world.StepSeconds(0.3);
    EXPECT_LT(AngleBetween(WhipT().rotation(), Quaternion::AngleAxis(60, Vector3::right())), 0.5f);
}

TEST_F(WhipControllerTest, ResetWhipPositionWhileHoldingWithThePointerDownDoesNothing) {
    struct Case {
        bool holding, pressed, returns;
    };
    // The reset is refused only when both conditions hold. The other two cases drop one condition
    // each, to show that neither is enough alone.
    for (const Case& c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}}) {
        RigOptions o;
        o.withTarget = false;
        LoadOrFail(RigScene(o));
        world.Step();
        // Written straight to the shared value, so the case sets the flag without a pointer event
        // or a swing.
        Whip()->inputPressed->SetValue(c.pressed);
        if (c.holding) Whip()->OnWhipHold();
        Quaternion turned = Quaternion::Euler(40, 0, 0);
        WhipT().SetRotation(turned);
        Whip()->StartRoutine(Whip()->ResetWhipPosition(0.1f));
        world.StepSeconds(0.5);
        Quaternion expected = c.returns ? Quaternion::identity() : turned;
        EXPECT_LT(AngleBetween(WhipT().rotation(), expected), 0.5f)
            << "holding " << c.holding << " pressed " << c.pressed;
    }
}

TEST_F(WhipControllerTest, HoldingTurnsTheWhipWithTheDragAndPublishesIt) {
    RigOptions o;
    o.withTarget = false;
    LoadOrFail(RigScene(o));
    world.Step();
    world.PointerDown(0.5f, 0.5f);
    world.Step();
    // The hold begins after the press has been stepped, so the first drag is measured from the
    // press position.
    Whip()->OnWhipHold();
    world.PointerMove(0.6f, 0.5f);
    world.Step();
    EXPECT_NEAR(Whip()->drag().x, 0.1f, 1e-4f);
    EXPECT_NEAR(Whip()->drag().y, 0.0f, 1e-4f);
    // A drag right turns the whip right about world y (sensitivity 100 per screen width).
    EXPECT_LT(AngleBetween(WhipT().rotation(), Quaternion::AngleAxis(10, Vector3::up())), 0.2f);
    world.PointerMove(0.6f, 0.55f);
    world.Step();
    // The drag is the movement since the last frame, not since the press. The x part is 0 this
    // time; if it were still 0.1, the yaw would grow from 10 to 20 degrees.
    EXPECT_NEAR(Whip()->drag().y, 0.05f, 1e-4f);
    // A drag up tilts it up about world x.
    Quaternion expected = Quaternion::AngleAxis(-5, Vector3::right()) * Quaternion::AngleAxis(10, Vector3::up());
    // The tilt stands on the left of the product because it is about world x and comes after the
    // yaw. The drag of 0.05 gives 5 degrees, negative because up is a negative turn about x.
    EXPECT_LT(AngleBetween(WhipT().rotation(), expected), 0.2f);
    world.PointerUp(0.6f, 0.55f);
    world.Step();
    EXPECT_FALSE(Whip()->holding());
}

TEST_F(WhipControllerTest, LeverModeAimsAtTheLeverEndAndDisablesTheChainEveryHoldingFrame) {
    RigOptions o;
    o.controllerFields = R"("leverEnd": {"ref": "end"})";
    o.extraObjects = R"(  {"id": "end", "name": "LeverEnd", "position": [2, 0, 4]})";
    LoadOrFail(RigScene(o));
    world.Step();
    Whip()->SetLever(true);
    Whip()->OnWhipHold();
    for (int i = 0; i < 3; ++i) {
        // Switched on again before each step, so a chain found disabled afterwards was disabled by
        // that very frame.
        Whip()->SpringChain()->SetEnabled(true);
        world.Step();
        EXPECT_FALSE(Whip()->SpringChain()->enabled()) << "frame " << i;
    }
    // The look direction runs from the whip at the origin to the lever end. The added 90 degrees
    // about local x are the same pose a finished swing leaves.
    Quaternion aimed = Quaternion::LookRotation(Vector3{2, 0, 4}) * Quaternion::AngleAxis(90, Vector3::right());
    EXPECT_LT(AngleBetween(WhipT().rotation(), aimed), 0.5f);
}

TEST_F(WhipControllerTest, WithoutWhipOnClickThePointerIsNotHandled) {
    RigOptions o;
    o.whipOnClick = false;
    LoadOrFail(RigScene(o));
    world.Step();
    Channels heard;
    // The hold is set first so that the release has something to end. That the whip is still
    // holding afterwards shows the release was ignored as well as the press.
    Whip()->OnWhipHold();
    world.PointerDown(0.5f, 0.5f);
    world.Step();
    world.PointerUp(0.5f, 0.5f);
    world.Step();
    EXPECT_TRUE(heard.pressed.empty());
    EXPECT_EQ(heard.released, 0);
    EXPECT_TRUE(Whip()->holding());
    EXPECT_FALSE(Whip()->rotationTween().IsActive());
}

TEST_F(WhipControllerTest, SetWhipParametersReachesEveryParticle) {
    LoadOrFail(RigScene());
    world.Step();
    Whip()->SetWhipParameters(0.7f, 0.3f);
    Engine::SpringBoneChain* chain = Whip()->SpringChain();
    EXPECT_FLOAT_EQ(chain->damping, 0.7f);
    EXPECT_FLOAT_EQ(chain->elasticity, 0.3f);
    // Without this the loop below would pass on an empty chain.
    ASSERT_GT(chain->particleCount(), 0);
    // Particles carry their own damping and elasticity, so setting the chain's two fields would
    // not be enough to show that the simulation is reached.
    for (const auto& p : chain->particles()) {
        EXPECT_FLOAT_EQ(p.damping, 0.7f);
        EXPECT_FLOAT_EQ(p.elasticity, 0.3f);
    }
}

TEST_F(WhipControllerTest, AMissingChainIsReportedOnce) {
    LoadOrFail(R"({"objects": [
      {"id": "whip", "name": "Whip", "components": [{"type": "WhipController", "fields": {
        "whipControllerRef": {"asset": "data/WhipRef.asset.json"}, "lastBone": {"ref": "whip"},
        "inputPressed": {"asset": "data/InputPressed.asset.json"}}}]}]})");
    Whip()->SetWhipParameters(0.1f, 0.1f);
    // The repeated call meets the same missing chain but must not add a second message.
    Whip()->SetWhipParameters(0.1f, 0.1f);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "[error] WhipController on 'Whip': no SpringBoneChain on the same object");
}

}  // namespace
}  // namespace WhipTests
