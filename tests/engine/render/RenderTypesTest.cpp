// The render types as scene files set them.
#include <gtest/gtest.h>

#include "engine/assets/DataLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

// Every assertion before world.Step() reads state that the load alone has set up; the frame drawn
// near the end is needed just for isVisible.
TEST(RenderTypes, AScenesCamerasLightsAndRenderersTakeTheirFieldsFromData) {
    TestWorld world;
    UseRepositoryAssets();
    // The scene text names its component types as strings, so the types have to be in the registry
    // before LoadScene reads them.
    RenderModule::RegisterTypes(TypeRegistry::Instance());
    // Objects A and B both refer to this path, so the file must be in place before the scene
    // loads. Its red is what tells the shared material from A's blue one further down.
    world.AddFile("data/Enemy.asset.json", R"({"type": "Material", "fields": {"shader": "Unlit",
        "color": [1, 0, 0, 1], "floats": [{"name": "_HSV_V", "value": 0.5}]}})");
    ASSERT_TRUE(world.LoadScene(R"({"objects": [
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -6], "rotation": [15, 0, 0],
       "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "farClipPlane": 80,
                       "clearFlags": "SolidColor", "backgroundColor": [0, 1, 0, 1], "depth": 2}}]},
      {"id": "sun", "name": "Sun", "rotation": [50, -30, 0],
       "components": [{"type": "Light", "fields": {"intensity": 1.2, "shadows": "Hard"}}]},
      {"id": "a", "name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere",
        "color": [0, 0, 1, 1], "material": {"asset": "data/Enemy.asset.json"}}}]},
      {"id": "b", "name": "B", "position": [2, 0, 0], "components": [{"type": "SkinnedMeshRenderer",
        "fields": {"mesh": "Capsule", "rootBone": {"ref": "a"}, "material": {"asset": "data/Enemy.asset.json"}}}]},
      {"id": "w", "name": "Whip", "components": [{"type": "TubeRenderer", "fields": {
        "bones": [{"ref": "a"}, {"ref": "b"}], "startWidth": 0.3, "sides": 6}}]}
    ]})")) << (world.lines().empty() ? "" : world.lines().back());
    // Gaps are matched by substring, so "Renderer" also covers the mesh, skinned and tube
    // renderers, while a gap that names none of the five words is passed over.
    for (const std::string& gap : TypeRegistry::Instance().CheckComplete())
        for (const char* mine : {"Material", "Camera", "Primitive", "Light", "Renderer"})
            EXPECT_EQ(gap.find(mine), std::string::npos) << gap;
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->farClipPlane, 80);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->backgroundColor, Color::green());
    EXPECT_EQ(cam->depth, 2);
    ASSERT_NE(Light::sun(), nullptr);
    EXPECT_EQ(Light::sun()->shadows, LightShadows::Hard);
    EXPECT_FLOAT_EQ(Light::sun()->intensity, 1.2f);

    auto* a = world.Find("A")->GetComponent<MeshRenderer>();
    auto* b = world.Find("B")->GetComponent<SkinnedMeshRenderer>();
    // B has no colour field, so its sharedMaterial is the loaded asset itself. The pointer serves
    // below as the identity to compare the others with.
    Material* enemy = b->sharedMaterial();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->shader()->name(), "Unlit");
    EXPECT_EQ(enemy->color(), Color::red());
    EXPECT_EQ(enemy->GetFloat("_HSV_V"), 0.5f);
    // The addresses are compared: a mesh named in data must resolve to the one shared primitive,
    // not to an equal copy.
    EXPECT_EQ(a->mesh(), &Mesh::Primitive(PrimitiveType::Sphere));
    // The colour field gave A a copy of the shared material; B still draws the shared one.
    EXPECT_EQ(a->color(), Color::blue());
    EXPECT_NE(a->sharedMaterial(), enemy);
    // baseMaterials keeps the asset that A was given even though A draws with its tinted copy. The
    // 0.5 read from that copy shows that values other than the colour came along.
    EXPECT_EQ(a->baseMaterials()[0], enemy);
    EXPECT_EQ(a->sharedMaterial()->GetFloat("_HSV_V"), 0.5f);
    // The data gives an object id, and the field ends up holding that object's Transform.
    EXPECT_EQ(b->rootBone.get(), &a->transform());
    EXPECT_EQ(world.Find("Whip")->GetComponent<TubeRenderer>()->bones.size(), 2u);

    world.Step();
    EXPECT_TRUE(a->isVisible());

    // A copy starts from the same shared material and colour.
    std::vector<LoadError> errors;
    SceneObject* copy = DataLoader::Clone(a->sceneObject(), nullptr, errors);
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(c->baseMaterials()[0], enemy);
    EXPECT_EQ(c->color(), Color::blue());
    EXPECT_NE(c->sharedMaterial(), a->sharedMaterial());
}

TEST(RenderTypes, AnUnknownShaderIsReportedOnceAndDrawsInItsColour) {
    TestWorld world;
    UseRepositoryAssets();
    Shader* s = Shader::Find("NoSuchShader");
    // The second lookup of the same name is what tests "once": a report for each lookup would make
    // the count below 2.
    Shader::Find("NoSuchShader");
    EXPECT_FALSE(s->loaded());
    EXPECT_EQ(world.CountLines("shader 'NoSuchShader'"), 1);
    EXPECT_TRUE(s->HasProperty("_Color"));
}
