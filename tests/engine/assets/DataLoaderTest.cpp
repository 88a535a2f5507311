/*
 * Loads scenes, templates and assets from JSON held in a TestWorld and checks the live objects
 * that result. The tests add the files first, then load a scene, a resource or a template copy,
 * and then read the components back or search the lines the world has logged. They cover field
 * conversion, references between objects, shared assets, lookup by resource name, error reports,
 * callback entries and nested template placement. The component and asset types come from
 * TestTypes.h and must be registered before any data that names them is loaded.
 */
#include "engine/assets/DataLoader.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/assets/TestTypes.h"
#include "tests/support/TestWorld.h"

namespace Engine::DataTests {
namespace {

struct DataLoaderTest : ::testing::Test {
    // Runs for each test against the one shared TypeRegistry, so registering the same types again
    // has to be accepted.
    DataLoaderTest() { RegisterTypes(); }
    template <typename T>
    T* Get(const std::string& object) {
        SceneObject* o = world.Find(object);
        // A missing object is recorded as a failure here but does not stop the test. The caller
        // gets null, and also gets null when the object lacks a T, so test the result before using
        // it where that can happen.
        EXPECT_NE(o, nullptr) << object;
        return o ? o->GetComponent<T>() : nullptr;
    }
    TestWorld world;
};

TEST_F(DataLoaderTest, ReadsEveryKindOfField) {
    world.AddFile("data/Alarm.asset.json", R"({"type": "Flag", "fields": {"m_editorValue": true}})");
    world.AddFile("templates/Spark.json", R"({"objects": [{"id": "s", "name": "Spark"}]})");
    // The same reference form gives different things depending on the field: "home" becomes a
    // Transform for the home field and a SceneObject for marker, while "b" becomes B's Enemy for
    // buddy. B is listed after A, so references may point forward. The component type is accepted
    // both as DataTests::Enemy and as plain Enemy.
    ASSERT_TRUE(world.LoadScene(R"({"objects": [
      {"id": "home", "name": "Home", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "layer": 5, "tag": "Base", "active": true},
      {"id": "a", "name": "A", "parent": "home",
       "components": [{"type": "DataTests::Enemy", "fields": {
          "ejectionForce": 12.5, "health": 7, "label": "first", "mood": "Angry",
          "offset": [1, 0, -1], "turn": {"quat": [0, 0, 0, 1]}, "tint": [1, 0.5, 0, 1],
          "range": {"min": -2, "max": 4},
          "home": {"ref": "home"}, "buddy": {"ref": "b"}, "marker": {"ref": "home"},
          "flag": {"asset": "data/Alarm.asset.json"}, "hitFX": {"template": "templates/Spark.json"},
          "group": [{"ref": "a"}, {"ref": "b", "component": "Enemy"}],
          "steps": [{"type": "WaitStep", "fields": {"seconds": 2}}, {"type": "SayStep", "fields": {"text": "hi"}}],
          "first": {"type": "SayStep", "fields": {"text": "go"}}}}]},
      {"id": "b", "name": "B", "active": false, "components": [{"type": "Enemy", "enabled": false, "fields": {"health": 9}}]}
    ]})"));
    Enemy* a = Get<Enemy>("A");
    Enemy* b = Get<Enemy>("B");
    ASSERT_TRUE(a && b);
    SceneObject* home = world.Find("Home");
    EXPECT_EQ(home->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(home->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(home->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(home->layer, 5);
    EXPECT_EQ(home->tag, "Base");
    EXPECT_EQ(a->transform().parent(), &home->transform());
    // An inactive object and a disabled component are separate states, and B has both. It is still
    // created with its fields set, as the health of 9 at the end shows.
    EXPECT_FALSE(world.Find("B")->activeSelf());
    EXPECT_FALSE(b->enabled());

    EXPECT_FLOAT_EQ(a->ejectionForce, 12.5f);
    EXPECT_EQ(a->health, 7);
    EXPECT_EQ(a->label, "first");
    EXPECT_EQ(a->mood, Mood::Angry);
    EXPECT_EQ(a->offset, Vector3(1, 0, -1));
    EXPECT_EQ(a->tint, Color(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(a->range.min, -2);
    EXPECT_FLOAT_EQ(a->range.max, 4);
    EXPECT_EQ(a->home.get(), &home->transform());
    EXPECT_EQ(a->buddy.get(), b);
    EXPECT_EQ(a->marker.get(), home);
    ASSERT_NE(a->flag, nullptr);
    EXPECT_TRUE(a->flag->m_editorValue);
    // The asset's name is its file name without the folder and the .asset.json ending.
    EXPECT_EQ(a->flag->name(), "Alarm");
    EXPECT_EQ(a->hitFX.path, "templates/Spark.json");
    ASSERT_EQ(a->group.size(), 2u);
    EXPECT_EQ(a->group[0].get(), a);
    EXPECT_EQ(a->group[1].get(), b);
    ASSERT_EQ(a->steps.size(), 2u);
    // The entries are held as IStep pointers, so the cast proves that the "type" in the data chose
    // the concrete class.
    ASSERT_NE(dynamic_cast<WaitStep*>(a->steps[0].get()), nullptr);
    EXPECT_FLOAT_EQ(dynamic_cast<WaitStep*>(a->steps[0].get())->seconds, 2);
    EXPECT_EQ(dynamic_cast<SayStep*>(a->steps[1].get())->text, "hi");
    EXPECT_EQ(dynamic_cast<SayStep*>(a->first.get())->text, "go");
    EXPECT_EQ(b->health, 9);
}

TEST_F(DataLoaderTest, EveryObjectHasItsFieldsBeforeTheFirstAwake) {
    // A's buddy is listed after it; Awake still sees the buddy's data value, not its default.
    ASSERT_TRUE(world.LoadScene(R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "Enemy", "fields": {"buddy": {"ref": "b"}}}]},
      {"id": "b", "name": "B", "components": [{"type": "Enemy", "fields": {"health": 42}}]}
    ]})"));
    Enemy* a = Get<Enemy>("A");
    EXPECT_TRUE(a->awoken());
    // The value would be 3, the default health, if A awoke before B's fields were filled in, and
    // -1 if buddy were still unset at that point.
    EXPECT_EQ(a->_awakeBuddyHealth, 42);
}

TEST_F(DataLoaderTest, EveryFieldNamingAnAssetGetsTheSameObjectEnabledOnceAfterItsFieldsAreSet) {
    world.AddFile("data/Alarm.asset.json", R"({"type": "DataTests::Flag", "fields": {"m_editorValue": true}})");
    // From scenes/sub, ../../data/Alarm.asset.json climbs two folders and ends at
    // data/Alarm.asset.json, the same file B names from the root. Both spellings must lead to one
    // path, or the asset would be loaded twice.
    world.AddFile("scenes/sub/Level.scene.json", R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "Enemy", "fields": {"flag": {"asset": "../../data/Alarm.asset.json"}}}]},
      {"id": "b", "name": "B", "components": [{"type": "Enemy", "fields": {"flag": {"asset": "data/Alarm.asset.json"}}}]}
    ]})");
    // This test goes through SceneManager rather than world.LoadScene, so the loader is installed
    // before a scene is asked for by path.
    DataLoader::Install();
    ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/sub/Level.scene.json"));
    Flag* fromA = Get<Enemy>("A")->flag;
    ASSERT_NE(fromA, nullptr);
    EXPECT_EQ(fromA, Get<Enemy>("B")->flag) << "a ./ or ../ path is relative to the naming file";
    EXPECT_EQ(fromA, AssetDatabase::Load<Flag>("data/Alarm.asset.json"));
    EXPECT_EQ(fromA->onLoadedCalls, 1);
    EXPECT_TRUE(fromA->valueWhenLoaded) << "OnLoaded runs after the fields are set";
    EXPECT_EQ(fromA->path(), "data/Alarm.asset.json");
}

