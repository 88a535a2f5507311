/*
 * Builds the whip tests' scenes as JSON text and serves the small asset files that this text
 * names. RigScene writes the camera, the whip and its chain of bones; WhippableObject writes
 * fragments that a test passes in through RigOptions::extraObjects. The pieces meet only through
 * strings: object ids in "ref" and asset paths in "asset" must match exactly between the two
 * builders and the fixture's constructor. The constructor registers the types and adds the files
 * first, and LoadOrFail then loads the finished text.
 */
#include "tests/game/whip/WhipTestSupport.h"

#include <cmath>
#include <sstream>

#include "game/whip/TarvoPool.h"
#include "tests/support/WhipScene.h"

namespace WhipTests {

using Engine::TypeRegistry;

void RegisterAndInstall() { Engine::Testing::RegisterWhipScene(); }

namespace {

// Default stream formatting keeps six significant digits and drops trailing zeros, so 0.5f gives
// 0.5 and 3.0f gives 3, both valid JSON numbers. An infinity or NaN would print as a word and
// break the JSON.
std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Vec(Engine::Vector3 v) { return "[" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + "]"; }

}  // namespace

// Needs at least one bone: lastBone refers to "b" plus bones - 1, so 4 bones give "b3", while 0
// would give "b-1", an id that the loop below never writes. The extra field strings get their
// leading comma here only when they are not empty, so callers pass them without one.
std::string RigScene(const RigOptions& o) {
    std::ostringstream s;
    s << R"({"objects": [
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -5],
   "components": [{"type": "Camera"}, {"type": "ImpulseListener"}]},
  {"id": "whip", "name": "Whip",
   "components": [
     {"type": "SpringBoneChain", "fields": {"damping": 0.2, "elasticity": 0.1, "stiffness": 0.2, "radius": 0.1)"
      << (o.chainFields.empty() ? "" : ", " + o.chainFields) << R"(}},
     {"type": "WhipController", "fields": {
       "whipControllerRef": {"asset": "data/WhipRef.asset.json"},
       "lastBone": {"ref": "b)" << (o.bones - 1) << R"("},
       "inputPressed": {"asset": "data/InputPressed.asset.json"},
       "onInputReleased": {"asset": "data/OnInputReleased.asset.json"},
       "dragData": {"asset": "data/Drag.asset.json"},
       "sensitivity": 100, "anglePullingBack": -30, "angleWhip": 90,
       "timePullingBack": 0.1, "timeWhiping": 0.1, "timeComingBack": 0.2,
       "easePullingback": "Linear", "easeWhip": "Linear", "easeComingBack": "Linear",
       "multipleWhippingAnimation": )"
      << (o.multipleWhippingAnimation ? "true" : "false") << R"(, "whipOnClick": )"
      << (o.whipOnClick ? "true" : "false") << (o.controllerFields.empty() ? "" : ", " + o.controllerFields)
      << "}}]}";
    // Each bone is the child of the one before it and its position is relative to that parent, so
    // the offsets add up: four bones of length 0.5 rest at heights 0, 0.5, 1 and 1.5. Bone b0 sits
    // on the whip itself.
    for (int i = 0; i < o.bones; ++i) {
        s << ",\n  {\"id\": \"b" << i << "\", \"name\": \"b" << i << "\", \"parent\": \""
          << (i == 0 ? std::string("whip") : "b" + std::to_string(i - 1)) << "\", \"position\": [0, "
          << (i == 0 ? 0.0f : o.boneLength) << ", 0], \"components\": [{\"type\": \"WhipBone\"}]}";
    }
    if (o.withTarget)
        s << R"(,
  {"id": "target", "name": "Target", "position": [0, 0, 5],
   "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})";
    // Whippables raise slap and hold through shared event assets. These two listeners turn the
    // events into calls on the controller; with bindEvents off, the rig itself connects neither
    // event to it.
    if (o.bindEvents)
        s << R"(,
  {"id": "slapL", "name": "SlapListener", "components": [{"type": "ScriptableEventListener", "fields": {
     "m_event": {"asset": "data/OnWhipSlap.asset.json"},
     "OnInvoked": [{"target": {"ref": "whip", "component": "WhipController"}, "method": "OnWhipSlap"}]}}]},
  {"id": "holdL", "name": "HoldListener", "components": [{"type": "ScriptableEventListener", "fields": {
     "m_event": {"asset": "data/OnWhipHold.asset.json"},
     "OnInvoked": [{"target": {"ref": "whip", "component": "WhipController"}, "method": "OnWhipHold"}]}}]})";
    if (o.activate)
        s << R"(,
  {"id": "start", "name": "Start", "components": [{"type": "Timer", "fields": {"delay": 0,
     "onElapsed": [{"target": {"ref": "whip", "component": "WhipController"}, "method": "OnInGameEnter"}]}}]})";
    // The separator before the first extra object is written here. The caller supplies only the
    // commas between its own objects.
    if (!o.extraObjects.empty()) s << ",\n" << o.extraObjects;
    s << "\n]}";
    return s.str();
}

// Returns two objects already joined by a comma: the whippable and its release listener. For
// "crate" the listener has the id "crateL" and the name "crateRelease", so an id of "slap" or
// "hold" would clash with the rig's "slapL" and "holdL". The id goes into the JSON unescaped and
// must not contain quotes or backslashes.
std::string WhippableObject(const std::string& id, Engine::Vector3 position, bool holdable, float radius,
                            const std::string& extra, const std::string& extraComponents) {
    std::ostringstream s;
    s << R"(  {"id": ")" << id << R"(", "name": ")" << id << R"(", "position": )" << Vec(position)
      << R"(, "components": [)" << (extraComponents.empty() ? "" : extraComponents + ",") << R"(
     {"type": "BoneCollider", "fields": {"m_Radius": )"
      << Num(radius) << R"(}},
     {"type": "Whippable", "fields": {
       "whipControllerRef": {"asset": "data/WhipRef.asset.json"},
       "hitFX": {"template": "templates/TestHit.json"},
       "inputPressed": {"asset": "data/InputPressed.asset.json"},
       "onWhipSlap": {"asset": "data/OnWhipSlap.asset.json"},
       "onWhipHold": {"asset": "data/OnWhipHold.asset.json"},
       "holdable": )"
      << (holdable ? "true" : "false") << (extra.empty() ? "" : ", " + extra) << R"(}}]},
  {"id": ")" << id << R"(L", "name": ")" << id << R"(Release", "components": [{"type": "ScriptableEventListener", "fields": {
     "m_event": {"asset": "data/OnInputReleased.asset.json"},
     "OnInvoked": [{"target": {"ref": ")"
      << id << R"(", "component": "Whippable"}, "method": "OnInputReleased"}]}}]})";
    return s.str();
}

WhipWorldTest::WhipWorldTest() {
    RegisterAndInstall();
    TarvoGames::TarvoPool::Init();
    // The pressed flag starts false, so a contact counts as made with the finger up until a test
    // changes it.
    world.AddFile("data/InputPressed.asset.json", R"({"type": "BoolScriptableData", "fields": {"m_editorValue": false}})");
    world.AddFile("data/OnInputReleased.asset.json", R"({"type": "ScriptableEvent"})");
    world.AddFile("data/OnWhipSlap.asset.json", R"({"type": "ScriptableEvent"})");
    world.AddFile("data/OnWhipHold.asset.json", R"({"type": "ScriptableEvent"})");
    world.AddFile("data/Drag.asset.json", R"({"type": "Vector2ScriptableData"})");
    world.AddFile("data/WhipRef.asset.json", R"({"type": "WhipControllerRef"})");
    world.AddFile("data/DecalRef.asset.json", R"({"type": "TransformRef"})");
    world.AddFile("templates/TestHit.json", R"({"objects": [{"id": "fx", "name": "TestHit"}]})");
}

void WhipWorldTest::LoadOrFail(const std::string& json) {
    // ASSERT_TRUE returns from this function only: the failure is recorded, but the calling test
    // carries on after the call.
    ASSERT_TRUE(world.LoadScene(json)) << world.AllLines() << json;
}

Engine::SceneObject* WhipWorldTest::Obj(const std::string& name) const { return world.Find(name); }

// The returned lines keep their "[error] " prefix, so expected texts must include it.
std::vector<std::string> WhipWorldTest::Errors() const { return world.LinesStartingWith("[error] "); }

float AngleBetween(Engine::Quaternion a, Engine::Quaternion b) { return Engine::Quaternion::Angle(a, b); }

}  // namespace WhipTests
