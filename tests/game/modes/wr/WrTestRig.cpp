/*
 * Builds the small world the tests run in: a runner on a straight path, with a whip of linked
 * segments and the assets they refer to. The fixture's constructor registers the component types,
 * installs modules and adds the asset files, so that a scene loaded later can name them. Load then
 * turns RigOptions into scene JSON through RigScene, loads it, looks up the player, whip and
 * segments for the tests and runs one frame. All, Count and Shown read the current state back from
 * the live scene.
 */
#include "tests/game/modes/wr/WrTestRig.h"

#include <sstream>

#include "engine/animation/AnimationModule.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/effects/EffectsModule.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderModule.h"
#include "engine/spline/SplineModule.h"
#include "engine/springbone/SpringBoneModule.h"
#include "engine/tween/TweenModule.h"
#include "game/data/DataBankModule.h"
#include "game/modes/wr/WrModule.h"
#include "game/whip/WhipModule.h"

using namespace Engine;

namespace WrTests {

namespace {

// Six significant digits and no trailing zeros, the stream's default, so a float widened to double
// reads as written: 0.01f becomes 0.00999999978 and prints as 0.01.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

WrWorldTest::WrWorldTest() {
    AssetRoot::Set(std::string(WHIP_SOURCE_DIR) + "/assets");
    TypeRegistry& r = TypeRegistry::Instance();
    AnimationModule::RegisterTypes(r);
    ParticlesModule::RegisterTypes(r);
    EffectsModule::RegisterTypes(r);
    TweenModule::RegisterTypes(r);
    SpringBoneModule::RegisterTypes(r);
    SplineModule::RegisterTypes(r);
    RenderModule::RegisterTypes(r);
    TarvoGames::Internal::DataBank::DataBankModule::RegisterTypes(r);
    WhipModule::RegisterTypes(r);
    // WrModule's types are registered here but the module is not installed; a test that needs the
    // pools made during a load calls WrModule::Install itself before Load.
    WrModule::RegisterTypes(r);
    TweenModule::Install();
    SpringBoneModule::Install();
    AnimationModule::Install();
    SplineModule::Install();
    ParticlesModule::Install();
    RenderModule::Install();

    world.AddFile("data/InputPressed.asset.json", R"({"type": "BoolScriptableData", "fields": {"m_editorValue": false}})");
    // The animator, the whip and the walls name this same asset, and through it the handlers and
    // the walls reach the whip in the scene.
    world.AddFile("data/WhipRef.asset.json", R"({"type": "WhipControllerRef"})");
    world.AddFile("data/OnWhipSlap.asset.json", R"({"type": "ScriptableEvent"})");
    world.AddFile("tests/WrFx.json", R"({"objects": [{"id": "fx", "name": "WrFx"}]})");
    world.AddFile("tests/WrLoose.json", R"({"objects": [{"id": "c", "name": "Loose",
      "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}},
                     {"type": "RigidBody", "fields": {"useGravity": false}},
                     {"type": "WrCollectible", "fields": {"collectionFX": {"template": "tests/WrFx.json"}}}]}]})");
    // The curve stays at 0 and moves nothing; the clip is there for its two events, which
    // WrAnimator's handlers answer.
    world.AddFile("tests/WrAttack.asset.json", R"({"type": "AnimationClip", "fields": {
      "curves": [{"path": "", "property": "RotationX", "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 0}]}}],
      "events": [{"time": 0.2, "functionName": "SetCanWhipTrue"}, {"time": 0.6, "functionName": "SetCanWhipFalse"}]}})");
    world.AddFile("tests/WrStill.asset.json", R"({"type": "AnimationClip", "fields": {
      "curves": [{"path": "", "property": "RotationX", "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 0}]}}]}})");
    // Attack is a bool, so its state lasts while the bool is held, unless Dancing fires, and falls
    // back to Run when it is cleared. Dance can be entered from any state and has no transition
    // out.
    world.AddFile("tests/WrRunner.asset.json", R"({"type": "AnimatorController", "fields": {
      "parameters": [{"name": "Attack", "type": "Bool"}, {"name": "Dancing", "type": "Trigger"}],
      "states": [{"name": "Run", "clip": {"asset": "tests/WrStill.asset.json"}},
                 {"name": "Attack", "clip": {"asset": "tests/WrAttack.asset.json"}},
                 {"name": "Dance", "clip": {"asset": "tests/WrStill.asset.json"}}],
      "transitions": [{"fromAnyState": true, "to": "Dance", "conditions": [{"parameter": "Dancing"}]},
                      {"from": "Run", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
                      {"from": "Attack", "to": "Run", "conditions": [{"parameter": "Attack", "mode": "IfNot"}]}]}})");
}

