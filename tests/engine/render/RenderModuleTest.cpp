// The frame's drawing as the overlays use it, headless.
#include "engine/render/RenderModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

// No camera exists in this test, so the overlay drawers are the sole source of draw calls.
TEST(RenderModule, AThrowingOverlayDrawerLeavesNoStateStuck) {
    TestWorld w;
    UseRepositoryAssets();
    RenderModule::Install();
    const Mesh& quad = Mesh::Primitive(PrimitiveType::Quad);
    const Material& material = RenderModule::defaultMaterial();
    struct Case {
        const char* name;
        void (*fail)();
        const char* reason;
    };
    // One failure carries a message and the other has none to offer, so the log must fall back on
    // a fixed text.
    const Case cases[] = {{"a std::exception", [] { throw std::runtime_error("no font"); }, "no font"},
                          {"anything else", [] { throw 3; }, "an exception that is not a std::exception"}};
    for (const Case& c : cases) {
        // Makes the count of error lines below cover this case alone.
        w.ClearLines();
        int afterDrawing = 0;
        // Draws, then fails: what it drew is dropped.
        int failing = RenderModule::AddOverlayDrawer(10, [&] {
            // Submitting before the failure matters: without an item already queued there would be
            // nothing to drop.
            RenderModule::DrawScreenMesh(quad, material);
            c.fail();
        });
        int drawing = RenderModule::AddOverlayDrawer(20, [&] {
            RenderModule::DrawScreenMesh(quad, material);
            ++afterDrawing;
        });
        w.Step();
        EXPECT_EQ(RenderModule::lastDrawnFrame(), Time::frameCount()) << c.name << ": the frame was drawn to its end";
        EXPECT_EQ(afterDrawing, 1) << c.name << ": the next drawer still drew";
        EXPECT_EQ(RenderModule::lastFrameReport().drawCalls, 1) << c.name << ": only the item of the drawer that ended";
        EXPECT_EQ(w.CountLines(std::string("[error] overlay drawer of the render module failed: ") + c.reason), 1)
            << c.name;

        // Once it is gone the next frame is a plain one.
        RenderModule::RemoveOverlayDrawer(failing);
        // The count of draw calls must stay at 1, which also shows that nothing from the failed
        // frame was carried over.
        w.Step();
        EXPECT_EQ(afterDrawing, 2) << c.name;
        EXPECT_EQ(RenderModule::lastFrameReport().drawCalls, 1) << c.name;
        // The drawer holds a reference to afterDrawing, which ends with this round of the loop, so
        // it must be gone before then.
        RenderModule::RemoveOverlayDrawer(drawing);
    }
}

namespace {

// Writes down what the module hands it, in order; draws nothing but says it does (so the sun casts shadows).
class RecordingDevice : public RenderDevice {
public:
    explicit RecordingDevice(std::string& log) : log_(log) {}
    bool drawsPixels() const override { return true; }
    void BeginFrame(int, int) override { log_ += "begin "; }
    void DrawShadowMap(const LightingInfo&, std::span<const DrawItem> casters) override {
        // The number is how many items the call was handed, so one caster is written as "shadow1".
        log_ += "shadow" + std::to_string(casters.size()) + " ";
    }
    void DrawView(const ViewInfo&, const LightingInfo&, std::span<const DrawItem> items) override {
        log_ += "view" + std::to_string(items.size()) + " ";
    }
    void ContinueView(std::span<const DrawItem> items) override {
        log_ += "more" + std::to_string(items.size()) + " ";
        // Queue 2500 is the border: an opaque item arriving here would mean the view was split in
        // the wrong place.
        for (const DrawItem& i : items) EXPECT_GT(i.queue, 2500) << "only blended items follow the opaque ones";
    }
    void DrawScreen(std::span<const DrawItem> items, int, int) override {
        log_ += "screen" + std::to_string(items.size()) + " ";
    }
    void EndFrame() override { log_ += "end"; }
    // Leaves a bar in the log, so its place shows after which pass the module waited.
    void Finish() override { log_ += "| "; }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void Release(GpuResource&) override {}

private:
    // Not owned: the test's string has to outlive the device.
    std::string& log_;
};

}  // namespace