TEST_F(DataLoaderTest, ResourcesLoadByNameUnderResources) {
    world.AddFile("resources/Tarvo Console/Settings.asset.json", R"({"type": "Score", "fields": {"total": 3}})");
    world.AddFile("resources/Tarvo Console/Console.json", R"({"objects": [{"name": "Console"}]})");
    Score* s = Resources::Load<Score>("Tarvo Console/Settings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->total, 3);
    EXPECT_EQ(Resources::Load<Flag>("Tarvo Console/Settings"), nullptr) << "another type";
    EXPECT_EQ(Resources::LoadTemplate("Tarvo Console/Console").path, "resources/Tarvo Console/Console.json");
    EXPECT_FALSE(Resources::LoadTemplate("Tarvo Console/Nothing"));
}

TEST_F(DataLoaderTest, ResourcesFindTheTemplatesCarryingAComponent) {
    // The Enemy sits on the second object, so the search has to look past the first object of a
    // template.
    world.AddFile("resources/B/Two.json", R"({"objects": [{"name": "Two"}, {"name": "Inner", "components": [{"type": "Enemy"}]}]})");
    world.AddFile("resources/A/One.json", R"({"objects": [{"name": "One", "components": [{"type": "Guard", "fields": {"x": 1}}]}]})");
    world.AddFile("resources/A/Plain.json", R"({"objects": [{"name": "Plain"}]})");
    std::vector<TemplateRef> enemies = Resources::TemplatesWith<Enemy>();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0].path, "resources/B/Two.json");
    EXPECT_TRUE(Resources::TemplatesWith<Guard>().empty()) << "a template with errors is left out";
    // The search says why it left the template out, naming the file, the object, the component and
    // the field.
    EXPECT_TRUE(world.HasLine("resources/A/One.json: One: Guard: unknown field 'x'"));
}

