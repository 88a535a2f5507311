#pragma once
// Small builders shared by the physics tests.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace Engine {

inline SceneObject* Place(TestWorld& w, const std::string& name, Vector3 position, Transform* parent = nullptr) {
    SceneObject* o = w.Create(name, parent);
    o->transform().SetPosition(position);
    return o;
}

// A static box: a floor by default (top at y = 0.5).
inline BoxCollider* StaticBox(TestWorld& w, const std::string& name, Vector3 position = {0, 0, 0},
                              Vector3 size = {20, 1, 20}) {
    auto* box = Place(w, name, position)->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

inline RigidBody* Ball(TestWorld& w, const std::string& name, Vector3 position, float radius = 0.5f) {
    SceneObject* o = Place(w, name, position);
    o->AddComponent<SphereCollider>()->radius = radius;
    return o->AddComponent<RigidBody>();
}

// Counts the physics hooks its object hears and keeps the last Collision.
class HookRecorder : public Behaviour {
public:
    int collisions = 0;
    int triggers = 0;
    Collision last;
    std::vector<std::string> triggerOthers;
    void OnCollisionEnter(const Collision& c) override {
        ++collisions;
        last = c;
    }
    void OnTriggerEnter(Collider& other) override {
        ++triggers;
        triggerOthers.push_back(other.sceneObject().name);
    }
};

}  // namespace Engine
