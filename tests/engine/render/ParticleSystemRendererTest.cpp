/*
 * Follows particles from emission to the mesh their renderer builds, with one world step before
 * any exist and one after a burst. Every particle sits still at the object's position, so the
 * vertices, corner offsets and bounds can be predicted exactly.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/render/RenderModule.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

TEST(ParticleSystemRenderer, DrawsOneCameraFacingQuadPerParticleInsideItsBounds) {
    TestWorld world;
    UseRepositoryAssets();
    ParticlesModule::Install();
    MakeCamera("cam", {0, 0, -10}, {}, "MainCamera");
    SceneObject* fx = SceneObject::Create("fx");
    fx->transform().SetPosition({1, 2, 3});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSize = {0.5f, 0.5f};
    ps->startSpeed = {0, 0};
    // With no radius and no speed the particles stay at the object's position, (1, 2, 3).
    ps->shapeRadius = 0;
    ps->startColor = {{1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}};
    auto* r = fx->AddComponent<ParticleSystemRenderer>();
    world.Step();
    EXPECT_FALSE(r->isVisible()) << "no particles, nothing to see";

    ps->Emit(7);
    world.Step();
    const Mesh& m = r->mesh();
    // Seven quads give 7 * 4 = 28 vertices and 7 * 6 = 42 indices.
    ASSERT_EQ(m.vertices().size(), 28u);
    ASSERT_EQ(m.triangles().size(), 42u);
    for (size_t i = 0; i < m.vertices().size(); ++i) {
        // All four corners share the particle's centre; the normal carries the offset, half the
        // size of 0.5, with a sign that differs by corner.
        EXPECT_NEAR(Vector3::Distance(m.vertices()[i], {1, 2, 3}), 0.0f, 1e-4f);
        // The corner offsets span the particle's size; the shader turns them to face the camera.
        EXPECT_NEAR(std::fabs(m.normals()[i].x), 0.25f, 1e-5f);
        EXPECT_NEAR(std::fabs(m.normals()[i].y), 0.25f, 1e-5f);
        EXPECT_EQ(m.colors()[i], (Color{1, 0.5f, 0, 1}));
    }
    EXPECT_GE(r->bounds().extents.x, 0.25f) << "the bounds hold the corners";
    EXPECT_TRUE(r->isVisible());
    // Checked before material() is called, since that call gives the renderer a material of its
    // own.
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->material().shader()->name(), "Particles") << "a copy of the particle material, not the lit one";
    EXPECT_FALSE(r->castShadows);
}
