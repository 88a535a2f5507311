#include "tests/game/modes/wp/WpTestRig.h"

#include "engine/animation/AnimationModule.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/TypeRegistry.h"
#include "engine/effects/EffectsModule.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/ragdoll/PinningBehaviour.h"
#include "engine/ragdoll/RagdollModule.h"
#include "engine/render/RenderModule.h"
#include "engine/springbone/SpringBoneModule.h"
#include "engine/tween/TweenModule.h"
#include "game/data/DataBankModule.h"
#include "game/flow/FlowModule.h"
#include "game/modes/wp/WpModule.h"
#include "game/whip/PuppetManager.h"
#include "game/whip/TarvoPool.h"
#include "game/whip/WhipModule.h"

namespace WpTests {

WpWorldTest::WpWorldTest() {
    Engine::AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    Engine::AnimationModule::RegisterTypes(r);
    Engine::ParticlesModule::RegisterTypes(r);
    Engine::EffectsModule::RegisterTypes(r);
    Engine::RagdollModule::RegisterTypes(r);
    Engine::TweenModule::RegisterTypes(r);
    Engine::SpringBoneModule::RegisterTypes(r);
    Engine::RenderModule::RegisterTypes(r);
    TarvoGames::Internal::DataBank::DataBankModule::RegisterTypes(r);
    TarvoGames::Internal::GameState::FlowModule::RegisterTypes(r);
    WhipModule::RegisterTypes(r);
    WpModule::RegisterTypes(r);
    Engine::TweenModule::Install();
    Engine::SpringBoneModule::Install();
    Engine::ParticlesModule::Install();
    Engine::EffectsModule::Install();
    Engine::RenderModule::Install();
    Engine::RagdollModule::Install();
    TarvoGames::TarvoPool::Init();
}

void WpWorldTest::Load(const std::string& objects) {
    std::string json = R"({"objects": [
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -4], "components": [{"type": "Camera"}]},
  {"id": "ground", "name": "Ground", "components": [{"type": "BoxCollider", "fields": {"size": [40, 0.2, 40], "center": [0, -0.1, 0]}}]},
  {"id": "log", "name": "Log", "components": [{"type": "Logger"}]},
  {"id": "level", "name": "Level", "components": [{"type": "WpLevel", "fields": {
     "onWin": [{"target": {"ref": "log", "component": "Logger"}, "method": "Log", "arg": "win"}]}}]})" +
                       (objects.empty() ? "" : ",\n" + objects) + "\n]}";
    ASSERT_TRUE(world.LoadScene(json)) << world.AllLines() << json;
    world.Step();
}

std::string WpWorldTest::Enemy(const std::string& id, float x, float z, const std::string& parent) {
    return R"(  {"id": ")" + id + R"(", "name": "Enemy)" + id + R"(", "template": "templates/WpEnemy.json", "parent": ")" +
           parent + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) + "]}";
}

bool WpWorldTest::Ragdolled(const WpEnemy& e) {
    const PuppetManager* pm = e.puppetManager();
    const Engine::PinningBehaviour* b = pm ? pm->puppetBehaviour() : nullptr;
    return b && b->state() == Engine::PuppetState::Unpinned;
}

}  // namespace WpTests
