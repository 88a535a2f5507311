// Invoking a callback list set in data allocates nothing: steady play calls them every frame.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "tests/engine/assets/TestTypes.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace Engine::DataTests {
namespace {

// The four persistent calls take different paths: a target found through an interface, an asset, a
// target that is destroyed before the first Invoke, and a string constant kept with the entry.
// None of them may allocate.
TEST(CallbackAllocation, InvokingPersistentCallsAndListenersAllocatesNothing) {
    RegisterTypes();
    TestWorld world;
    world.AddFile("data/Score.asset.json", R"({"type": "Score"})");
    ASSERT_TRUE(world.LoadScene(R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "Enemy", "fields": {
        "onScore": [{"target": {"ref": "b", "component": "IHittable"}, "method": "Hit"},
                    {"target": {"asset": "data/Score.asset.json"}, "method": "Add"},
                    {"target": {"ref": "gone", "component": "Enemy"}, "method": "Hit"},
                    {"target": {"ref": "b", "component": "Enemy"}, "method": "Measure", "arg": "a constant far too long for a small string"}]}}]},
      {"id": "b", "name": "B", "components": [{"type": "Enemy"}]},
      {"id": "gone", "name": "Gone", "components": [{"type": "Enemy"}]}
    ]})"));
    // The entry aimed at Gone stays in the list with a dead target, so Invoke has to pass over it
    // and still reach the Measure entry behind it.
    SceneObject::DestroyImmediate(world.Find("Gone"));
    Enemy* a = world.Find("A")->GetComponent<Enemy>();
    Enemy* b = world.Find("B")->GetComponent<Enemy>();
    int heard = 0;
    a->onScore.AddListener([&](int n) { heard += n; });
    CallbackList<std::string> words;
    ASSERT_TRUE(words.AddPersistentCall(*b, "Measure"));
    words.AddListener([&](const std::string& s) { heard += static_cast<int>(s.size()); });
    // Built before the counting scope opens, because constructing a string this long allocates by
    // itself.
    const std::string longWord = "a word far too long for the small string buffer";

    // Without an installed counter, a count of zero would prove nothing.
    ASSERT_TRUE(AllocationCounter::IsInstalled());
    AllocationScope scope;
    for (int i = 0; i < 10; ++i) {
        a->onScore.Invoke(2);
        words.Invoke(longWord);
    }
    // Read before the checks below, which build strings of their own.
    EXPECT_EQ(scope.allocations(), 0);
    EXPECT_EQ(b->_hits, 10);
    EXPECT_EQ(AssetDatabase::Load<Score>("data/Score.asset.json")->total, 20);
    // The constant has 42 characters and longWord 47, so ten rounds measure 10 * (42 + 47) = 890,
    // and heard reaches 10 * (2 + 47) = 490.
    EXPECT_EQ(b->_measured, 10 * (std::string("a constant far too long for a small string").size() + longWord.size()));
    EXPECT_EQ(heard, 10 * (2 + static_cast<int>(longWord.size())));
}

}  // namespace
}  // namespace Engine::DataTests
