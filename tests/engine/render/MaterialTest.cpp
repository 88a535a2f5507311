/*
 * Checks how a material stores values by name or id, how a renderer swaps a shared material for
 * its own copy, and how versions tell materials apart. The asset root is set before a shader is
 * looked up, and the tests with scene objects open a TestWorld first. The copy tests colour the
 * shared material before copying, then change one side and read the other, so a value leaking
 * either way shows up.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

TEST(Material, KeepsNamedValuesOfEveryKind) {
    UseRepositoryAssets();
    Material m(Shader::Find("Lit"));
    EXPECT_EQ(m.color(), Color::white());
    m.SetFloat("_HSV_S", -1);
    m.SetInt("GraphValues_Length", 150);
    m.SetColor("_GoodColor", Color::green());
    int id = Shader::PropertyToID("_HSV_V");
    EXPECT_EQ(id, Shader::PropertyToID("_HSV_V"));
    EXPECT_EQ(Shader::PropertyName(id), "_HSV_V");
    // Set through the id and read back below through the name, so both must reach the same slot.
    m.SetFloat(id, 0.25f);
    EXPECT_EQ(m.GetFloat("_HSV_S"), -1);
    EXPECT_EQ(m.GetFloat("_HSV_V"), 0.25f);
    EXPECT_EQ(m.GetInt("GraphValues_Length"), 150);
    EXPECT_EQ(m.GetColor("_GoodColor"), Color::green());
    // Unset values read as nothing.
    EXPECT_EQ(m.GetFloat("_Nothing"), 0);
    // An unset named colour reads as clear, unlike the main colour, which starts out white.
    EXPECT_EQ(m.GetColor("_Nothing"), Color::clear());
    EXPECT_TRUE(m.GetFloatArray("_Nothing").empty());
    // The lit shader declares the shifts the enemies use; setting an undeclared one is harmless.
    EXPECT_TRUE(m.HasProperty("_HSV_S"));
    EXPECT_TRUE(m.HasProperty("_HSV_V"));
    // The reads of this name above must not have created it.
    EXPECT_FALSE(m.HasProperty("_Nothing"));
}

TEST(Material, AFloatArrayKeepsTheLengthItWasFirstSetWith) {
    UseRepositoryAssets();
    Material m(Shader::Find("GraphFull"));
    // The 512 values fix the length; 150 is then a shorter write and 600 a longer one.
    std::vector<float> zeros(512, 0.0f), some(150, 0.5f), many(600, 1.0f);
    m.SetFloatArray("GraphValues", zeros);
    m.SetFloatArray("GraphValues", some);
    auto values = m.GetFloatArray("GraphValues");
    ASSERT_EQ(values.size(), 512u);
    // Index 149 is the last value the shorter write reached; 150 still holds the zero from the
    // first write, so the tail is kept and not cut off.
    EXPECT_EQ(values[149], 0.5f);
    EXPECT_EQ(values[150], 0.0f);
    m.SetFloatArray("GraphValues", many);
    EXPECT_EQ(m.GetFloatArray("GraphValues").size(), 512u);
    // Of the 600 values the first 512 are taken and the last 88 dropped.
    EXPECT_EQ(m.GetFloatArray("GraphValues")[511], 1.0f);
}

TEST(Material, ARenderersOwnMaterialIsACopyThatChangesNoOtherRenderer) {
    TestWorld world;
    UseRepositoryAssets();
    Material* shared = Material::Create(Shader::Find("Lit"), "Enemy");
    shared->SetColor(Color::red());
    auto* a = MakeShape("a", PrimitiveType::Cube, {});
    auto* b = SceneObject::Create("b")->AddComponent<SkinnedMeshRenderer>(PrimitiveType::Capsule);
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    Material& own = a->material();
    EXPECT_NE(&own, shared);
    EXPECT_EQ(&a->material(), &own) << "made once";
    EXPECT_EQ(a->sharedMaterial(), &own) << "and used in the shared one's place";
    EXPECT_EQ(own.color(), Color::red());
    own.SetFloat("_HSV_S", -1);
    own.SetColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(shared->GetFloat("_HSV_S"), 0);
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Every material of a renderer, each its own.
    b->SetSharedMaterials({shared, shared});
    // The same shared material sits in both slots, yet each slot must get its own copy.
    auto mats = b->materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], shared);
    EXPECT_NE(mats[1], shared);
    EXPECT_NE(mats[0], mats[1]);

    // Without any material a renderer's own copy starts from the default white one.
    auto* c = MakeShape("c", PrimitiveType::Sphere, {});
    EXPECT_EQ(c->material().color(), Color::white());
    EXPECT_NE(&c->material(), &RenderModule::defaultMaterial());
}

TEST(Material, PreparedOwnCopiesAreTakenUpLaterWithoutAllocating) {
    TestWorld world;
    UseRepositoryAssets();
    AllocationCounter::RequireInstalled("engine_render_tests");
    Material* shared = Material::Create(Shader::Find("Lit"), "Enemy");
    shared->SetColor(Color::red());
    auto* a = SceneObject::Create("a")->AddComponent<SkinnedMeshRenderer>(PrimitiveType::Capsule);
    a->SetSharedMaterials({shared, shared});
    a->PrepareOwnMaterials();
    EXPECT_EQ(a->sharedMaterial(), shared) << "still drawn with the shared one until taken up";

    // Declared outside the scope so that the checks on the copies can run after counting has
    // ended.
    std::span<Material* const> mats;
    {
        AllocationScope scope;
        mats = a->materials();
        // The writes are counted too: a prepared copy must take these values without growing its
        // storage.
        for (Material* m : mats) {
            m->SetFloat("_HSV_S", -1);
            m->SetFloat("_HSV_V", 0);
        }
        EXPECT_EQ(scope.allocations(), 0);
    }
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], shared);
    EXPECT_NE(mats[0], mats[1]);
    EXPECT_EQ(a->sharedMaterial(), mats[0]);
    // The second slot was copied from the red material as well, not left at the default white.
    EXPECT_EQ(mats[1]->color(), Color::red());
    EXPECT_EQ(mats[1]->GetFloat("_HSV_S"), -1);
    EXPECT_EQ(shared->GetFloat("_HSV_S"), 0);
    EXPECT_EQ(&a->material(), mats[0]) << "taken up once";

    // A shared material changed after the copy was prepared is copied afresh: the copy is never stale.
    auto* b = MakeShape("b", PrimitiveType::Cube, {});
    b->SetSharedMaterial(shared);
    b->PrepareOwnMaterials();
    // The prepared copy is still red here, so handing it out unchanged would fail the check for
    // blue.
    shared->SetColor(Color::blue());
    EXPECT_EQ(b->material().color(), Color::blue());
}

// The device skips uploading a material whose address and version it has seen: a material made where
// another was freed must not look like it.
TEST(Material, NoTwoMaterialsShareAVersion) {
    auto first = std::make_unique<Material>();
    first->SetFloat("_HSV_S", 0.5f);
    const uint64_t seen = first->version();
    first.reset();
    auto second = std::make_unique<Material>();
    // Both materials get exactly one change, so a count kept separately in each would give them
    // equal versions.
    second->SetFloat("_HSV_S", -1.0f);
    EXPECT_NE(second->version(), seen);
    const uint64_t before = second->version();
    second->SetRenderQueue(3000);
    EXPECT_NE(second->version(), before) << "the queue is a change too";
}
