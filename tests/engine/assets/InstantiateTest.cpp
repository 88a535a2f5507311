/*
 * Copies live objects and template files with Instantiate and checks what the copy shares with its
 * source. A live object is copied from its current field values, references within it are moved to
 * the copy, and references leading outside are kept. Comparing the written data form of both sides
 * covers the data fields at once, and the checks after it cover what that form cannot show, such
 * as pointer identity and run-time state. The other tests cover parents, world placement, copying
 * by component and missing files.
 */
#include "engine/assets/Instantiate.h"

#include <gtest/gtest.h>

#include "engine/assets/DataLoader.h"
#include "tests/engine/assets/TestTypes.h"
#include "tests/support/TestWorld.h"

namespace Engine::DataTests {
namespace {

struct InstantiateTest : ::testing::Test {
    // Enemy and Flag must be known to the registry before a test loads data naming them.
    InstantiateTest() { RegisterTypes(); }
    TestWorld world;
};

// The data form of a copy, with the root's name put back, so it can be compared with the original's.
std::string FormOf(SceneObject& o, const std::string& rootName) {
    // A copy's root is called "Squad(Clone)", which would make the forms differ. The name is
    // swapped for the write and then put back, so the object leaves here unchanged.
    std::string saved = o.name;
    o.name = rootName;
    std::string form = DataLoader::Write(o);
    o.name = saved;
    return form;
}

TEST_F(InstantiateTest, ACopyEqualsTheOriginalWithReferencesIntoTheCopyAndFreshRunTimeFields) {
    world.AddFile("data/Alarm.asset.json", R"({"type": "Flag"})");
    ASSERT_TRUE(world.LoadScene(R"({"objects": [
      {"id": "outside", "name": "Outside", "components": [{"type": "Enemy"}]},
      {"id": "root", "name": "Squad", "position": [1, 2, 3], "rotation": [10, 20, 30], "layer": 3, "tag": "T",
       "components": [{"type": "Enemy", "fields": {
          "health": 8, "mood": "Angry", "range": {"min": 1, "max": 2}, "tint": [0.1, 0.2, 0.3, 0.4],
          "buddy": {"ref": "child"}, "marker": {"ref": "outside"}, "home": {"ref": "child"},
          "flag": {"asset": "data/Alarm.asset.json"}, "group": [{"ref": "root"}, {"ref": "child"}],
          "steps": [{"type": "SayStep", "fields": {"text": "hey"}}],
          "onDeath": [{"target": {"ref": "child", "component": "Enemy"}, "method": "Hear", "arg": "bye"},
                      {"target": {"ref": "outside", "component": "Enemy"}, "method": "Ping"}]}}]},
      {"id": "child", "name": "Child", "parent": "root", "active": false,
       "components": [{"type": "Enemy", "enabled": false, "fields": {"label": "kid"}}]}
    ]})"));
    SceneObject* original = world.Find("Squad");
    Enemy* e = original->GetComponent<Enemy>();
    // _hits is not registered as a field, so a copy starts at 0, while the registered health set
    // next must arrive as 9 and not as the 8 in the data.
    e->_hits = 5;
    e->health = 9;  // changed at run time: the copy takes the live value of a data field

    SceneObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Squad(Clone)");
    // The two forms match although buddy points at different objects on each side, which the
    // pointer checks below confirm.
    EXPECT_EQ(FormOf(*copy, "Squad"), DataLoader::Write(*original));