// Raw JSON pieces with the option values streamed between them. References go by id and may point
// forward: whipBones names segments written later. At least one segment is needed, since lastBone
// names the one numbered segments - 1.
std::string RigScene(const RigOptions& o) {
    std::ostringstream s;
    s << R"({"objects": [
  {"id": "path", "name": "Path", "components": [{"type": "SplinePath", "fields": {"points": [[0, 0, 0], [0, 0, 50], [0, 0, 100]]}}]},
  {"id": "player", "name": "Player", "components": [
     {"type": "SplineFollower", "fields": {"spline": {"ref": "path", "component": "SplinePath"}, "startPosition": )"
      << Num(o.startPosition) << R"(}},
     {"type": "RigidBody", "fields": {"isKinematic": true}},
     {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2}},
     {"type": "WrPlayer", "fields": {
       "walkingDamping": 0.2, "walkingElasticity": 0.1, "whippingDamping": 0.05, "whippingElasticity": 0.3,
       "speed": 6, "sensitivity": )"
      << Num(o.sensitivity) << R"(, "xLimit": )" << Num(o.xLimit) << R"(, "minWhipLength": )" << o.minWhipLength
      << R"(, "wallLayerMask": 256, "collectibleTemplate": {"template": "tests/WrLoose.json"}, "whipBones": [)";
    for (int i = 0; i < o.segments; ++i) s << (i ? ", " : "") << "{\"ref\": \"s" << i << "\"}";
    s << R"(]}}]},
  {"id": "body", "name": "Body", "parent": "player", "components": [
     {"type": "Animator", "fields": {"controller": {"asset": "tests/WrRunner.asset.json"}}},
     {"type": "WrAnimator", "fields": {"whipControllerRef": {"asset": "data/WhipRef.asset.json"}}}]},
  {"id": "whip", "name": "Whip", "parent": "player", "position": [0.4, 1, 0], "components": [
     {"type": "SpringBoneChain", "fields": {"damping": 0.2, "elasticity": 0.1, "stiffness": 0.9}},
     {"type": "WhipController", "fields": {
       "whipControllerRef": {"asset": "data/WhipRef.asset.json"}, "lastBone": {"ref": "s)"
      << (o.segments - 1) << R"("},
       "inputPressed": {"asset": "data/InputPressed.asset.json"}, "whipOnClick": false}}]})";
    // Each segment after s0 hangs from the one before, so the local offsets add up: s0 sits at the
    // whip, s3 at 3 * -0.3 = -0.9 along z, s9 at -2.7.
    for (int i = 0; i < o.segments; ++i) {
        s << ",\n  {\"id\": \"s" << i << "\", \"name\": \"s" << i << "\", \"parent\": \""
          << (i == 0 ? std::string("whip") : "s" + std::to_string(i - 1)) << "\", \"position\": [0, 0, "
          << (i == 0 ? 0.0 : -0.3) << R"(], "components": [{"type": "WhipBone"}, {"type": "RigidBody", "fields": {"isKinematic": true}},
     {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.12}},
     {"type": "SkinnedMeshRenderer"}, {"type": "WrWhipBone"}]})";
    }
    // Pasted in as it stands after a comma, so it must carry none at either end; when it is empty
    // the comma is left out too, or the array would end in one.
    if (!o.extraObjects.empty()) s << ",\n" << o.extraObjects;
    s << "\n]}";
    return s.str();
}

std::string CollectibleObject(const std::string& id, Vector3 p) {
    return R"(  {"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [)" + Num(p.x) + ", " + Num(p.y) + ", " +
           Num(p.z) + R"(], "components": [
     {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}},
     {"type": "RigidBody", "fields": {"isKinematic": true}},
     {"type": "WrCollectible", "fields": {"collectionFX": {"template": "tests/WrFx.json"}}}]})";
}

// An ASSERT that fails in here marks the test failed and leaves Load, but the calling test body
// goes on.
void WrWorldTest::Load(const RigOptions& options) {
    std::string json = RigScene(options);
    ASSERT_TRUE(world.LoadScene(json)) << world.AllLines() << json;
    player = Get<WrPlayer>("Player");
    whip = Get<WhipController>("Whip");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(whip, nullptr);
    segments.clear();
    for (int i = 0; i < options.segments; ++i) segments.push_back(Get<WrWhipBone>("s" + std::to_string(i)));
    world.Step();
}

std::vector<SceneObject*> WrWorldTest::All(const std::string& name) const {
    std::vector<SceneObject*> out;
    SceneManager::GetActiveScene().Walk([&](SceneObject& o) {
        // Copies made from a template carry the suffix (Clone), so the name asked for must include
        // it. An object under an inactive parent is left out as well.
        if (o.name == name && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

int WrWorldTest::Count(const std::string& name) const { return static_cast<int>(All(name).size()); }

// A missing component counts as off. A collider and renderer that disagree fail the test and give
// false. i must be below segments.size().
bool WrWorldTest::Shown(int i) const {
    const WrWhipBone* b = segments[static_cast<size_t>(i)];
    bool collider = b->collider() && b->collider()->enabled();
    bool renderer = b->skinnedMeshRenderer() && b->skinnedMeshRenderer()->enabled();
    EXPECT_EQ(collider, renderer) << "segment " << i << " shows and collides together";
    return collider && renderer;
}

}  // namespace WrTests
