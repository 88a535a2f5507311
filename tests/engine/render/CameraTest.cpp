/*
 * Checks how a camera turns pixels into rays and points and back, and which camera is picked for
 * drawing. The geometry tests set the static screen size before converting, since pixel positions
 * are measured against it. The selection tests switch cameras on and off and read the choice back
 * through Camera::main, Camera::current and the views of the last frame report. That report
 * changes only when a frame is drawn, so world.Step() comes before each look at it.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Screen.h"
#include "engine/render/RenderModule.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {
// Needs an array of at least three numbers, since indexing a const JSON array does no bounds
// check.
Vector3 V3(const nlohmann::json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }
}  // namespace

TEST(Camera, ScreenPointToRayFollowsTheConventionsTable) {
    TestWorld world;
    std::ifstream in(std::string(WHIP_SOURCE_DIR) + "/tests/data/conventions.json");
    ASSERT_TRUE(in) << "tests/data/conventions.json";
    // A missing key gives a null value here, which counts as empty, so the next check stops the
    // test instead of letting it pass over no rows.
    nlohmann::json table = nlohmann::json::parse(in)["screen_point_to_ray"];
    ASSERT_FALSE(table.empty());
    for (const auto& row : table) {
        const auto& c = row["camera"];
        Screen::SetSize(c["screen"][0].get<int>(), c["screen"][1].get<int>());
        Camera* cam = MakeCamera("cam", V3(c["position"]), V3(c["euler"]));
        cam->fieldOfView = c["fieldOfView"].get<float>();
        Vector2 pixel(row["pixel"][0].get<float>(), row["pixel"][1].get<float>());
        Ray ray = cam->ScreenPointToRay(pixel);
        Vector3 want = V3(row["direction"]);
        EXPECT_NEAR(ray.direction.x, want.x, 1e-5f) << row.dump();
        EXPECT_NEAR(ray.direction.y, want.y, 1e-5f) << row.dump();
        EXPECT_NEAR(ray.direction.z, want.z, 1e-5f) << row.dump();
        // The ray starts on the near plane.
        EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform().position(), cam->transform().forward()),
                    cam->nearClipPlane, 1e-5f);
        // Destroys the whole object, not just the component, so that cameras of earlier rows do
        // not pile up in the world.
        SceneObject::DestroyImmediate(&cam->sceneObject());
    }
}

TEST(Camera, WorldToScreenPointInvertsScreenToWorldPoint) {
    TestWorld world;
    Screen::SetSize(540, 960);
    Camera* cam = MakeCamera("cam", {2, 3, -6}, {15, -20, 5});
    cam->fieldOfView = 50;
    // x and y are pixels and z is the depth from the camera: two opposite corners, a point off
    // centre and the exact middle of 540 by 960.
    for (Vector3 s : {Vector3(0, 0, 1), Vector3(540, 960, 10), Vector3(123, 700, 4.5f), Vector3(270, 480, 30)}) {
        Vector3 w = cam->ScreenToWorldPoint(s);
        Vector3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 1e-2f);
        EXPECT_NEAR(back.y, s.y, 1e-2f);
        EXPECT_NEAR(back.z, s.z, 1e-3f);
        // The ray through the same pixel passes through that point.
        Ray r = cam->ScreenPointToRay(s.xy());
        // Two unit vectors have a dot product of 1 when they point the same way. The tolerance of
        // 1e-5 allows about a quarter of a degree. The point must lie beyond the ray's origin, or
        // the direction would flip.
        Vector3 toPoint = (w - r.origin).normalized();
        EXPECT_NEAR(Vector3::Dot(toPoint, r.direction), 1.0f, 1e-5f);
    }
    // Behind the camera: negative depth.
    EXPECT_LT(cam->WorldToScreenPoint(cam->transform().position() - cam->transform().forward() * 3).z, 0);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    TestWorld world;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera("plain", {}, {});
    Camera* first = MakeCamera("first", {}, {}, "MainCamera");
    Camera* second = MakeCamera("second", {}, {}, "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object takes the camera out just as disabling the component did above.
    second->sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::current(), plain);  // no main camera: the enabled one of least depth
}

TEST(Camera, TheCurrentCameraDrawsAndCamerasAboveItDrawOverIt) {
    TestWorld world;
    Camera* main = MakeCamera("main", {}, {}, "MainCamera");
    Camera* overlay = MakeCamera("overlay", {}, {});
    overlay->depth = 5;
    overlay->clearFlags = CameraClearFlags::Depth;
    Camera* creative = MakeCamera("creative", {}, {});
    creative->SetEnabled(false);
    creative->clearFlags = CameraClearFlags::SolidColor;

    world.Step();
    // Reads the report at the time of the call, so the names are those of the latest step, in
    // drawing order.
    auto views = [] {
        std::vector<std::string> out;
        for (auto& v : RenderModule::lastFrameReport().views) out.push_back(v.camera ? v.camera->name() : "?");
        return out;
    };
    EXPECT_EQ(views(), (std::vector<std::string>{"main", "overlay"}));

    // Switched on the way the creative camera does it: chosen first, enabled after.
    Camera::SetCurrent(creative);
    EXPECT_EQ(Camera::current(), main) << "a chosen camera counts only while enabled";
    creative->SetEnabled(true);
    world.Step();
    EXPECT_EQ(Camera::current(), creative);
    // The main camera is still enabled but gives up its place to the chosen one, while the overlay
    // stays because its depth is higher.
    EXPECT_EQ(views(), (std::vector<std::string>{"creative", "overlay"}));
    EXPECT_EQ(RenderModule::lastFrameReport().views[0].clearFlags, CameraClearFlags::SolidColor);

    // And back.
    Camera::SetCurrent(main);
    creative->SetEnabled(false);
    world.Step();
    EXPECT_EQ(views(), (std::vector<std::string>{"main", "overlay"}));
}