    Enemy* c = copy->GetComponent<Enemy>();
    SceneObject* copyChild = &copy->transform().GetChild(0)->sceneObject();
    EXPECT_EQ(c->health, 9);
    EXPECT_EQ(c->_hits, 0) << "run-time fields start fresh";
    EXPECT_EQ(c->buddy.get(), copyChild->GetComponent<Enemy>()) << "a reference inside the copy points into it";
    EXPECT_EQ(c->home.get(), &copyChild->transform());
    // The group holds a reference to the root itself, so the moving of references has to cover the
    // copied root as well as its children, and entries inside a vector.
    EXPECT_EQ(c->group[0].get(), c);
    EXPECT_EQ(c->marker.get(), world.Find("Outside")) << "a reference outside the copy is kept";
    EXPECT_EQ(c->flag, e->flag) << "assets are shared";
    // A step belongs to its Enemy through a unique_ptr, so the copy needs its own object, whereas
    // a Flag is an asset held by plain pointer and stays the same one.
    EXPECT_NE(c->steps[0].get(), e->steps[0].get()) << "owned entries are copied";
    EXPECT_FALSE(copyChild->activeSelf());
    EXPECT_FALSE(copyChild->GetComponent<Enemy>()->enabled());
    EXPECT_TRUE(c->awoken());

    // Callback targets follow the same rule as references. The copy's Hear entry reaches the
    // copied child, even though that child is inactive and disabled, and leaves the original Child
    // untouched. The Ping entry still goes to Outside.
    c->Die();
    EXPECT_EQ(copyChild->GetComponent<Enemy>()->_heard, std::vector<std::string>{"bye"});
    EXPECT_TRUE(world.Find("Child")->GetComponent<Enemy>()->_heard.empty());
    EXPECT_EQ(world.Find("Outside")->GetComponent<Enemy>()->_heard, std::vector<std::string>{"ping"});
}

TEST_F(InstantiateTest, ACopyGoesUnderItsParentOrToAPlaceInTheWorld) {
    SceneObject* holder = world.Create("Holder");
    holder->transform().SetPosition({10, 0, 0});
    SceneObject* original = world.Create("Thing");
    original->transform().SetLocalPosition({1, 0, 0});
    // Set from code to something other than the default of 3, so a copy that merely built a fresh
    // Enemy would fail.
    original->AddComponent<Enemy>()->health = 4;

    SceneObject* under = Instantiate(*original, &holder->transform());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->transform().parent(), &holder->transform());
    // The local position is kept, not the world one, so under a holder at x = 10 the copy stands
    // at x = 11 in the world.
    EXPECT_EQ(under->transform().localPosition(), Vector3(1, 0, 0)) << "keeps its local placement";
    EXPECT_EQ(under->GetComponent<Enemy>()->health, 4);

    SceneObject* placed = Instantiate(*original, Vector3(0, 5, 0), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(placed->transform().parent(), nullptr);
    EXPECT_EQ(placed->transform().position(), Vector3(0, 5, 0));

    // Given a component, the copy is made of its whole object and the result is the matching
    // component on that copy.
    Enemy* component = Instantiate(*original->GetComponent<Enemy>());
    ASSERT_NE(component, nullptr);
    EXPECT_NE(component, original->GetComponent<Enemy>());
    EXPECT_EQ(component->health, 4);
}

TEST_F(InstantiateTest, ATemplateIsInstantiatedFromItsFile) {
    world.AddFile("templates/Spark.json", R"({"objects": [
      {"id": "s", "name": "Spark", "components": [{"type": "Enemy", "fields": {"home": {"ref": "tip"}}}]},
      {"id": "tip", "name": "Tip"}]})");
    SceneObject* a = Instantiate(TemplateRef{"templates/Spark.json"}, Vector3(1, 1, 1), Quaternion::identity());
    // Two copies of one file, so the checks on home below show that each refers to its own Tip.
    // Without a place, the overload needs the file alone.
    SceneObject* b = Instantiate(TemplateRef{"templates/Spark.json"});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "Spark(Clone)");
    EXPECT_EQ(a->transform().position(), Vector3(1, 1, 1));
    EXPECT_EQ(a->GetComponent<Enemy>()->home.get(), a->transform().GetChild(0));
    EXPECT_EQ(b->GetComponent<Enemy>()->home.get(), b->transform().GetChild(0));

    // A missing file gives null and a logged line rather than an exception, so callers have to
    // test the result.
    EXPECT_EQ(Instantiate(TemplateRef{"templates/Nothing.json"}), nullptr);
    EXPECT_TRUE(world.HasLine("templates/Nothing.json: missing file"));
}

}  // namespace
}  // namespace Engine::DataTests
