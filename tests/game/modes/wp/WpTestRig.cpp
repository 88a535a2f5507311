/*
 * Sets up puzzle scenes for the tests of this mode from JSON text. The constructor registers the
 * types and prepares the pool, which must happen before Load, since loading creates components by
 * type name. Load wraps the caller's objects in a fixed scene whose win event writes a log line,
 * and that line is what the win counter reads.
 */
#include "tests/game/modes/wp/WpTestRig.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ragdoll/PinningBehaviour.h"
#include "game/flow/FlowModule.h"
#include "game/modes/wp/WpModule.h"
#include "game/whip/PuppetManager.h"
#include "game/whip/TarvoPool.h"
#include "tests/support/WhipScene.h"

namespace WpTests {

WpWorldTest::WpWorldTest() {
    Engine::Testing::RegisterWhipScene();
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    TarvoGames::Internal::GameState::FlowModule::RegisterTypes(r);
    WpModule::RegisterTypes(r);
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
    // A failure here ends only Load, not the calling test, so the log and the JSON are printed to
    // explain the errors that follow.
    ASSERT_TRUE(world.LoadScene(json)) << world.AllLines() << json;
    world.Step();
}

std::string WpWorldTest::Enemy(const std::string& id, float x, float z, const std::string& parent) {
    // The id serves for references inside the JSON and the name for lookups: "a" gives id a and
    // name Enemya.
    return R"(  {"id": ")" + id + R"(", "name": "Enemy)" + id + R"(", "template": "templates/WpEnemy.json", "parent": ")" +
           parent + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) + "]}";
}

bool WpWorldTest::Ragdolled(const WpEnemy& e) {
    const PuppetManager* pm = e.puppetManager();
    const Engine::PinningBehaviour* b = pm ? pm->puppetBehaviour() : nullptr;
    // An enemy without a puppet manager or behaviour counts as not limp.
    return b && b->state() == Engine::PuppetState::Unpinned;
}

}  // namespace WpTests
