// Static scenery merged when a scene loads, and what takes an object back out of its batch.
#include "engine/render/StaticBatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// With the sphere and the white cube the scene has kCubes + 2 = 7 renderers, the number behind the
// counts in the tests below.
constexpr int kCubes = 5;

// A camera, a shadow-casting sun, cubes c0..c4 at x = 1..5 in five colours, a sphere and a white cube that
// casts no shadow, all of one look.
std::string Scenery() {
    std::string objects = R"(
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [3, 3, -8], "rotation": [15, 0, 0],
       "components": [{"type": "Camera"}]},
      {"id": "sun", "name": "Sun", "rotation": [50, -30, 0],
       "components": [{"type": "Light", "fields": {"shadows": "Hard"}}]},
      {"id": "ball", "name": "ball", "position": [3, 1.5, 0],
       "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [1, 1, 0, 1]}}]},
      {"id": "flat", "name": "flat", "position": [3, 0, 2],
       "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "castShadows": false}}]})";
    // Each object brings its own leading comma because the fixed part above ends without one. For
    // i = 2 this writes c2 at (3, 0, 0) with a red of 0.4.
    for (int i = 0; i < kCubes; ++i) {
        const std::string n = std::to_string(i);
        objects += R"(, {"id": "c)" + n + R"(", "name": "c)" + n + R"(", "position": [)" + std::to_string(i + 1) +
                   R"(, 0, 0], "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": [)" +
                   std::to_string(0.2 * i) + R"(, 0.5, 0.3, 1]}}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

// Loads the scenery against a capturing device and draws one frame, so a test can read batches,
// draws and the report straight after construction. RenderModule takes over the device; the raw
// pointer here is just for looking at what was drawn and is good until the destructor replaces the
// device.
struct BatchWorld {
    TestWorld world;
    CapturingDevice* device = nullptr;

    BatchWorld() {
        UseRepositoryAssets();
        RenderModule::RegisterTypes(TypeRegistry::Instance());
        auto d = std::make_unique<CapturingDevice>();
        // The pointer must be taken before the move below, which leaves d null.
        device = d.get();
        // The device has to be in place before the first Step, or that frame's draws would not be
        // captured.
        RenderModule::SetDevice(std::move(d));
        EXPECT_TRUE(world.LoadScene(Scenery())) << (world.lines().empty() ? "" : world.lines().back());
        world.Step();
    }
    // The destructor body runs before the members are destroyed, so the device is replaced while
    // world still exists.
    ~BatchWorld() { RenderModule::SetDevice(nullptr); }

    // The name must belong to an object in the scene, since Find's result is dereferenced
    // directly.
    MeshRenderer* Renderer(const char* name) { return world.Find(name)->GetComponent<MeshRenderer>(); }
    // Triangle indices of the batches the view drew.
    size_t BatchIndices() const {
        size_t n = 0;
        // Batches are recognised by their mesh name, and the size of the whole mesh is added. The
        // sum therefore shows which triangles the batch holds, however many source objects they
        // came from.
        for (const auto& d : device->view)
            if (d.mesh->name == "Static batch") n += d.mesh->triangles().size();
        return n;
    }
    // Triangle indices the shadow map drew of the batches.
    size_t BatchCasterIndices() const {
        size_t n = 0;
        // Here indexCount is added, not the mesh size: the shadow pass may draw a part of the
        // batch mesh, as the mesh also holds triangles that cast no shadow.
        for (const auto& d : device->shadow)
            if (d.mesh->name == "Static batch") n += d.indexCount;
        return n;
    }
};

// Taken from the primitive meshes themselves, so the expected sums follow the meshes if their
// triangle counts change.
const size_t kCubeIndices = Mesh::Primitive(PrimitiveType::Cube).triangles().size();
const size_t kSphereIndices = Mesh::Primitive(PrimitiveType::Sphere).triangles().size();

}  // namespace

TEST(StaticBatcher, StillSceneryOfOneLookIsMergedIntoOneDrawAndCastInOne) {
    BatchWorld w;
    const RenderFrameReport& report = RenderModule::lastFrameReport();
    for (int i = 0; i < kCubes; ++i) EXPECT_TRUE(w.Renderer(("c" + std::to_string(i)).c_str())->batched()) << i;
    EXPECT_TRUE(w.Renderer("ball")->batched()) << "another mesh of the same look joins the batch";
    EXPECT_TRUE(w.Renderer("flat")->batched()) << "one casting no shadow too";
    EXPECT_EQ(report.batched, kCubes + 2);
    // The white cube makes six cubes here, plus the sphere. The shadow sum further down has five
    // cubes, because the white one does not cast.
    EXPECT_EQ(w.BatchIndices(), (kCubes + 1) * kCubeIndices + kSphereIndices);
    EXPECT_EQ(w.device->viewItems, 1);
    ASSERT_EQ(w.device->shadowItems, 1);
    EXPECT_EQ(w.BatchCasterIndices(), kCubes * kCubeIndices + kSphereIndices)
        << "the shadow map draws the casters' triangles only";
    EXPECT_EQ(report.visibleRenderers, kCubes + 2) << "each merged renderer is still culled by itself";
    EXPECT_TRUE(w.Renderer("c0")->isVisible());

    // Drawing it again costs nothing.
    ASSERT_TRUE(AllocationCounter::IsInstalled());
    // These frames let buffers reach their lasting size first. The scope counts from its
    // construction on, so just the single Step after it has to be free of allocations.
    w.world.Step(3);
    AllocationScope scope;
    w.world.Step();
    EXPECT_EQ(scope.allocations(), 0);
    EXPECT_EQ(report.batched, kCubes + 2);
}

// Each case changes c2 and then checks three things: the batch lost exactly c2's triangles, c2 is
// drawn alone if it should be drawn at all, and a further frame does not merge it again.
TEST(StaticBatcher, AnObjectThatChangesLeavesItsBatchAndDrawsByItself) {
    const Vector3 at{3, 0, 0};  // c2
    struct Case {
        const char* name;
        std::function<void(MeshRenderer&)> change;
        bool drawn;  // still drawn (by itself, where it now is)
        Vector3 where;
    };
    // "moved" is the one case with a new place to look at. The hidden, disabled and destroyed
    // cases must leave nothing at the old place, and the rest must be drawn there as single
    // objects.
    const Case cases[] = {
        {"moved", [](MeshRenderer& r) { r.transform().SetPosition({3, 2, 0}); }, true, {3, 2, 0}},
        {"hidden", [](MeshRenderer& r) { r.sceneObject().SetActive(false); }, false, at},
        {"disabled", [](MeshRenderer& r) { r.SetEnabled(false); }, false, at},
        {"destroyed", [](MeshRenderer& r) { SceneObject::Destroy(&r.sceneObject()); }, false, at},
        {"recoloured", [](MeshRenderer& r) { r.SetColor({1, 0, 0, 1}); }, true, at},
        {"a value of its own material changed",
         [](MeshRenderer& r) { r.material().SetFloat("_HSV_S", -1); }, true, at},
        {"given another mesh", [](MeshRenderer& r) { r.SetMesh(PrimitiveType::Cylinder); }, true, at},
        {"no longer casting", [](MeshRenderer& r) { r.castShadows = false; }, true, at},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps one change from affecting the counts of the next.
        BatchWorld w;
        MeshRenderer* r = w.Renderer("c2");
        ASSERT_TRUE(r->batched()) << c.name;
        ASSERT_EQ(w.device->ViewObjectsAt(at), 0) << c.name << ": merged, it is no object of its own";
        c.change(*r);
        w.world.Step();
        // After the second Step the destroyed renderer no longer exists and r dangles, so this
        // flag guards each later use of r.
        const bool gone = std::string(c.name) == "destroyed";
        // Destroyed objects go at the end of the frame.
        if (gone) w.world.Step();
        if (!gone) {
            EXPECT_FALSE(r->batched()) << c.name;
        }
        // Seven renderers less c2 leave 6. Of these, five are cubes (four coloured ones and the
        // white one), which gives the kCubes * kCubeIndices in the next check.
        EXPECT_EQ(RenderModule::lastFrameReport().batched, kCubes + 1) << c.name;
        EXPECT_EQ(w.BatchIndices(), kCubes * kCubeIndices + kSphereIndices) << c.name << ": its triangles left the batch";
        // A lone caster adds a second shadow draw beside the batch's own. If c2 is not drawn or no
        // longer casts, the batch's draw is the one left.
        const bool casts = c.drawn && std::string(c.name) != "no longer casting";
        EXPECT_EQ(w.device->shadowItems, casts ? 2 : 1) << c.name;
        // The casters still merged are four coloured cubes and the sphere; the white cube is in
        // the batch but not in this sum.
        EXPECT_EQ(w.BatchCasterIndices(), (kCubes - 1) * kCubeIndices + kSphereIndices) << c.name;
        EXPECT_EQ(w.device->ViewObjectsAt(c.where), c.drawn ? 1 : 0) << c.name;
        // It stays out.
        w.world.Step();
        if (!gone) {
            EXPECT_FALSE(r->batched()) << c.name;
        }
        // Had c2 been merged again, no object of its own would be found here and the count would
        // drop back to 0.
        EXPECT_EQ(w.device->ViewObjectsAt(c.where), c.drawn ? 1 : 0) << c.name;
    }
}

TEST(StaticBatcher, TurnedOffEveryRendererDrawsByItselfAndANewSceneMergesAfresh) {
    BatchWorld w;
    ASSERT_TRUE(w.Renderer("c0")->batched());
    RenderModule::SetBatching(false);
    w.world.Step();
    EXPECT_FALSE(w.Renderer("c0")->batched());
    EXPECT_EQ(RenderModule::lastFrameReport().batched, 0);
    // The switch covers instancing as well, which is why the view below needs seven separate
    // items.
    EXPECT_EQ(RenderModule::lastFrameReport().instanced, 0);
    EXPECT_EQ(w.device->viewItems, kCubes + 2);
    // Batching must be on again before the load, because scenery is merged when a scene loads.
    RenderModule::SetBatching(true);

    // The next scene's load merges its own scenery, and nothing of the last scene's batches is left.
    ASSERT_TRUE(w.world.LoadScene(Scenery()));
    w.world.Step();
    EXPECT_TRUE(w.Renderer("c0")->batched());
    // The count is 7 and not 14, so the replaced scene's renderers are no longer included.
    EXPECT_EQ(RenderModule::lastFrameReport().batched, kCubes + 2);
}
