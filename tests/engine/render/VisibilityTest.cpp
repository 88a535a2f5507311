// isVisible and bounds as the object picker and the game read them, in headless runs.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

TEST(Visibility, ARendererIsVisibleWhenItsBoundsMeetAnEnabledCamerasView) {
    TestWorld world;
    UseRepositoryAssets();
    // With no rotation the camera looks along +z, so an object at z = -20 is behind it.
    Camera* cam = MakeCamera("cam", {0, 0, -10}, {}, "MainCamera");
    struct Case {
        const char* name;
        Vector3 position;
        bool visible;
    };
    std::vector<std::pair<Case, MeshRenderer*>> cases;
    // The box decides, not the centre. The cube at x = -3.3 is one unit wide and reaches from -3.8
    // to -2.8, so a view border within that span still meets it. The cube at the camera's own
    // place surrounds it and extends half a unit ahead.
    for (Case c : {Case{"ahead", {0, 0, 0}, true}, Case{"behind", {0, 0, -20}, false},
                   Case{"far left", {-40, 0, 0}, false}, Case{"at the edge", {-3.3f, 0, 0}, true},
                   Case{"beyond the far plane", {0, 0, 2000}, false}, Case{"inside the near plane", {0, 0, -10}, true}})
        cases.emplace_back(c, MakeShape(c.name, PrimitiveType::Cube, c.position));
    EXPECT_FALSE(cases[0].second->isVisible()) << "nothing is visible before a frame is drawn";
    world.Step();
    for (auto& [c, r] : cases) EXPECT_EQ(r->isVisible(), c.visible) << c.name;

    // Moving out of view shows in the next drawn frame.
    cases[0].second->transform().SetPosition({0, 0, -30});
    // The object is already behind the camera, yet the answer is still true: isVisible reports the
    // last drawn frame and does not test the bounds when called.
    EXPECT_TRUE(cases[0].second->isVisible());
    world.Step();
    EXPECT_FALSE(cases[0].second->isVisible());

    // A disabled camera sees nothing.
    cam->SetEnabled(false);
    // The frame must clear the earlier results even though no enabled camera is left; "at the
    // edge" and "inside the near plane" were visible until now.
    world.Step();
    for (auto& [c, r] : cases) EXPECT_FALSE(r->isVisible()) << c.name;
}

TEST(Visibility, HiddenRenderersAreNotVisibleAndAnyEnabledCameraCounts) {
    TestWorld world;
    UseRepositoryAssets();
    MakeCamera("main", {0, 0, -10}, {}, "MainCamera");
    // Turned by 90 degrees about y, this camera looks along +x, and the cube at (30, 0, -15) is 20
    // units ahead of it. The main camera at z = -10 has that cube behind it.
    Camera* other = MakeCamera("side", {10, 0, -15}, {0, 90, 0});
    auto* disabled = MakeShape("disabled", PrimitiveType::Sphere, {0, 0, 0});
    disabled->SetEnabled(false);
    auto* inactive = MakeShape("inactive", PrimitiveType::Sphere, {0, 1, 0});
    inactive->sceneObject().SetActive(false);
    auto* meshless = SceneObject::Create("meshless")->AddComponent<MeshRenderer>();
    // A renderer may be without a mesh. It stands at the origin, in the main camera's view, and
    // must still count as not visible.
    meshless->SetMesh(nullptr);
    // Behind the main camera but in front of the side camera, which looks along +x.
    auto* sideOnly = MakeShape("side only", PrimitiveType::Cube, {30, 0, -15});
    world.Step();
    EXPECT_FALSE(disabled->isVisible());
    EXPECT_FALSE(inactive->isVisible());
    EXPECT_FALSE(meshless->isVisible());
    EXPECT_TRUE(sideOnly->isVisible()) << "seen by an enabled camera that does not draw";
    // Two cameras are enabled but one view is drawn, so visibility cannot be derived from the
    // drawn views alone.
    EXPECT_EQ(RenderModule::lastFrameReport().views.size(), 1u);
    other->SetEnabled(false);
    world.Step();
    EXPECT_FALSE(sideOnly->isVisible());
    disabled->SetEnabled(true);
    // Enabling takes effect with the next drawn frame, so the Step has to come before the check.
    world.Step();
    EXPECT_TRUE(disabled->isVisible());
}

TEST(Visibility, BoundsFollowTheObjectOrTheRootBone) {
    TestWorld world;
    UseRepositoryAssets();
    MakeCamera("main", {0, 0, -10}, {}, "MainCamera");
    auto* box = MakeShape("box", PrimitiveType::Cube, {1, 2, 3});
    box->transform().SetLocalScale({2, 4, 1});
    box->transform().SetEulerAngles({0, 90, 0});
    // No Step lies between the setters and this read, so bounds must follow the transform at once,
    // unlike isVisible.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-4f);
    EXPECT_NEAR(b.center.y, 2, 1e-4f);
    EXPECT_NEAR(b.size().x, 1, 1e-4f);  // turned a quarter: depth and width swap
    EXPECT_NEAR(b.size().y, 4, 1e-4f);
    EXPECT_NEAR(b.size().z, 2, 1e-4f);

    SceneObject* bone = SceneObject::Create("bone");
    bone->transform().SetPosition({0, 0, 50});
    auto* skin = SceneObject::Create("skin")->AddComponent<SkinnedMeshRenderer>(PrimitiveType::Sphere);
    world.Step();
    // Without a root bone the renderer is placed by its own transform at the origin.
    EXPECT_TRUE(skin->isVisible());
    skin->rootBone = &bone->transform();
    bone->transform().SetPosition({0, 0, -50});
    world.Step();
    // The skin's own object has not moved from the origin; the root bone at z = -50 alone takes
    // the bounds behind the camera.
    EXPECT_FALSE(skin->isVisible());
    EXPECT_NEAR(skin->bounds().center.z, -50, 1e-4f);
}

TEST(Visibility, TheReportCountsWhatWasDrawn) {
    TestWorld world;
    UseRepositoryAssets();
    MakeCamera("main", {0, 0, -10}, {}, "MainCamera");
    // The cubes stand at x = 0, 20, up to 180. Seen from 10 units away, just the first is in view,
    // so 10 renderers give one visible renderer and one drawn item.
    for (int i = 0; i < 10; ++i) MakeShape("shape", PrimitiveType::Cube, {static_cast<float>(i) * 20.0f, 0, 0});
    world.Step();
    const RenderFrameReport& r = RenderModule::lastFrameReport();
    EXPECT_EQ(r.renderers, 10);
    EXPECT_EQ(r.visibleRenderers, 1);
    ASSERT_EQ(r.views.size(), 1u);
    EXPECT_EQ(r.views[0].items, 1);
    // Equal frame numbers show that the Step just taken drew a frame, though no window is open.
    EXPECT_EQ(RenderModule::lastDrawnFrame(), Time::frameCount());
}