// The first copy of a template is its check: a clean one is made in one expansion and counts as checked; a
// broken one leaves nothing behind, says every error once (the asset it names with its own details) and is
// refused from then on.
TEST_F(DataLoaderTest, TheFirstCopyOfATemplateChecksItAndABrokenOneLeavesNothingAndSaysWhyOnce) {
    world.AddFile("data/Bad.asset.json", R"({"type": "Flag", "fields": {"m_editorValue": "yes"}})");
    world.AddFile("templates/Broken.json", R"({"objects": [{"id": "r", "name": "Broken",
      "components": [{"type": "Enemy", "fields": {"health": "lots", "flag": {"asset": "data/Bad.asset.json"}}}]}]})");
    world.AddFile("templates/Fine.json", R"({"objects": [{"id": "r", "name": "Fine", "components": [{"type": "Enemy"}]}]})");

    SceneObject* fine = Instantiate(TemplateRef{"templates/Fine.json"});
    ASSERT_NE(fine, nullptr);
    EXPECT_NE(fine->GetComponent<Enemy>(), nullptr);
    std::vector<LoadError> errors;
    // Fine.json has already been copied once, so this asks for the result of a template that is in
    // use, and it must add nothing to errors.
    EXPECT_TRUE(DataLoader::CheckTemplate("templates/Fine.json", &errors));
    EXPECT_TRUE(errors.empty());

    // The second attempt shows that the refusal lasts and is silent: both rounds return null, but
    // the log count below stays at three. Both names are searched because a leftover could carry
    // the plain name or the (Clone) one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(Instantiate(TemplateRef{"templates/Broken.json"}), nullptr) << attempt;
        EXPECT_EQ(world.Find("Broken"), nullptr) << attempt;
        EXPECT_EQ(world.Find("Broken(Clone)"), nullptr) << attempt;
    }
    // One line for the health text, one for the asset's own bad boolean, and one for the flag
    // field whose asset did not load. Reporting again on the second attempt would make six.
    EXPECT_EQ(world.lines().size(), 3u) << world.AllLines();
    EXPECT_EQ(world.CountLines("templates/Broken.json: Broken: Enemy.health: expected an integer"), 1) << world.AllLines();
    EXPECT_EQ(world.CountLines("data/Bad.asset.json: Flag.m_editorValue: expected a boolean"), 1) << world.AllLines();
    EXPECT_EQ(world.CountLines("Enemy.flag: asset 'data/Bad.asset.json' did not load"), 1) << world.AllLines();
    errors.clear();
    // The quiet refusal in the log does not turn into a pass when the template is checked
    // directly.
    EXPECT_FALSE(DataLoader::CheckTemplate("templates/Broken.json", &errors));
}