TEST(RenderModule, EachPassIsTimedAndWaitedForOnlyWhenAsked) {
    TestWorld w;
    UseRepositoryAssets();
    std::string log;
    RenderModule::SetDevice(std::make_unique<RecordingDevice>(log));
    MakeCamera("cam", {0, 1, -4}, {10, 0, 0}, "MainCamera");
    SceneObject* sun = SceneObject::Create("sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    // A light with shadows is what brings about the shadow pass, and with it the first count in
    // the expected log.
    sun->AddComponent<Light>()->shadows = LightShadows::Hard;
    MakeShape("opaque", PrimitiveType::Cube, {0, 0, 0});
    MakeShape("blended", PrimitiveType::Sphere, {1, 0, 0})
        ->SetSharedMaterial(Material::Create(Shader::Find("LitTransparent"), "Glass"));
    const Mesh& quad = Mesh::Primitive(PrimitiveType::Quad);
    int drawer = RenderModule::AddOverlayDrawer(0, [&] { RenderModule::DrawScreenMesh(quad, RenderModule::defaultMaterial()); });

    struct Case {
        bool finish;
        const char* calls;
    };
    // The cube is the one caster and the one opaque item, the blended sphere follows as "more1",
    // and the overlay's quad is "screen1". With waiting on, a bar follows the start and each pass,
    // but not the end.
    const Case cases[] = {{false, "begin shadow1 view1 more1 screen1 end"},
                          {true, "begin | shadow1 | view1 | more1 | screen1 | end"}};
    for (const Case& c : cases) {
        RenderModule::SetFinishEachPass(c.finish);
        log.clear();
        w.Step();
        EXPECT_EQ(log, c.calls) << "finish " << c.finish;
        const RenderFrameReport::Passes& p = RenderModule::lastFrameReport().passes;
        // Durations vary with the machine, so the check goes no further than that none is
        // negative.
        for (double ms : {p.cull, p.shadow, p.scene, p.transparent, p.ui}) EXPECT_GE(ms, 0.0);
    }
    // These settings belong to the module and not to the test, so they are put back. Dropping the
    // device also ends its use of log before the string goes.
    RenderModule::SetFinishEachPass(false);
    RenderModule::RemoveOverlayDrawer(drawer);
    RenderModule::SetDevice(nullptr);
}

TEST(RenderModule, OpaqueObjectsOfOneMeshAndLookDrawInOneInstancedItemEachInItsPlaceAndColour) {
    TestWorld w;
    UseRepositoryAssets();
    auto owned = std::make_unique<CapturingDevice>();
    // Taken before ownership moves to the module; the object stays where it is, so the reference
    // holds until the device is replaced at the end.
    CapturingDevice& device = *owned;
    RenderModule::SetDevice(std::move(owned));
    MakeCamera("cam", {0, 2, -8}, {10, 0, 0}, "MainCamera");
    SceneObject* sun = SceneObject::Create("sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadows = LightShadows::Hard;
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    // The cubes stand at x = -1.5, -0.5, 0.5 and 1.5, values a float holds exactly, so the search
    // below can compare with ==. Their colours differ, but colour travels with each instance and
    // does not split the item.
    for (int i = 0; i < 4; ++i) MakeShape("cube", PrimitiveType::Cube, {i - 1.5f, 0, 0})->SetColor(colours[i]);
    // Another value than the colour: a look of its own.
    MakeShape("grey", PrimitiveType::Cube, {0, 1.5f, 0})->material().SetFloat("_HSV_S", -1);
    // Blended ones keep their back-to-front order, one by one.
    Material* glass = Material::Create(Shader::Find("LitTransparent"), "Glass");
    // The near sphere is made first, so drawing in order of creation would fail the check that the
    // far one comes first.
    MakeShape("near glass", PrimitiveType::Sphere, {0, 0, -3})->SetSharedMaterial(glass);
    MakeShape("far glass", PrimitiveType::Sphere, {0, 0, 3})->SetSharedMaterial(glass);
    w.Step();

    EXPECT_EQ(device.viewItems, 4) << "the four cubes in one, the grey one, the two glass spheres";
    int instances = 0;
    for (int i = 0; i < 4; ++i)
        for (const CapturingDevice::Drawn& d : device.view)
            if (d.instanced && d.matrix.m[12] == i - 1.5f && d.matrix.m[13] == 0) {
                // The grey cube is at y = 1.5 and the spheres are not instanced, so just the four
                // coloured cubes get this far.
                ++instances;
                EXPECT_EQ(d.color, colours[i]) << i;
            }
    EXPECT_EQ(instances, 4);
    // Four instances, the grey cube and two spheres make 7. The spheres take places 5 and 6
    // because blended items follow the opaque ones.
    ASSERT_EQ(device.view.size(), 7u);
    EXPECT_FALSE(device.view[5].instanced);
    EXPECT_EQ(device.view[5].matrix.m[14], 3.0f) << "the far sphere first";
    EXPECT_EQ(device.view[6].matrix.m[14], -3.0f);
    EXPECT_EQ(device.shadowItems, 1) << "the five cubes cast in one item: the shadow map reads no material";
    EXPECT_EQ(device.shadow.size(), 5u);
    // Four instances in the view and five in the shadow map; the grey cube, alone in its view
    // item, is not counted there.
    EXPECT_EQ(RenderModule::lastFrameReport().instanced, 9);
    RenderModule::SetDevice(nullptr);
}

TEST(RenderModule, HeadlessFramesCountTheItemsADrawingDeviceIsHanded) {
    TestWorld w;
    UseRepositoryAssets();
    MakeCamera("cam", {0, 1, -6}, {10, 0, 0}, "MainCamera");
    MakeShape("opaque", PrimitiveType::Cube, {0, 0, 0});
    MakeShape("blended", PrimitiveType::Sphere, {1.5f, 0, 0})
        ->SetSharedMaterial(Material::Create(Shader::Find("LitTransparent"), "Glass"));
    Material* glass = Material::Create(Shader::Find("LitTransparent"), "Glass2");
    MakeShape("two looks", PrimitiveType::Cube, {-1.5f, 0, 0})
        ->SetSharedMaterials({Material::Create(Shader::Find("Lit"), "Stone"), glass});
    // The camera at z = -6 looks towards +z, so this cube is out of sight: it counts among the 4
    // renderers but not the 3 visible ones.
    MakeShape("behind", PrimitiveType::Cube, {0, 0, -20});
    // Without batching a drawing device gets one item per material of each renderer the camera sees.
    RenderModule::SetBatching(false);
    std::string log;
    RenderModule::SetDevice(std::make_unique<RecordingDevice>(log));
    w.Step();
    // A copy, because the next step overwrites the module's report.
    const RenderFrameReport drawn = RenderModule::lastFrameReport();
    // The opaque half holds the plain cube and the stone look; the blended half holds the sphere
    // and the second look of the same cube. There is no sun, hence no shadow pass.
    EXPECT_EQ(log, "begin view2 more2 end");
    RenderModule::SetDevice(nullptr);
    // The headless frame runs with batching on and must still count 4 items, as the unbatched
    // frame did.
    RenderModule::SetBatching(true);
    w.Step();
    const RenderFrameReport& headless = RenderModule::lastFrameReport();
    ASSERT_EQ(headless.views.size(), 1u);
    ASSERT_EQ(drawn.views.size(), 1u);
    EXPECT_EQ(headless.views[0].items, drawn.views[0].items);
    EXPECT_EQ(headless.views[0].items, 4);
    EXPECT_EQ(headless.drawCalls, drawn.drawCalls);
    EXPECT_EQ(headless.renderers, 4);
    EXPECT_EQ(headless.visibleRenderers, 3);
}
