// The effect templates of assets/templates, loaded as the game loads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetsModule.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderModule.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

void Register() {
    AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
    TypeRegistry& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    AssetsModule::RegisterTypes(r);
    ParticlesModule::RegisterTypes(r);
    RenderModule::RegisterTypes(r);
}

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
            EXPECT_LT(Vector3::Distance(p->WorldPosition(p->particles()[0]), {1, 2, 3}), 1.0f) << path;
        }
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
    ASSERT_GE(systems.size(), 3u);
    w.Step(3);
    std::vector<Color> colours;
    for (ParticleSystem* p : systems) {
        ASSERT_GT(p->particleCount(), 0);
        for (const Particle& q : p->particles()) EXPECT_GT(q.velocity.y, 0) << "launched upwards";
        colours.push_back(p->particles()[0].startColor);
    }
    EXPECT_FALSE(colours[0] == colours[1]);
    w.StepSeconds(7);
    Ref<SceneObject> alive(confetti);
    EXPECT_TRUE(alive);
    for (ParticleSystem* p : systems) EXPECT_TRUE(p->IsStopped()) << "a shower, not a fountain";
}