// What a method receives depends on the entry and on its signature. With Invoke(5), HearInt
// without "arg" gets 5, Ping takes nothing, and an "arg" replaces the event's value, so Hear gets
// "constant" and the second HearInt gets 7.
TEST_F(DataLoaderTest, CallbackEntriesPassTheEventsArgumentNothingOrTheirConstant) {
    world.AddFile("data/Score.asset.json", R"({"type": "Score"})");
    ASSERT_TRUE(world.LoadScene(R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "Enemy", "fields": {"onScore": [
        {"target": {"ref": "b", "component": "Enemy"}, "method": "HearInt"},
        {"target": {"ref": "b", "component": "Enemy"}, "method": "Ping"},
        {"target": {"ref": "b", "component": "Enemy"}, "method": "Hear", "arg": "constant"},
        {"target": {"ref": "b", "component": "Enemy"}, "method": "HearInt", "arg": 7},
        {"target": {"asset": "data/Score.asset.json"}, "method": "Add"},
        {"target": {"ref": "b", "component": "IHittable"}, "method": "Hit"}]}}]},
      {"id": "b", "name": "B", "components": [{"type": "Enemy"}]}
    ]})"));
    Enemy* a = Get<Enemy>("A");
    Enemy* b = Get<Enemy>("B");
    EXPECT_EQ(a->onScore.GetPersistentEventCount(), 6);
    std::vector<int> heard;
    a->onScore.AddListener([&](int n) { heard.push_back(n); });
    a->onScore.Invoke(5);
    // Four strings from six calls, in the order of the data: Add and Hit leave their traces in the
    // score's total and in _hits instead.
    EXPECT_EQ(b->_heard, (std::vector<std::string>{"int 5", "ping", "constant", "int 7"}));
    EXPECT_EQ(AssetDatabase::Load<Score>("data/Score.asset.json")->total, 5);
    EXPECT_EQ(b->_hits, 1) << "a method of an interface the component implements";
    EXPECT_EQ(heard, std::vector<int>{5}) << "the listener runs after the persistent calls";
    // Listeners added in code and entries from data are kept apart: removing the listeners leaves
    // the six persistent calls in place.
    a->onScore.RemoveAllListeners();
    EXPECT_EQ(a->onScore.GetPersistentEventCount(), 6);
}

TEST_F(DataLoaderTest, TemplatesArePlacedWithOverridesAndKeepTheirOwnReferences) {
    // Body names no parent, yet in a placed copy it is found as the first child of Grunt, the
    // file's first object. The checks below that use GetChild(0) depend on this.
    world.AddFile("templates/Grunt.json", R"({"objects": [
      {"id": "root", "name": "Grunt", "components": [{"type": "Enemy", "fields": {
         "ejectionForce": 5, "health": 3, "home": {"ref": "body"}, "label": "grunt"}}]},
      {"id": "body", "name": "Body", "position": [0, 1, 0], "components": [{"type": "Enemy", "fields": {"health": 1}}]}
    ]})");
    // The "./" path is resolved from the folder of Squad.json, so it means templates/Grunt.json
    // even though the scene is what places the squad.
    world.AddFile("templates/Squad.json", R"({"objects": [
      {"id": "root", "name": "Squad"},
      {"id": "lead", "template": "./Grunt.json", "overrides": {"": {"Enemy": {"label": "lead"}}}}
    ]})");
    // Override keys are paths of ids inside the placed template. An empty key is its root, "body"
    // is an object in it, and "lead/body" goes through the nested placement lead to the body of
    // that inner copy.
    ASSERT_TRUE(world.LoadScene(R"({"objects": [
      {"id": "step1", "name": "Step1"},
      {"id": "e1", "template": "templates/Grunt.json", "parent": "step1", "position": [1, 0, 8],
       "overrides": {"": {"Enemy": {"ejectionForce": 12, "buddy": {"ref": "e2"}}}, "body": {"Enemy": {"health": 4}}}},
      {"id": "e2", "name": "Second", "template": "templates/Grunt.json"},
      {"id": "sq", "template": "templates/Squad.json", "overrides": {"lead/body": {"Enemy": {"label": "deep"}}}}
    ]})"));
    SceneObject* step1 = world.Find("Step1");
    ASSERT_EQ(step1->transform().childCount(), 1);
    // Reached through Step1 because e1 was given no name and keeps the template's own "Grunt". A
    // placement adds no (Clone), unlike Instantiate.
    SceneObject* e1 = &step1->transform().GetChild(0)->sceneObject();
    EXPECT_EQ(e1->name, "Grunt");
    EXPECT_EQ(e1->transform().localPosition(), Vector3(1, 0, 8));
    Enemy* root = e1->GetComponent<Enemy>();
    EXPECT_FLOAT_EQ(root->ejectionForce, 12) << "overridden";
    EXPECT_EQ(root->health, 3) << "kept from the template";
    EXPECT_EQ(root->label, "grunt");
    EXPECT_EQ(root->buddy.get(), Get<Enemy>("Second")) << "an override refers into the placing file";
    SceneObject* body = &e1->transform().GetChild(0)->sceneObject();
    EXPECT_EQ(root->home.get(), &body->transform()) << "the template's references point into its own copy";
    EXPECT_EQ(body->GetComponent<Enemy>()->health, 4);

    Enemy* second = Get<Enemy>("Second");
    EXPECT_FLOAT_EQ(second->ejectionForce, 5) << "the other copy keeps the template's values";
    EXPECT_EQ(second->sceneObject().transform().GetChild(0)->sceneObject().GetComponent<Enemy>()->health, 1);
    // Two copies of one template must not share targets: each home points at the body of its own
    // copy.
    EXPECT_NE(second->home.get(), root->home.get());

    SceneObject* squad = world.Find("Squad");
    ASSERT_NE(squad, nullptr);
    SceneObject& lead = squad->transform().GetChild(0)->sceneObject();
    EXPECT_EQ(lead.GetComponent<Enemy>()->label, "lead");
    // The outer scene's override passes through two levels of templates, while the label that
    // Squad.json sets on lead itself stays as it was.
    EXPECT_EQ(lead.transform().GetChild(0)->sceneObject().GetComponent<Enemy>()->label, "deep");
}

