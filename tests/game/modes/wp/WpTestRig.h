#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/modes/wp/WpEnemy.h"
#include "game/modes/wp/WpLevel.h"
#include "tests/support/TestWorld.h"

namespace WpTests {

// Puzzle scenes from inline JSON over the repository's assets (the mode's templates, the shared assets):
// a ground with its collider, a camera, a Logger "log", and a WpLevel "level" whose onWin logs "win".
class WpWorldTest : public ::testing::Test {
protected:
    WpWorldTest();

    // objects: more scene objects, comma-separated JSON objects; enemies go below "level".
    void Load(const std::string& objects);
    // A puzzle enemy (templates/WpEnemy.json) below the level, named "Enemy" + id.
    static std::string Enemy(const std::string& id, float x, float z, const std::string& parent = "level");
    Engine::SceneObject* Obj(const std::string& name) const { return world.Find(name); }
    template <typename T>
    T* Get(const std::string& name) const {
        Engine::SceneObject* o = Obj(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    WpLevel* Level() const { return Get<WpLevel>("Level"); }
    // Steps until the predicate holds or seconds pass; false when it never held.
    template <typename F>
    bool StepUntil(F&& done, double seconds) {
        return world.StepUntil(std::forward<F>(done), seconds) >= 0;
    }
    int Wins() const { return world.CountLines("[log] win"); }
    // Whether the enemy's ragdoll went limp.
    static bool Ragdolled(const WpEnemy& e);
    std::vector<std::string> Errors() const { return world.LinesStartingWith("[error] "); }

    Engine::TestWorld world;
};

}  // namespace WpTests
