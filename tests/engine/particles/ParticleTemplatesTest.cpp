// The effect templates of assets/templates, loaded as the game loads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetsModule.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TemplatePool.h"
#include "engine/core/Behaviour.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderModule.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// A component naming an effect, as the game's hit and pick-up components do.
struct EffectUser : Behaviour {
    // Filled from scene data through the "effect" field. Naming a template here is what gives the
    // level's load something to make a pool for.
    TemplateRef effect;
};

// Points asset lookup at the source tree's assets directory, so that paths such as
// templates/HitFX.json resolve, then registers the modules' component types and EffectUser. Each
// test here calls it before making its world, because scene and template data name component types
// by string.
void Register() {
    AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    AssetsModule::RegisterTypes(r);
    ParticlesModule::RegisterTypes(r);
    RenderModule::RegisterTypes(r);
    r.Add<EffectUser, Behaviour>("EffectUser").Field("effect", &EffectUser::effect);
}

// A copy of what the effect showed, so two runs can be compared after their worlds are gone. The
// vectors are filled system by system and particle by particle, so comparing them with == also
// compares the order.
struct Drawn {
    int count = 0;
    std::vector<Color> colours;
    std::vector<Vector3> positions;
    int quads = 0;
};

// What the effect's systems show after a few frames of play.
Drawn Look(SceneObject* fx) {
    Drawn d;
    for (ParticleSystem* p : fx->GetComponentsInChildren<ParticleSystem>()) {
        d.count += p->particleCount();
        for (const Particle& q : p->particles()) {
            d.colours.push_back(p->CurrentColor(q));
            d.positions.push_back(p->WorldPosition(q));
        }
        if (auto* r = p->GetComponent<ParticleSystemRenderer>()) {
            r->PrepareDraw();
            // Each particle quad has four vertices: a mesh of 48 vertices adds 12 quads.
            d.quads += static_cast<int>(r->mesh().vertices().size() / 4);
        }
    }
    return d;
}

// The second of two hit effects played one after the other in a level naming the effect twice, with the pools
// of a level's load or without.
Drawn SecondHit(bool pooled, long long* secondAllocations, std::string* problem) {
    TestWorld w;
    ParticlesModule::Install();
    const char* scene = R"({"objects": [
        {"name": "a", "components": [{"type": "EffectUser", "fields": {"effect": {"template": "templates/HitFX.json"}}}]},
        {"name": "b", "components": [{"type": "EffectUser", "fields": {"effect": {"template": "templates/Explosion.json"}}}]},
        {"name": "c", "components": [{"type": "EffectUser", "fields": {"effect": {"template": "templates/HitFX.json"}}}]}]})";
    if (!w.LoadScene(scene)) *problem += "|the scene did not load";
    // Dropping the pools after the load keeps the scene the same in both runs; what differs is
    // where Instantiate gets its object.
    if (!pooled) TemplatePool::Reset();
    if (pooled != TemplatePool::HasPool(TemplateRef{"templates/HitFX.json"})) *problem += "|the level's load made no pool";
    const TemplateRef hit{"templates/HitFX.json"};
    SceneObject* first = Instantiate(hit, Vector3(1, 2, 3), Quaternion::identity());
    // A Ref turns false once its object is destroyed, so it can still be asked after the steps
    // below, when the raw pointer may dangle.
    Ref<SceneObject> firstAlive(first);
    // The first effect is played and drawn before counting starts, so buffers grown on first use
    // fall outside the measured stretch.
    w.Step(3);
    Look(first);
    // Long enough for the effect to finish: the pooled one is then parked, the unpooled one
    // destroyed.
    w.StepSeconds(2);
    if (!pooled && firstAlive) *problem += "|a fresh effect outlived its play";
    // Spawned, played and parked again: the pooled one allocates nothing on the way.
    AllocationScope scope;
    SceneObject* second = Instantiate(hit, Vector3(-1, 0.5f, 2), Quaternion::identity());
    w.Step(3);
    // Read before Look, whose growing vectors allocate and would be counted too.
    long long allocations = scope.allocations();
    Drawn d = Look(second);
    if (pooled) {
        // The pointers are compared in the pooled run alone; in the other one the first object is
        // gone and its address may have been used again.
        if (second != first) *problem += "|the pooled effect was not reused";
        // A new scope opened after Look, so the rest of the play and the parking are counted
        // without the snapshot's own allocations.
        AllocationScope rest;
        w.StepSeconds(2);
        allocations += rest.allocations();
        if (TemplatePool::ParkedCount(hit) < 3) *problem += "|the effect did not go back to its pool";
    }
    *secondAllocations = allocations;
    return d;
}

}  // namespace

