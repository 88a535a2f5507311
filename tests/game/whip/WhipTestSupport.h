#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tests/support/TestWorld.h"

namespace WhipTests {

// Registers the engine modules the whip builds on, the data layer and the whip, and installs the frame
// phases a whip scene needs (tweens, spring bones, particles, camera impulses, drawing). Data paths resolve
// in the repository's assets/.
void RegisterAndInstall();

// The parts of the test rig, all optional but the whip and the camera. Numbers are written into the JSON
// as given.
struct RigOptions {
    int bones = 4;
    float boneLength = 0.5f;
    bool multipleWhippingAnimation = false;
    bool whipOnClick = true;
    bool withTarget = true;      // a box collider at (0, 0, 5) for the press ray
    bool bindEvents = true;      // slap and hold events to the controller
    bool activate = true;        // a Timer calls OnInGameEnter on the first frame
    std::string controllerFields;  // extra "name": value pairs for the WhipController
    std::string chainFields;       // extra fields for the SpringBoneChain
    std::string extraObjects;      // more objects, each a JSON object, comma-separated
};

// A scene with a main camera at (0, 0, -5) looking along +z, and the whip: a controller at the origin with
// its chain of bones "b0".."bN" going up +y, lastBone the last one. Shared assets: data/InputPressed,
// data/OnInputReleased, data/OnWhipSlap, data/OnWhipHold, data/Drag, data/WhipRef, data/DecalRef.
std::string RigScene(const RigOptions& options = {});

// A whippable object for RigOptions::extraObjects: a BoneCollider sphere of radius at position, and a
// listener that lets the input-released event reach it.
// extraComponents go before the collider, each a JSON object, comma-separated.
std::string WhippableObject(const std::string& id, Engine::Vector3 position, bool holdable, float radius = 0.5f,
                            const std::string& extraWhippableFields = "", const std::string& extraComponents = "");

// A fixture with the types registered and the rig's asset and template files served.
class WhipWorldTest : public ::testing::Test {
protected:
    WhipWorldTest();
    void LoadOrFail(const std::string& json);
    Engine::SceneObject* Obj(const std::string& name) const;
    template <typename T>
    T* Get(const std::string& name) const {
        Engine::SceneObject* o = Obj(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The error lines captured so far.
    std::vector<std::string> Errors() const;

    Engine::TestWorld world;
};

// Angle in degrees between two rotations.
float AngleBetween(Engine::Quaternion a, Engine::Quaternion b);

}  // namespace WhipTests