TEST_F(DataLoaderTest, ATemplateWhoseRootPlacesAnotherIsNamedPlacedAndAddedToByItsPlacement) {
    world.AddFile("templates/Body.json", R"({"objects": [
      {"id": "root", "name": "Body", "components": [{"type": "Enemy", "fields": {"label": "body"}}]},
      {"id": "hand", "name": "Hand", "position": [0, 1, 0]}
    ]})");
    // Three layers meet in one object: Body.json supplies it, Brute.json places that as its own
    // root, and the scene places the result. An id path such as "brute/hand" names the placement
    // first and then the object inside it.
    world.AddFile("templates/Brute.json", R"({"objects": [
      {"id": "brute", "name": "Brute", "template": "./Body.json", "position": [0, 0, 2],
       "components": [{"type": "Enemy", "fields": {"label": "brute", "buddy": {"ref": "brute", "component": "Enemy"},
                                                  "home": {"ref": "brute/hand"}}}]}
    ]})");
    ASSERT_TRUE(world.LoadScene(R"({"objects": [
      {"id": "b", "name": "Boss", "template": "templates/Brute.json", "position": [3, 0, 0],
       "components": [{"type": "Enemy", "fields": {"label": "own"}}], "overrides": {"": {"Enemy": {"health": 9}}}}
    ]})"));
    SceneObject* boss = world.Find("Boss");
    ASSERT_NE(boss, nullptr) << "the outermost placement names the root";
    // The outer position replaces the inner one rather than adding to it: the result is (3, 0, 0),
    // not (3, 0, 2).
    EXPECT_EQ(boss->transform().localPosition(), Vector3(3, 0, 0)) << "and places it";
    std::vector<Enemy*> parts = boss->GetComponents<Enemy>();
    // The components are in order from the innermost file outwards: body, brute, own. The indexes
    // below rely on that order.
    ASSERT_EQ(parts.size(), 3u) << "each placement adds its components";
    EXPECT_EQ(parts[0]->label, "body");
    EXPECT_EQ(parts[0]->health, 9) << "overrides reach the innermost root";
    EXPECT_EQ(parts[1]->label, "brute");
    // With several Enemy components on the object, a reference by component type gives the first,
    // which is the one from Body.json and not the one holding the reference.
    EXPECT_EQ(parts[1]->buddy.get(), parts[0]);
    EXPECT_EQ(parts[1]->home.get(), boss->transform().Find("Hand"));
    EXPECT_EQ(parts[2]->label, "own");
}

}  // namespace
}  // namespace Engine::DataTests
