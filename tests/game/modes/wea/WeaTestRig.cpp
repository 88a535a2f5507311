/*
 * Builds a playable level in code for the tests of this mode, without a scene file. The
 * constructor registers the component types and creates the shared input and reference assets.
 * Build then lays out ground, path, player, whip, level and steps, and points them at those same
 * assets, which is how the whip, the level and the enemies find each other. It must run before a
 * test uses the fixture's pointers, which are null until then. Tests drive the result by stepping
 * the world, touching or killing enemies and reading the win counter and the log.
 */
#include "tests/support/Humanoid.h"
#include "tests/game/modes/wea/WeaTestRig.h"

#include <cmath>
#include <memory>

#include "engine/animation/AnimationModule.h"
#include "engine/assets/DataLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/effects/EffectsModule.h"
#include "engine/ragdoll/RagdollModule.h"
#include "engine/render/RenderModule.h"
#include "engine/spline/SplineModule.h"
#include "engine/springbone/SpringBoneChain.h"
#include "engine/springbone/SpringBoneModule.h"
#include "engine/tween/TweenModule.h"
#include "game/data/DataBankModule.h"
#include "game/modes/wea/WeaModule.h"
#include "game/whip/BoneCollider.h"
#include "game/whip/PuppetManager.h"
#include "game/whip/WhipModule.h"
#include "tests/support/KeptAssets.h"

using namespace Engine;
using namespace TarvoGames::Internal::DataBank;

namespace WeaTests {

namespace {

template <typename A>
A* MakeAsset(const std::string& name) {
    // The asset is named before OnLoaded runs, so whatever OnLoaded does with the name sees the
    // final one.
    A* a = Engine::KeepAsset<A>();  // assets live for the process
    a->SetName(name);
    a->OnLoaded();
    return a;
}

// Registries are process-wide: every test gets assets of its own names.
std::string Unique(const char* what) {
    // The counter is shared by all the kinds of asset, so the numbers run on:
    // WeaTestInputPressed1, WeaTestPlayer2 and so on, and the next test continues from there.
    static int n = 0;
    return std::string("WeaTest") + what + std::to_string(++n);
}


}  // namespace

// Runs anew for each test, as gtest constructs a fresh fixture every time, while the type registry
// is one instance for the process. Registration therefore has to tolerate being repeated.
WeaWorldTest::WeaWorldTest() {
    TypeRegistry& r = TypeRegistry::Instance();
    AnimationModule::RegisterTypes(r);
    RagdollModule::RegisterTypes(r);
    ParticlesModule::RegisterTypes(r);
    EffectsModule::RegisterTypes(r);
    TweenModule::RegisterTypes(r);
    SpringBoneModule::RegisterTypes(r);
    SplineModule::RegisterTypes(r);
    RenderModule::RegisterTypes(r);
    DataBankModule::RegisterTypes(r);
    WhipModule::RegisterTypes(r);
    WeaModule::RegisterTypes(r);
    TweenModule::Install();
    SpringBoneModule::Install();
    DataLoader::Install();
    // Stands in for the hit effect: Build gives this path to every enemy as its hitFX template, so
    // the path here and there must stay the same.
    world.AddFile("tests/WeaHit.json", R"({"objects": [{"id": "hit", "name": "Hit"}]})");

    inputPressed = MakeAsset<BoolScriptableData>(Unique("InputPressed"));
    playerRef = MakeAsset<TransformRef>(Unique("Player"));
    camPointRef = MakeAsset<TransformRef>(Unique("CamPoint"));
    whipRef = MakeAsset<WhipControllerRef>(Unique("Whip"));
}

void WeaWorldTest::SetPressed(bool pressed) { inputPressed->SetValue(pressed); }

// Sets the finger state before reporting the collision, so the enemy's reaction sees the new
// value. The contact point is 1.2 above the enemy's origin, close to the centre of the collider
// that Build places at 1.1. The state stays set afterwards.
void WeaWorldTest::Touch(WeaEnemy& enemy, bool pressed) {
    SetPressed(pressed);
    BoneCollider* c = enemy.dynamicCollider();
    ASSERT_NE(c, nullptr);
    c->OnCollision(enemy.transform().position() + Vector3{0, 1.2f, 0});
}

void WeaWorldTest::Build(const std::vector<Stop>& stops, float playerStart) {
    // Held until Build returns. Many fields and cross references below are filled in only after
    // AddComponent, and they must be in place when the batch ends and the level wakes.
    SceneObject::ActivationBatch batch;

    SceneObject* ground = world.Create("Ground");
    // For a unit box, a height of 1 centred at -0.5 puts the top at y 0, and a length of 80
    // centred at z 20 reaches from -20 to 60, past both ends of the path.
    ground->transform().SetPosition({0, -0.5f, 20});
    ground->transform().SetLocalScale({40, 1, 80});
    ground->AddComponent<BoxCollider>();

    SceneObject* pathObject = world.Create("Path");
    auto* path = pathObject->AddComponent<SplinePath>();
    // Evenly spaced points on a straight line make positions easy to predict: a spline position p
    // lies at z = 40p, so a stop at 0.3 is z 12 and one at 0.7 is z 28.
    path->points = {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}};

