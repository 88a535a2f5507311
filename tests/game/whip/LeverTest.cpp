/*
 * Drives a lever through a loaded whip scene: a contact slaps or grabs it, pointer drags turn its
 * handle, and a release lets it go. Results are read from the logger's lines, the handle's
 * rotation, the bones' positions and the release channel. Order decides the kind of contact: with
 * the press stepped first it becomes a grab, without a press it is a slap.
 */
#include "game/whip/Lever.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/whip/BoneCollider.h"
#include "game/whip/WhipController.h"
#include "tests/game/whip/EventCount.h"
#include "tests/game/whip/WhipTestSupport.h"

namespace WhipTests {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// A lever at (2, 0, 3), away from the resting whip: its handle turns about its own x axis, the tip sits
// 0.8 up the handle. onActivated and onWin log "activated" and "win".
std::string LeverObjects(float sensitivity = 100) {
    return R"(  {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
  {"id": "lever", "name": "Lever", "position": [2, 0, 3], "components": [
     {"type": "BoneCollider", "fields": {"m_Radius": 0.4}},
     {"type": "Lever", "fields": {
       "whipControllerRef": {"asset": "data/WhipRef.asset.json"},
       "hitFX": {"template": "templates/TestHit.json"},
       "inputPressed": {"asset": "data/InputPressed.asset.json"},
       "onWhipSlap": {"asset": "data/OnWhipSlap.asset.json"},
       "onWhipHold": {"asset": "data/OnWhipHold.asset.json"},
       "holdable": true,
       "leverHandle": {"ref": "handle"},
       "leverTip": {"ref": "tip"},
       "dragData": {"asset": "data/Drag.asset.json"},
       "sensitivity": )" + std::to_string(sensitivity) + R"(,
       "onInputReleased": {"asset": "data/OnInputReleased.asset.json"},
       "onActivated": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "activated"}],
       "onWin": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "win"}]}}]},
  {"id": "handle", "name": "Handle", "parent": "lever"},
  {"id": "tip", "name": "Tip", "parent": "handle", "position": [0, 0.8, 0]},
  {"id": "leverL", "name": "LeverRelease", "components": [{"type": "ScriptableEventListener", "fields": {
     "m_event": {"asset": "data/OnInputReleased.asset.json"},
     "OnInvoked": [{"target": {"ref": "lever", "component": "Lever"}, "method": "OnInputReleased"}]}}]})";
}

class LeverTest : public WhipWorldTest {
protected:
    void LoadRig(int bones = 4) {
        RigOptions o;
        o.bones = bones;
        o.withTarget = false;
        // The handle's tip doubles as the controller's lever end, the point the whip aims at in
        // lever mode.
        o.controllerFields = R"("leverEnd": {"ref": "tip"})";
        o.extraObjects = LeverObjects();
        LoadOrFail(RigScene(o));
        world.Step();
    }
    Lever* L() const { return Get<Lever>("Lever"); }
    WhipController* Whip() const { return Get<WhipController>("Whip"); }
    Engine::Transform& Handle() const { return Obj("Handle")->transform(); }
    // Calls the collider's callback directly, so no whip has to travel there. The point is about
    // 0.36 from the lever's origin (0.2 up, 0.3 towards the whip), inside the 0.4 radius.
    void Contact() { Get<BoneCollider>("Lever")->OnCollision({2, 0.2f, 2.7f}); }
    // The step between press and contact lets the controller handle the press first. A failed
    // assertion here returns from this helper, not from the calling test.
    void Grab() {
        world.PointerDown(0.5f, 0.5f);
        world.Step();
        Contact();
        ASSERT_TRUE(L()->held());
    }
};

TEST_F(LeverTest, ASlapActivatesOnceThenEveryFramePastTheThresholdEachWithItsWinHalfASecondLater) {
    LoadRig();
    EventCount releases("OnInputReleased");
    Contact();
    const double slapped = Engine::Time::time();
    EXPECT_EQ(world.CountLines("[log] activated"), 1);

    // Every activation after the slap's own is a completion of that frame; each schedules one win.
    std::vector<double> scheduled{slapped};
    // Starts at 1 because the slap's own line is already in the log; otherwise the first frame
    // would count it as a completion.
    int lastActivations = 1, completionFrames = 0, releasesAtCompletions = 0;
    for (int frame = 0; frame < 90; ++frame) {
        // Taken before the step, so that the difference afterwards belongs to this frame alone.
        const int releasesBefore = releases.count;
        world.Step();
        const double now = Engine::Time::time();
        const int activations = world.CountLines("[log] activated");
        ASSERT_LE(activations - lastActivations, 1) << "one completion per frame";
        if (activations > lastActivations) {
            scheduled.push_back(now);
            ++completionFrames;
            releasesAtCompletions += releases.count - releasesBefore;
            // Past the threshold the handle stays thrown: the test fires on every later frame.
            EXPECT_LT(Handle().rotation().x, -0.65f);
        } else if (completionFrames > 0) {
            ADD_FAILURE() << "a frame past the threshold without a completion at " << now;
        }
        lastActivations = activations;
        // Wins are bracketed, as one may be logged in the frame it falls due or in the one after.
        // An activation at 0.1 s is due at 0.6 s: that frame may show the win or not, the next
        // must show it. The 1e-6 absorbs rounding in the summed frame times.
        int due = 0, dueLastFrame = 0;
        for (double s : scheduled) {
            due += s + 0.5 <= now + 1e-6;
            dueLastFrame += s + 0.5 <= now - Engine::Time::deltaTime() + 1e-6;
        }
        const int wins = world.CountLines("[log] win");
        EXPECT_LE(wins, due) << "at " << now;
        EXPECT_GE(wins, dueLastFrame) << "at " << now;
    }
    // Completions run on without a gap once begun, so more than 60 of the 90 frames means the
    // handle passed the threshold within the first 30.
    EXPECT_GT(completionFrames, 60);
    // Equal sums show that completing frames raise the release channel too, once per completion on
    // average.
    EXPECT_EQ(releasesAtCompletions, completionFrames);
    // The handle turned -120 degrees about its own x axis.
    EXPECT_LT(AngleBetween(Handle().localRotation(), Quaternion::AngleAxis(-120, Vector3::right())), 0.5f);
}

