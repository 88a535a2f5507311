// A small world recorded while the game moves it (a kinematic anchor carrying a jointed chain, forces and
// velocity changes, a body leaving and rejoining the world, a kinematic body let go) and replayed alone: each
// replayed step ends where the recorded one did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsRecorder.h"
#include "engine/physics/PhysicsReplay.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace Engine;

namespace {

// Three capsules hanging in a chain from a kinematic block.
struct Chain {
    RigidBody* anchor;
    std::vector<RigidBody*> links;
    Chain(TestWorld& w, Vector3 at) {
        SceneObject* a = Place(w, "anchor", at);
        a->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        anchor = a->AddComponent<RigidBody>();
        anchor->isKinematic = true;
        RigidBody* previous = anchor;
        for (int i = 0; i < 3; ++i) {
            SceneObject* o = Place(w, "link" + std::to_string(i), at + Vector3{0.5f + i * 0.8f, 0, 0});
            auto* capsule = o->AddComponent<CapsuleCollider>();
            capsule->direction = 0;
            capsule->radius = 0.1f;
            capsule->height = 0.8f;
            RigidBody* body = o->AddComponent<RigidBody>();
            auto* joint = o->AddComponent<ConfigurableJoint>();
            joint->connectedBody = previous;
            joint->anchor = {-0.4f, 0, 0};
            joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
            joint->angularYLimit.limit = joint->angularZLimit.limit = 40;
            joint->angularXMotion = ConfigurableJointMotion::Limited;
            joint->lowAngularXLimit.limit = -30;
            joint->highAngularXLimit.limit = 30;
            links.push_back(body);
            previous = body;
        }
    }
};

PhysicsRecording RecordPlay(TestWorld& w, int frames) {
    StaticBox(w, "floor");
    Chain chain(w, {0, 4, 0});
    RigidBody* pushed = Ball(w, "pushed", {-3, 1.5f, 0}, 0.4f);
    RigidBody* leaves = Ball(w, "leaves", {3, 3, 2});
    RigidBody* dropped = Ball(w, "dropped", {0, 6, 3});
    dropped->isKinematic = true;
    // A trigger riding the pushed ball.
    SceneObject* sensor = Place(w, "sensor", {-3, 1.5f, 0}, &pushed->transform());
    sensor->AddComponent<SphereCollider>()->isTrigger = true;
    w.Step();

    PhysicsRecorder::Start();
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / 60.0f;
        chain.anchor->transform().SetPosition({std::sin(t * 3) * 1.5f, 4, std::cos(t * 2)});
        pushed->AddForce({6, 0, 2});
        if (i % 40 == 0) pushed->SetVelocity(pushed->velocity() + Vector3{0, 3, 0});
        if (i == 30) leaves->sceneObject().SetActive(false);
        if (i == 60) leaves->sceneObject().SetActive(true);
        if (i == 50) dropped->isKinematic = false;
        w.Step();
    }
    return PhysicsRecorder::Stop();
}

TEST(PhysicsReplay, EachReplayedStepEndsWhereTheRecordedOneDid) {
    TestWorld w;
    const PhysicsRecording recording = RecordPlay(w, 150);
    EXPECT_FALSE(PhysicsRecorder::recording());
    ASSERT_GE(recording.steps.size(), 120u) << "one step every 20 ms of the 2.5 s";
    EXPECT_EQ(recording.unsupported, 0);
    EXPECT_EQ(recording.after.size(), recording.states.size());
    // Floor, anchor, three links, two balls, the trigger; the ball that left is back with a new id, and the
    // body let go was put back into the world as a dynamic one.
    std::set<uint64_t> ids;
    for (const auto& s : recording.makeUps) ids.insert(s.id);
    EXPECT_GE(ids.size(), 10u);
    EXPECT_EQ(recording.steps.front().states, 9u);
    EXPECT_EQ(recording.steps.front().joints, 3u);
    const auto& gone = recording.steps[recording.steps.size() / 4];
    EXPECT_EQ(gone.states, 8u) << "the inactive ball is out of the world";

    PhysicsReplay replay(recording);
    ASSERT_EQ(replay.steps(), static_cast<int>(recording.steps.size()));
    float worst = 0, moved = 0;
    for (int i = 0; i < replay.steps(); ++i) {
        replay.Prepare(i);
        replay.Simulate(i);
        worst = std::max(worst, replay.Error(i));
        const auto& step = recording.steps[static_cast<size_t>(i)];
        for (size_t k = 0; k < step.states; ++k)
            moved = std::max(moved, (recording.after[step.firstState + k].origin -
                                     recording.states[step.firstState + k].placement.origin).magnitude());
    }
    EXPECT_LT(worst, 1e-3f);
    // What the check is worth: the bodies move far more than that in a step.
    EXPECT_GT(moved, 0.05f);
}

TEST(PhysicsReplay, AReplayThatSkipsTheSimulationIsCaught) {
    TestWorld w;
    const PhysicsRecording recording = RecordPlay(w, 60);
    PhysicsReplay replay(recording);
    float worst = 0;
    for (int i = 0; i < replay.steps(); ++i) {
        replay.Prepare(i);
        worst = std::max(worst, replay.Error(i));
    }
    EXPECT_GT(worst, 0.01f);
}

}  // namespace