    SceneObject* playerObject = world.Create("Player");
    positioner = playerObject->AddComponent<SplinePositioner>();
    positioner->spline = path;
    positioner->position = playerStart;
    player = playerObject->AddComponent<WeaPlayer>();
    playerRef->transform = &playerObject->transform();

    SceneObject* aim = world.Create("CamPoint", &playerObject->transform());
    aim->transform().SetLocalPosition({0, 1.6f, 0});
    camPoint = &aim->transform();
    camPointRef->transform = camPoint;

    // A whip of three bones in front of the aim point.
    SceneObject* whipObject = world.Create("Whip", camPoint);
    whipObject->transform().SetLocalPosition({0.3f, -0.3f, 0.5f});
    Transform* parent = &whipObject->transform();
    for (int i = 0; i < 3; ++i) {
        SceneObject* bone = world.Create("b" + std::to_string(i), parent);
        // Each bone hangs below the previous one. The first sits at the whip's root and the others
        // 0.6 further on, so the tip is 1.2 ahead of the root.
        bone->transform().SetLocalPosition({0, 0, i == 0 ? 0.0f : 0.6f});
        bone->AddComponent<WhipBone>();
        parent = &bone->transform();
    }
    tip = parent;
    whipObject->AddComponent<SpringBoneChain>();
    // Filled in before it is attached, unlike the components above, so the references are already
    // there when AddComponent takes ownership. The cast recovers the concrete type from the
    // returned pointer.
    auto wc = std::make_unique<WhipController>();
    wc->whipControllerRef = whipRef;
    wc->inputPressed = inputPressed;
    wc->lastBone = tip;
    whip = static_cast<WhipController*>(whipObject->AddComponent(std::move(wc)));

    SceneObject* levelObject = world.Create("Level");
    level = levelObject->AddComponent<WeaLevel>();
    level->player = player;
    level->whipControllerRef = whipRef;
    confetti = world.Create("Confetti", &levelObject->transform());
    // Starts hidden, so a test can tell that the win showed it.
    confetti->SetActive(false);
    level->confettis = confetti;
    level->onWin.AddListener([this] { ++wins; });

    steps.clear();
    enemies.clear();
    for (size_t s = 0; s < stops.size(); ++s) {
        SceneObject* stepObject = world.Create("Step" + std::to_string(s), &levelObject->transform());
        auto* step = stepObject->AddComponent<WeaLevelStep>();
        step->splinePosition = stops[s].splinePosition;
        step->camPointRef = camPointRef;
        steps.push_back(step);
        // The enemies go into one flat list across the steps. With 1, 2 and 1 enemies in three
        // stops, enemies[1] and enemies[2] belong to the second step and enemies[3] to the third.
        for (size_t e = 0; e < stops[s].enemies.size(); ++e) {
            SceneObject* body = Humanoid::Build(&stepObject->transform());
            body->name = "Enemy" + std::to_string(s) + "_" + std::to_string(e);
            body->transform().SetPosition(stops[s].enemies[e]);
            // Half a turn about y makes the enemy face back along the path, towards the
            // approaching player.
            body->transform().SetRotation(Quaternion::Euler({0, 180, 0}));
            auto* pm = body->AddComponent<PuppetManager>();
            // The result of Find is used unchecked here and for the head below, so the humanoid
            // must keep children under these exact paths.
            pm->hips = body->transform().Find("Puppet/hips")->sceneObject().GetComponent<RigidBody>();
            auto* bc = body->AddComponent<BoneCollider>();
            bc->m_Center = {0, 1.1f, 0};
            bc->SetRadius(0.4f);
            bc->SetHeight(1.6f);
            auto enemy = std::make_unique<WeaEnemy>();
            enemy->whipControllerRef = whipRef;
            enemy->inputPressed = inputPressed;
            enemy->holdable = true;
            enemy->hitFX = TemplateRef{"tests/WeaHit.json"};
            enemy->ejectionForce = 10;
            enemy->playerTransformRef = playerRef;
            enemy->hangUpLimb = body->transform().Find("Puppet/head")->sceneObject().GetComponent<RigidBody>();
            enemies.push_back(static_cast<WeaEnemy*>(body->AddComponent(std::move(enemy))));
        }
    }
}

std::vector<std::string> WeaWorldTest::Errors() const {
    std::vector<std::string> out;
    // The search starts and ends at index 0, which makes it a prefix test: a line that mentions
    // the tag further on is not counted.
    for (const std::string& l : world.lines())
        if (l.rfind("[error] ", 0) == 0) out.push_back(l);
    return out;
}

float AimError(const Transform& aim, Vector3 point) {
    Vector3 to = (point - aim.position()).normalized();
    float c = Vector3::Dot(aim.forward(), to);
    // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
    // returns NaN and comparisons on the angle would fail.
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    return std::acos(c) * Mathf::Rad2Deg;
}

}  // namespace WeaTests
