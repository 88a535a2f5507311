// Hook order: the game's behaviour depends on when each hook runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Every probe in this file writes here, across tests, so a test clears it before the part it
// measures.
std::vector<std::string> journal;

// Writes "tag.Hook" to the journal from each hook, so the order of calls across several objects
// can be compared as one list.
class Probe : public Behaviour {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { journal.push_back(tag_ + ".Awake"); }
    void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
    void Start() override { journal.push_back(tag_ + ".Start"); }
    void Update() override { journal.push_back(tag_ + ".Update"); }
    void LateUpdate() override { journal.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

using Steps = std::vector<std::string>;

// One row of the order table: what is done to a built world, and the exact journal that must
// follow.
struct HookCase {
    const char* name;
    std::function<void(TestWorld&)> act;
    Steps expected;
};

// A parent "p" with a child "c", each with a probe, created and run for one frame before the act.
struct Fixture {
    SceneObject* parent;
    SceneObject* child;
    Probe* parentProbe;
    Probe* childProbe;
};
// The table's lambdas capture nothing and reach the objects through this global. Build fills it
// again for each case, and its pointers are good only as long as that case's world.
Fixture fx;

// The step gets Awake, OnEnable, Start and a first update out of the way, and the journal is
// cleared after it, so a case sees nothing but the effects of its own act.
void Build(TestWorld& w) {
    fx.parent = w.Create("p");
    fx.child = w.Create("c", &fx.parent->transform());
    fx.parentProbe = fx.parent->AddComponent<Probe>("p");
    fx.childProbe = fx.child->AddComponent<Probe>("c");
    w.Step();
    journal.clear();
}

}  // namespace

TEST(BehaviourHooks, CreationWakesAtOnceAndStartsBeforeTheFirstUpdate) {
    TestWorld w;
    journal.clear();
    SceneObject* o = w.Create("o");
    o->AddComponent<Probe>("a");
    // Both hooks ran inside AddComponent, before any step; Start is left for the frame.
    EXPECT_EQ(journal, (Steps{"a.Awake", "a.OnEnable"}));
    w.Step();
    EXPECT_EQ(journal, (Steps{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// Parents come before children in each expected list where both take part, on the way down as well
// as on the way up.
TEST(BehaviourHooks, OrderTable) {
    std::vector<HookCase> cases = {
        {"deactivate parent", [](TestWorld&) { fx.parent->SetActive(false); }, {"p.OnDisable", "c.OnDisable"}},
        {"deactivate child only", [](TestWorld&) { fx.child->SetActive(false); }, {"c.OnDisable"}},
        {"reactivate parent",
         [](TestWorld& w) {
             fx.parent->SetActive(false);
             w.Step();
             // Drops the OnDisable calls and whatever the step wrote, leaving just the
             // reactivation to compare.
             journal.clear();
             fx.parent->SetActive(true);
         },
         {"p.OnEnable", "c.OnEnable"}},
        {"child inactive stays quiet when the parent comes back",
         [](TestWorld&) {
             // The child is switched off by itself first. Its OnDisable therefore appears once and
             // is not repeated when the parent goes, and the parent's return does not wake it.
             fx.child->SetActive(false);
             fx.parent->SetActive(false);
             fx.parent->SetActive(true);
         },
         {"c.OnDisable", "p.OnDisable", "p.OnEnable"}},
        {"disable and enable a behaviour",
         [](TestWorld&) {
             fx.childProbe->SetEnabled(false);
             fx.childProbe->SetEnabled(true);
         },
         {"c.OnDisable", "c.OnEnable"}},
        {"destroy the parent at the end of the frame",
         [](TestWorld& w) {
             // Destroy only marks the object. "marked" is therefore written before any hook, both
             // objects still get a whole frame, and the OnDisable calls come for parent and child
             // before the first OnDestroy.
             SceneObject::Destroy(fx.parent);
             journal.push_back("marked");
             w.Step();
         },
         {"marked", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable",
          "p.OnDestroy", "c.OnDestroy"}},
        {"destroy a component",
         [](TestWorld& w) {
             // The component still runs in the frame in which it is destroyed, and its object
             // stays.
             SceneObject::Destroy(fx.childProbe);
             w.Step();
         },
         {"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}},
        {"inactive objects run no frame hooks",
         [](TestWorld& w) {
             fx.child->SetActive(false);
             w.Step();
         },
         {"c.OnDisable", "p.Update", "p.LateUpdate"}},
    };
    for (auto& c : cases) {
        // A new world for each case, so objects changed or destroyed by one act cannot reach the
        // next.
        TestWorld w;
        Build(w);
        c.act(w);
        EXPECT_EQ(journal, c.expected) << c.name;
    }
}

TEST(BehaviourHooks, AwakeWaitsUntilTheObjectIsFirstActiveAndRunsOnce) {
    TestWorld w;
    journal.clear();
    SceneObject* o = w.Create("o");
    o->SetActive(false);
    o->AddComponent<Probe>("a");
    // A whole frame passes with the object inactive, and the probe must not even wake.
    w.Step();
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    // Turning the object off and on again shows that OnEnable repeats while Awake does not. No
    // step follows, so Start is missing from the list.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(journal, (Steps{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST(BehaviourHooks, DisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
    TestWorld w;
    journal.clear();
    SceneObject* o = w.Create("o");
    // Built by hand, because the probe must be disabled before it joins the object: AddComponent
    // on an active object calls OnEnable at once.
    auto* probe = new Probe("a");
    probe->SetEnabled(false);
    // The object owns the probe from here on. The plain pointer stays usable while the object
    // lives.
    o->AddComponent(std::unique_ptr<Component>(probe));
    w.Step();
    EXPECT_EQ(journal, (Steps{"a.Awake"}));
    probe->SetEnabled(true);
    w.Step();
    EXPECT_EQ(journal, (Steps{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(BehaviourHooks, BatchWakesAfterEveryObjectIsBuilt) {
    TestWorld w;
    journal.clear();
    {
        // While the batch is in scope, new components stay asleep, so a whole tree can be built
        // before any Awake looks at it. The end of the block wakes them, the parent's Awake and
        // OnEnable before the child's.
        SceneObject::ActivationBatch batch;
        SceneObject* a = w.Create("a");
        a->AddComponent<Probe>("a");
        SceneObject* b = w.Create("b", &a->transform());
        b->AddComponent<Probe>("b");
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (Steps{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST(BehaviourHooks, SceneLoadDestroysTheOldSceneAndKeepsPersistentObjects) {
    TestWorld w;
    SceneManager::SetBuildList({"scenes/A.scene.json", "scenes/B.scene.json"});
    // The loader does not build the scene itself. It returns a builder, which creates the objects
    // once the load takes place.
    SceneManager::SetLoader([](const std::string&, std::string&) {
        return SceneBuilder([](Scene&) { SceneObject::Create("fresh")->AddComponent<Probe>("fresh"); });
    });
    SceneObject* kept = w.Create("kept");
    kept->AddComponent<Probe>("kept");
    // Moves the object to the persistent scene, which a load does not clear.
    SceneManager::DontDestroyOnLoad(kept);
    SceneObject* old = w.Create("old");
    old->AddComponent<Probe>("old");
    w.Step();
    journal.clear();

    int loadedCount = 0;
    int id = SceneManager::AddSceneLoadedListener([&](Scene& s) {
        ++loadedCount;
        EXPECT_EQ(s.name(), "B");
    });
    SceneManager::LoadScene(1);
    EXPECT_TRUE(journal.empty()) << "loading waits for the end of the frame";
    w.Step();
    // The old scene gets its last full frame, then is disabled and destroyed before the new one
    // wakes. The kept object has no OnDisable or OnDestroy, and "fresh" has no Start yet because
    // its first frame is still to come.
    EXPECT_EQ(journal, (Steps{"kept.Update", "old.Update", "kept.LateUpdate", "old.LateUpdate", "old.OnDisable",
                              "old.OnDestroy", "fresh.Awake", "fresh.OnEnable"}));
    EXPECT_EQ(loadedCount, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_NE(SceneManager::FindComponent<Probe>(), nullptr);
    EXPECT_EQ(kept->scene(), &SceneManager::persistentScene());
    // The listener and the loader are static state that outlives this test, and the listener
    // refers to the local loadedCount, so both are taken out again.
    SceneManager::RemoveSceneLoadedListener(id);
    SceneManager::SetLoader(nullptr);
}

TEST(BehaviourHooks, AFailingSceneKeepsTheCurrentOne) {
    TestWorld w;
    SceneManager::SetBuildList({"scenes/Broken.scene.json"});
    SceneManager::SetLoader([](const std::string&, std::string& error) {
        error = "line 3: unknown type Nope";
        // An empty builder tells the manager that loading failed. The text in error ends up in the
        // logged line checked below.
        return SceneBuilder{};
    });
    SceneObject* stay = w.Create("stay");
    SceneManager::LoadScene(0);
    w.Step();
    Ref<SceneObject> ref(stay);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(w.HasLine("[error] scene scenes/Broken.scene.json was not loaded: line 3: unknown type Nope"));
    SceneManager::SetLoader(nullptr);
}

TEST(BehaviourHooks, AThrowingHookIsReportedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    TestWorld w;
    journal.clear();
    // The throwing object is created first, so "o.Update" in the journal shows that the loop went
    // on past the exception.
    w.Create("t")->AddComponent<Thrower>();
    w.Create("o")->AddComponent<Probe>("o");
    w.Step();
    EXPECT_TRUE(w.HasLine("[error] Update of t failed: boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "o.Update"), journal.end());
}

TEST(Ref, ReadsAsNoneOnceItsTargetIsDestroyed) {
    TestWorld w;
    SceneObject* o = w.Create("o");
    auto* p = o->AddComponent<Probe>("p");
    Ref<SceneObject> ro(o);
    Ref<Probe> rp(p);
    SceneObject::Destroy(o);
    // Destroy has been called, but the reference holds until the step ends the frame.
    EXPECT_TRUE(ro) << "destruction waits for the end of the frame";
    w.Step();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    // A new object in the freed slot is not the old one.
    SceneObject* n = w.Create("n");
    // A reference must tell the old object from a newer one that may have taken its place, so it
    // stays empty.
    EXPECT_FALSE(ro);
    EXPECT_TRUE(Ref<SceneObject>(n));
}