TEST_F(LeverTest, DraggingRightTurnsTheHandleNegativelyAndPinsTheBonesFromTheThirdOn) {
    LoadRig(5);
    Grab();
    EXPECT_TRUE(Whip()->Lever());
    // The first two bones stay free, so five bones leave three saved positions, and entry i
    // belongs to bone i + 2.
    ASSERT_EQ(L()->bonePositions.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(L()->bonePositions[i], Whip()->Bones()[i + 2]->transform().localPosition());

    world.PointerMove(0.52f, 0.5f);
    world.Step();
    // Drag 0.02 of the screen at 100 degrees per unit.
    EXPECT_NEAR(Handle().localRotation().eulerAngles().x, 360 - 2.0f, 0.05f);
    // Euler angles read back as 358 rather than -2, so the sign of the quaternion's x, here sin(-1
    // degree), confirms the direction of the turn.
    EXPECT_LT(Handle().localRotation().x, 0);
    const Vector3 tip = Obj("Tip")->transform().position();
    for (size_t i = 2; i < 5; ++i)
        EXPECT_LT(Vector3::Distance(Whip()->Bones()[i]->transform().position(), tip), 1e-4f) << "bone " << i;
    // Bone 1 lies before the pinned part and must not be drawn to the tip.
    EXPECT_GT(Vector3::Distance(Whip()->Bones()[1]->transform().position(), tip), 0.1f);

    // The release puts the pinned bones back where they were at the grab.
    std::vector<Vector3> saved = L()->bonePositions;
    // The saved positions were copied first, so the comparison below does not depend on what the
    // release does to the lever's own list. The flag is cleared before the raise because a held
    // whip ignores a reset while the pointer still counts as down.
    Whip()->inputPressed->SetValue(false);
    // The scene's LeverRelease object listens to this channel and calls the lever's
    // OnInputReleased.
    Whip()->onInputReleased->Invoke();
    EXPECT_FALSE(L()->held());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Whip()->Bones()[i + 2]->transform().localPosition(), saved[i]);
}

TEST_F(LeverTest, AWhipOfTwoBonesHasNothingToPinOrRestore) {
    // Pinning starts at the third bone, so with two bones the saved list has to stay empty through
    // grab, drag and release.
    LoadRig(2);
    Whip()->onInputReleased->Invoke();  // never grabbed: nothing saved, nothing restored
    EXPECT_TRUE(L()->bonePositions.empty());
    Grab();
    EXPECT_TRUE(L()->bonePositions.empty());
    world.PointerMove(0.55f, 0.5f);
    world.Step();
    Whip()->onInputReleased->Invoke();
    EXPECT_TRUE(L()->bonePositions.empty());
    EXPECT_GT(Vector3::Distance(Whip()->Bones()[1]->transform().position(), Obj("Tip")->transform().position()), 0.1f);
    EXPECT_TRUE(Errors().empty()) << world.AllLines();
}

TEST_F(LeverTest, PullingTheHandlePastTheThresholdThrowsAndLetsGo) {
    LoadRig();
    EventCount releases("OnInputReleased");
    Grab();
    // 0.3 of the screen at 100 degrees per unit: -30 degrees per frame, past -81 on the third frame.
    for (int i = 1; i <= 3; ++i) {
        // The threshold of -0.65 on the quaternion's x is the sine of half the angle, which gives
        // about -81 degrees. Two moves reach -60 degrees and x = -0.5, still short of it; the
        // third reaches -90 degrees and x = -0.71.
        world.PointerMove(0.5f + 0.3f * static_cast<float>(i), 0.5f);
        world.Step();
    }
    EXPECT_GE(world.CountLines("[log] activated"), 1);
    EXPECT_FALSE(L()->held());
    EXPECT_GE(releases.count, 1);
    // Longer than the half second between an activation and its win.
    world.StepSeconds(0.6);
    EXPECT_GE(world.CountLines("[log] win"), 1);
}

}  // namespace
}  // namespace WhipTests
