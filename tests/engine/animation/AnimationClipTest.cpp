/*
 * Samples a small clip on a root, arm and hand hierarchy at chosen times and reads the transforms
 * back. Track paths count from the object handed to Sample, and an empty path names that object
 * itself. Each test has its own world, which also collects the log lines that report a path
 * without an object.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/math/Quaternion.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

void MakeArmClip(AnimationClip& clip) {
    clip.SetName("Arm");
    clip.curves.push_back({"arm", AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 2)});
    clip.curves.push_back({"arm/hand", AnimatedProperty::RotationY, AnimationCurve::Linear(0, 0, 1, 90)});
    clip.curves.push_back({"", AnimatedProperty::ScaleY, AnimationCurve::Linear(0, 1, 2, 3)});
    clip.Prepare();
}

}  // namespace

TEST(AnimationClip, SamplePutsThePoseAtThatTimeOnTheDrivenChannelsOnly) {
    TestWorld w;
    SceneObject* root = w.Create("root");
    SceneObject* arm = w.Create("arm", &root->transform());
    SceneObject* hand = w.Create("hand", &arm->transform());
    arm->transform().SetLocalPosition({5, 6, 7});
    hand->transform().SetLocalPosition({0, 1, 0});

    AnimationClip clip;
    MakeArmClip(clip);
    // The scale curve ends last, at 2 s; the other two end at 1 s.
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    EXPECT_EQ(clip.trackCount(), 3);

    // Half a second in, x is 2 * 0.5 = 1, the hand has turned 45 of its 90 degrees, and the scale
    // is 1 + 0.5 * (3 - 1) / 2 = 1.5.
    Sample(clip, *root, 0.5f);
    EXPECT_NEAR(arm->transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(arm->transform().localPosition().y, 6.0f) << "undriven channels keep their value";
    EXPECT_FLOAT_EQ(arm->transform().localPosition().z, 7.0f);
    EXPECT_LT(Quaternion::Angle(hand->transform().localRotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
    EXPECT_NEAR(root->transform().localScale().y, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 1.0f);

    Sample(clip, *root, 5.0f);
    EXPECT_NEAR(arm->transform().localPosition().x, 2.0f, 1e-5f) << "times past the end hold the last pose";
    EXPECT_NEAR(root->transform().localScale().y, 3.0f, 1e-5f);
}

TEST(AnimationClip, APathThatNamesNothingIsReportedOnceAndSkipped) {
    TestWorld w;
    SceneObject* root = w.Create("root");
    AnimationClip clip;
    MakeArmClip(clip);
    Sample(clip, *root, 0.5f);
    // The second sample shows that the warning is not repeated.
    Sample(clip, *root, 0.7f);
    EXPECT_EQ(w.CountLines("[warning] animation clip 'Arm': no object at path 'arm' below 'root'"), 1);
    EXPECT_NEAR(root->transform().localScale().y, 1.7f, 1e-5f) << "the other tracks still apply";
}
