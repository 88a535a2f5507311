// Scene searches keep their last result while the scenes stay the same; every kind of change is seen.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

class Marker : public Behaviour {};

// What a search must find: the scenes walked now.
std::vector<Marker*> Walked(bool includeInactive) {
    // One vector is handed to every root in turn, so the markers of all scenes add up in walking
    // order.
    std::vector<Marker*> out;
    SceneManager::ForEachLoadedScene([&](Scene& s) {
        for (SceneObject* root : s.rootObjects()) root->GetComponentsInChildren(out, includeInactive);
    });
    return out;
}

TEST(SceneManager, FindComponentsSeesEveryChangeOfTheScenes) {
    TestWorld w;
    SceneObject* a = w.Create("a");
    SceneObject* b = w.Create("b");
    SceneObject* c = w.Create("c", &a->transform());
    a->AddComponent<Marker>();
    c->AddComponent<Marker>();
    // Kept so that this one component can be destroyed later while its object stays.
    Marker* onB = b->AddComponent<Marker>();

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // Each change acts on what the earlier ones left, so their order matters. Hiding a, for one,
    // also hides its child c: the plain search must fall from five markers (one on a, two on c,
    // one on b, one on d) to two, while the search with inactive objects still gives five. The
    // sibling and root order changes keep the same markers and alter only their order, which
    // comparing vectors also catches.
    const std::vector<Change> changes = {
        {"a component added", [&] { c->AddComponent<Marker>(); }},
        {"an object made", [&] { w.Create("d", &b->transform())->AddComponent<Marker>(); }},
        {"an object shown inactive", [&] { a->SetActive(false); }},
        {"shown again", [&] { a->SetActive(true); }},
        {"moved under another parent", [&] { c->transform().SetParent(&b->transform()); }},
        {"sibling order", [&] { c->transform().SetSiblingIndex(0); }},
        {"root order", [&] { b->transform().SetSiblingIndex(0); }},
        {"made a root", [&] { c->transform().SetParent(nullptr); }},
        {"moved to the persistent scene", [&] { SceneManager::DontDestroyOnLoad(c); }},
        {"a component destroyed", [&] {
             // Destroy is given a step before the results are compared, whereas DestroyImmediate
             // below must show without one.
             SceneObject::Destroy(onB);
             w.Step();
         }},
        {"an object destroyed", [&] {
             SceneObject::Destroy(a);
             w.Step();
         }},
        {"an object destroyed now", [&] { SceneObject::DestroyImmediate(b); }},
    };
    for (const Change& change : changes) {
        // Searched before the change, so that a kept result would be the stale one.
        SceneManager::FindComponents<Marker>();
        // Searched with inactive objects as well, so that neither form of the search starts fresh
        // after the change.
        SceneManager::FindComponents<Marker>(true);
        change.make();
        EXPECT_EQ(SceneManager::FindComponents<Marker>(), Walked(false)) << change.name;
        EXPECT_EQ(SceneManager::FindComponents<Marker>(true), Walked(true)) << change.name;
    }
}

TEST(SceneManager, AnUnchangedSceneIsFoundWithoutAllocating) {
    TestWorld w;
    for (int i = 0; i < 20; ++i) w.Create("o" + std::to_string(i))->AddComponent<Marker>();
    std::vector<Marker*> found;
    // This first search may allocate; it also gives the vector the capacity that the counted
    // search uses again.
    SceneManager::FindComponents(found);
    {
        AllocationScope scope;
        SceneManager::FindComponents(found);
        EXPECT_EQ(scope.allocations(), 0);
    }
    // Two searches went into the same vector, and 20 rather than 40 shows that a search replaces
    // what the vector held.
    EXPECT_EQ(found.size(), 20u);
    // The same object moved (no structure change) is still found.
    found.front()->transform().SetPosition({1, 2, 3});
    SceneManager::FindComponents(found);
    EXPECT_EQ(found, Walked(false));
}

}  // namespace
