/*
 * Checks the creative camera against a main camera: the pose and field of view it starts with,
 * taking over the drawing, slider rates, the green background and the reset. Each test makes the
 * world first, then registers the types, then makes the main camera and only then the creative
 * one, which takes its starting values from the main camera. The sliders are driven by writing
 * their values directly, and their effect shows once the world has stepped. Switching, background
 * and reset are checked at once, without a frame in between.
 */
#include "game/console/creative/CreativeCamera.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/game/console/creative/CreativeTestSupport.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::TarvoCreative {
namespace {

using Engine::Camera;
using Engine::Vector3;

// Compares each component within 0.001, because many small float steps do not add up exactly: ten
// moves of 0.1 give only nearly 1. The text names the case when a check fails.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// Make the main camera before calling this: the tests read the copied pose straight after the
// call, with no frame in which it could be fetched later.
CreativeCamera* MakeCreativeCamera() {
    return Engine::SceneObject::Create("Tarvo Creative Camera")->AddComponent<CreativeCamera>();
}

TEST(CreativeCameraTest, StartsOffAsACopyOfTheMainCameraAndSwitchingDrawsInsteadOfIt) {
    Engine::TestWorld world;
    UseCreativeTools();
    Camera* main = MakeMainCamera({1, 2, -5}, {10, 20, 0});
    // Has to be set before the creative camera is made, since the copy is checked without stepping
    // the world.
    main->fieldOfView = 45;
    CreativeCamera* cc = MakeCreativeCamera();
    ExpectNear(cc->AbsolutePosition(), {1, 2, -5}, "position copied");
    // Measured as one angle between the two rotations, because the same rotation can be written
    // with different Euler angles.
    EXPECT_LT(Engine::Quaternion::Angle(cc->transform().rotation(), main->transform().rotation()), 0.01f);
    EXPECT_FLOAT_EQ(cc->FieldOfView(), 45);
    EXPECT_FALSE(cc->IsActive());
    EXPECT_FALSE(cc->FollowMainCamera);
    EXPECT_EQ(Camera::current(), main);

    cc->SetActive(true);
    EXPECT_TRUE(cc->IsActive());
    EXPECT_EQ(Camera::current(), cc->cameraComponent.get());
    EXPECT_EQ(Camera::main(), main) << "the game's rays still start from its own camera";
    cc->SetActive(false);
    EXPECT_EQ(Camera::current(), main);
}

// Rates are per frame: the same slider position moves the camera as far per frame at any frame time.
TEST(CreativeCameraTest, RatesArePerFrameAndFollowingKeepsTheOffsetToTheMainCamera) {
    struct Case {
        const char* name;
        float dt;
        bool follow;
        float offsetX, yaw;
        int frames;
        Vector3 mainMove;       // per frame
        Vector3 expectedMove;   // of the creative camera, over all frames
        float expectedYaw;      // degrees
    };
    // A full pan moves a third of a unit a frame, so 9 frames give 3 units, and 6 frames give 2
    // beside the 6 * 0.5 = 3 that following adds. Full yaw turns one degree a frame, so 60 frames
    // give 60 degrees and 30 frames give 30, whatever the frame time.
    const Case cases[] = {
        {"rates zero, not following: stays while the main camera moves", 1 / 60.f, false, 0, 0, 10, {0.1f, 0, 0.2f}, {0, 0, 0}, 0},
        {"following: moves with the main camera", 1 / 60.f, true, 0, 0, 10, {0.1f, 0, 0.2f}, {1, 0, 2}, 0},
        {"following with a pan: both add", 1 / 60.f, true, 1, 0, 6, {0, 0.5f, 0}, {2, 3, 0}, 0},
        {"full pan: a third of a unit a frame", 1 / 30.f, false, 1, 0, 9, {}, {3, 0, 0}, 0},
        {"yaw 1 at 60 fps: 60 degrees in a second", 1 / 60.f, false, 0, 1, 60, {}, {0, 0, 0}, 60},
        {"yaw 1 at 30 fps: 30 degrees in a second", 1 / 30.f, false, 0, 1, 30, {}, {0, 0, 0}, 30},
    };
    for (const Case& c : cases) {
        // A new world for each row, because the frame time is fixed when it is made and no camera
        // may carry over from the row before.
        Engine::TestWorld world(c.dt);
        UseCreativeTools();
        Camera* main = MakeMainCamera({0, 1, -10});
        CreativeCamera* cc = MakeCreativeCamera();
        cc->FollowMainCamera = c.follow;
        cc->offset.value = {c.offsetX, 0};
        cc->yaw.value = c.yaw;
        world.Step();  // the first frame: the main camera has not moved yet
        // Taken after one frame in which the sliders already worked, so the distance below covers
        // exactly the counted frames.
        const Vector3 start = cc->AbsolutePosition();
        for (int i = 0; i < c.frames; ++i) {
            // The main camera moves before the step, so a following camera has to catch up within
            // the same frame. If it lagged by one, ten moves of 0.1 would show as 0.9 instead of
            // 1.
            main->transform().SetPosition(main->transform().position() + c.mainMove);
            world.Step();
        }
        const Vector3 moved = cc->AbsolutePosition() - start;
        // The rows with yaw are judged by their heading alone.
        if (c.yaw == 0) ExpectNear(moved, c.expectedMove, c.name);
        // A level camera turns about the world's up: its heading after the first frame's turn.
        const float heading = cc->transform().eulerAngles().y;
        // The heading is absolute and includes the first frame's turn, hence one more yaw: 60
        // counted frames end at 61 degrees.
        EXPECT_NEAR(heading, c.expectedYaw + c.yaw, 0.05f) << c.name;
    }
}

TEST(CreativeCameraTest, GreenBackgroundRestoresTheClearModeAndKeepsThePickedGreen) {
    Engine::TestWorld world;
    UseCreativeTools();
    MakeMainCamera({0, 0, -10});
    CreativeCamera* cc = MakeCreativeCamera();
    Camera* own = cc->cameraComponent.get();
    const Engine::Color startColor = own->backgroundColor;
    // The rest of the test relies on starting from the sky mode, so it stops here if that is not
    // so.
    ASSERT_EQ(own->clearFlags, Engine::CameraClearFlags::Skybox);

    cc->SetGreenBackgroundColor({0, 1, 0, 1});
    EXPECT_EQ(own->backgroundColor, startColor) << "the colour is only set while the background is on";
    cc->SetGreenBackground(true);
    EXPECT_TRUE(cc->GreenBackground());
    EXPECT_EQ(own->backgroundColor, startColor) << "switching on does not change the colour";
    const Engine::Color green{0, 1, 0, 1};
    cc->SetGreenBackgroundColor(green);
    EXPECT_EQ(cc->GreenBackgroundColor(), green);

    cc->SetGreenBackground(false);
    EXPECT_EQ(own->clearFlags, Engine::CameraClearFlags::Skybox);
    EXPECT_FALSE(cc->GreenBackground());
    cc->SetGreenBackground(true);
    EXPECT_EQ(cc->GreenBackgroundColor(), green) << "the sky mode had no colour to give back";

    // From a solid colour of its own, switching off gives that colour back.
    cc->SetGreenBackground(false);
    // Mode and colour are set while the background is off, so they count as the camera's own and
    // are what switching off must bring back.
    own->clearFlags = Engine::CameraClearFlags::SolidColor;
    own->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
    // The grey has to be remembered before green is picked on the next line, or there would be
    // nothing left to restore.
    cc->SetGreenBackground(true);
    cc->SetGreenBackgroundColor(green);
    cc->SetGreenBackground(false);
    EXPECT_EQ(own->clearFlags, Engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(own->backgroundColor, Engine::Color(0.2f, 0.2f, 0.2f, 1));
}

TEST(CreativeCameraTest, ResetReturnsToTheMainCameraAndFollowsIt) {
    Engine::TestWorld world;
    UseCreativeTools();
    Camera* main = MakeMainCamera({0, 1, -10});
    CreativeCamera* cc = MakeCreativeCamera();
    // Zoom, background and field of view are all changed for five frames, so that the reset has
    // something to undo in each.
    cc->zoom.value = 3;
    cc->SetGreenBackground(true);
    cc->SetFieldOfView(20);
    world.Step(5);
    cc->zoom.value = 0;
    // Following is still off and no frame runs after this move, so arriving at x = 4 has to be the
    // work of Reset itself.
    main->transform().SetPosition({4, 1, -10});
    cc->Reset();
    ExpectNear(cc->AbsolutePosition(), {4, 1, -10}, "back at the main camera");
    EXPECT_TRUE(cc->FollowMainCamera);
    EXPECT_FALSE(cc->GreenBackground());
    // Compared with the main camera's present value, which must replace the 20 set above.
    EXPECT_FLOAT_EQ(cc->FieldOfView(), main->fieldOfView);
}

}  // namespace
}  // namespace TarvoGames::TarvoCreative