TEST(ParticleTemplates, APooledEffectSpawnedAgainAllocatesNothingAndLooksAsAFreshOneDoes) {
    Register();
    AllocationCounter::RequireInstalled("engine_particles_tests");
    // No run can count -1, so a result left unwritten would fail both allocation checks.
    long long pooledAllocations = -1, freshAllocations = -1;
    std::string problem;
    // Both runs append to the same problem string, so a message from the pooled run shows up in
    // the second check as well.
    Drawn pooled = SecondHit(true, &pooledAllocations, &problem);
    EXPECT_EQ(problem, "");
    Drawn fresh = SecondHit(false, &freshAllocations, &problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(pooledAllocations, 0) << "spawned from its pool, played and parked again";
    EXPECT_GT(freshAllocations, 0) << "made from its template";
    // Two effects that show nothing would compare equal, so the comparisons below mean something
    // only once this holds.
    ASSERT_GT(fresh.count, 0);
    EXPECT_EQ(pooled.count, fresh.count);
    EXPECT_EQ(pooled.quads, fresh.quads);
    EXPECT_EQ(pooled.colours, fresh.colours) << "the same seeds, drawn in the same order";
    EXPECT_EQ(pooled.positions, fresh.positions);
}

namespace {

}  // namespace

// A burst at the place it is made, drawn by a renderer, that removes itself once it is over.
TEST(ParticleTemplates, HitExplosionAndPickUpEffectsBurstWhereTheyAreMadeAndGoAway) {
    Register();
    for (const char* path : {"templates/HitFX.json", "templates/Explosion.json", "templates/PickupFX.json"}) {
        TestWorld w;
        SceneObject* fx = Instantiate(TemplateRef{path}, Vector3(1, 2, 3), Quaternion::identity());
        ASSERT_NE(fx, nullptr) << path << "\n" << (w.lines().empty() ? "" : w.lines().back());
        Ref<SceneObject> alive(fx);
        std::vector<ParticleSystem*> systems = fx->GetComponentsInChildren<ParticleSystem>();
        ASSERT_FALSE(systems.empty()) << path;
        w.Step(2);
        for (ParticleSystem* p : systems) {
            EXPECT_NE(p->GetComponent<ParticleSystemRenderer>(), nullptr) << path;
            ASSERT_GT(p->particleCount(), 0) << path << ": " << p->sceneObject().name;
            // WorldPosition is used so that the check holds whatever space a system simulates in.
            // After two frames the first particle must still be within one unit of the spawn
            // point.
            EXPECT_LT(Vector3::Distance(p->WorldPosition(p->particles()[0]), {1, 2, 3}), 1.0f) << path;
        }
        // The systems' pointers must not be used after this wait, since the effect removes itself
        // along with its components.
        w.StepSeconds(3);
        EXPECT_FALSE(alive) << path << " is destroyed once it has played";
    }
}

TEST(ParticleTemplates, ConfettiShootsUpInSeveralColoursAndStaysInTheScene) {
    Register();
    TestWorld w;
    SceneObject* confetti = Instantiate(TemplateRef{"templates/Confetti.json"});
    ASSERT_NE(confetti, nullptr);
    std::vector<ParticleSystem*> systems = confetti->GetComponentsInChildren<ParticleSystem>();
    // One colour is stored per system, so this also guards the reads of colours[0] and colours[1]
    // below.
    ASSERT_GE(systems.size(), 3u);
    w.Step(3);
    std::vector<Color> colours;
    for (ParticleSystem* p : systems) {
        ASSERT_GT(p->particleCount(), 0);
        // Three frames in, gravity has had little time to slow the launch, so each particle must
        // still be rising.
        for (const Particle& q : p->particles()) EXPECT_GT(q.velocity.y, 0) << "launched upwards";
        colours.push_back(p->particles()[0].startColor);
    }
    EXPECT_FALSE(colours[0] == colours[1]);
    w.StepSeconds(7);
    Ref<SceneObject> alive(confetti);
    EXPECT_TRUE(alive);
    for (ParticleSystem* p : systems) EXPECT_TRUE(p->IsStopped()) << "a shower, not a fountain";
}
