#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "game/modes/wr/WrCollectible.h"
#include "game/modes/wr/WrPlayer.h"
#include "game/modes/wr/WrWhipBone.h"
#include "game/whip/WhipController.h"
#include "tests/support/TestWorld.h"

namespace WrTests {

struct RigOptions {
    int segments = 10;
    int minWhipLength = 3;
    float sensitivity = 0.01f;
    float xLimit = 2;
    // Where the runner starts on the path (a fraction of its 100 units along +z).
    double startPosition = 0;
    // More objects, each a JSON object, comma-separated.
    std::string extraObjects;
};

// A runner scene: a straight path of 100 units along +z, the runner "Player" on it (a kinematic body with a
// capsule 2 high, an animated "Body" with the "Attack" bool and the "Dancing" trigger, and a whip held at
// (0.4, 1, 0) whose segments "s0".."sN" trail back along -z, 0.3 apart), walls on layer 8 (the probe's
// mask). Templates: tests/WrFx.json (an empty "WrFx"), tests/WrLoose.json (a collectible without gravity).
std::string RigScene(const RigOptions& options = {});

// A collectible for RigOptions::extraObjects: a trigger sphere of radius 0.5 on a kinematic body.
std::string CollectibleObject(const std::string& id, Engine::Vector3 position);

class WrWorldTest : public ::testing::Test {
protected:
    WrWorldTest();
    // Loads the rig and runs one frame (Start: segments shown and numbered).
    void Load(const RigOptions& options = {});
    Engine::SceneObject* Obj(const std::string& name) const { return world.Find(name); }
    template <typename T>
    T* Get(const std::string& name) const {
        Engine::SceneObject* o = Obj(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Objects in play with that name (copies parked in a pool are not).
    int Count(const std::string& name) const;
    std::vector<Engine::SceneObject*> All(const std::string& name) const;
    // Whether segment i shows and collides.
    bool Shown(int i) const;
    std::vector<std::string> Errors() const { return world.LinesStartingWith("[error] "); }

    template <typename F>
    double StepUntil(F&& done, double seconds) {
        return world.StepUntil(std::forward<F>(done), seconds);
    }

    Engine::TestWorld world;
    WrPlayer* player = nullptr;
    WhipController* whip = nullptr;
    std::vector<WrWhipBone*> segments;
};

}  // namespace WrTests
