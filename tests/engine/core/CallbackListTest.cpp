/*
 * Checks CallbackList, which calls two kinds of entries: persistent calls, which name a registered
 * method on a target, and listeners, which are plain functions. Register must run before a
 * persistent call is added, because the method is looked up by its name and its parameters are
 * checked at that moment. Recorder writes the calls it receives to one shared list that is cleared
 * before each test, and the tests compare that list with the expected order and arguments. Dead
 * targets and changes made during Invoke are covered too.
 */
#include "engine/core/CallbackList.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/CoreModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/TestWorld.h"

namespace Engine {
namespace {

// Created on first use and shared by the recorders and the listeners, so their calls appear in one
// common order.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public Behaviour {
public:
    void Ping() { Calls().push_back(sceneObject().name + ".Ping"); }
    void Say(const std::string& s) { Calls().push_back(sceneObject().name + ".Say " + s); }
    // Ten times the value, cut to a whole number, keeps float formatting out of the expected text:
    // 2.0 becomes 20 and 0.5 becomes 5.
    void Scale(float f) { Calls().push_back(sceneObject().name + ".Scale " + std::to_string(static_cast<int>(f * 10))); }
    void Count(int n) { Calls().push_back(sceneObject().name + ".Count " + std::to_string(n)); }
    // Accepts a null pointer and writes "none" for it.
    void Adopt(Recorder* other) { Calls().push_back(sceneObject().name + ".Adopt " + (other ? other->sceneObject().name : "none")); }
};

// A target that is an asset and not a component; it sums what it is given, so the sum shows
// whether it was called.
class Counter : public Asset {
public:
    int total = 0;
    void Add(int n) { total += n; }
};

// Runs before each test in the same process, so the same type names are registered again and
// again. The strings given to Method are the names that AddPersistentCall looks up.
void Register() {
    auto& r = TypeRegistry::Instance();
    CoreModule::RegisterTypes(r);
    r.Add<Recorder, Behaviour>("Tests::Recorder")
        .Method("Ping", &Recorder::Ping)
        .Method("Say", &Recorder::Say)
        .Method("Scale", &Recorder::Scale)
        .Method("Count", &Recorder::Count)
        .Method("Adopt", &Recorder::Adopt);
    r.Add<Counter, Asset>("Tests::Counter").Method("Add", &Counter::Add);
}

struct CallbackListTest : ::testing::Test {
    void SetUp() override {
        Register();
        Calls().clear();
    }
    TestWorld world;
};

TEST_F(CallbackListTest, PersistentCallsRunFirstThenListenersInOrder) {
    Recorder* a = world.Create("a")->AddComponent<Recorder>();
    Recorder* b = world.Create("b")->AddComponent<Recorder>();
    CallbackList<> list;
    // Added before the persistent calls on purpose, since these must still run ahead of it.
    list.AddListener([] { Calls().push_back("listener 1"); });
    ASSERT_TRUE(list.AddPersistentCall(*b, "Ping"));
    ASSERT_TRUE(list.AddPersistentCall(*a, "Say", DataValue("hi")));
    list.AddListener([] { Calls().push_back("listener 2"); });
    EXPECT_EQ(list.GetPersistentEventCount(), 2);
    EXPECT_EQ(list.listenerCount(), 2);
    list.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.Ping", "a.Say hi", "listener 1", "listener 2"}));

    Calls().clear();
    // Persistent calls are not listeners and must stay.
    list.RemoveAllListeners();
    EXPECT_EQ(list.GetPersistentEventCount(), 2) << "removing listeners keeps the persistent calls";
    list.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.Ping", "a.Say hi"}));
}

TEST_F(CallbackListTest, AnEntryPassesTheEventsArgumentNothingOrItsConstant) {
    Recorder* a = world.Create("a")->AddComponent<Recorder>();
    Recorder* b = world.Create("b")->AddComponent<Recorder>();
    CallbackList<float> floats;
    ASSERT_TRUE(floats.AddPersistentCall(*a, "Scale"));                   // the event's own
    ASSERT_TRUE(floats.AddPersistentCall(*a, "Ping"));                    // nothing
    ASSERT_TRUE(floats.AddPersistentCall(*a, "Scale", DataValue(0.5f)));  // a constant
    ASSERT_TRUE(floats.AddPersistentCall(*a, "Count", DataValue(3)));
    // The argument 2.0 reaches just the first entry. The second passes nothing, and the last two
    // pass their own constants, which need not be of the event's type: Count gets the integer 3
    // from a list of floats.
    floats.Invoke(2.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Scale 20", "a.Ping", "a.Scale 5", "a.Count 3"}));

    Calls().clear();
    CallbackList<Recorder*> objects;
    ASSERT_TRUE(objects.AddPersistentCall(*a, "Adopt"));
    // The constant b takes the place of the argument a given to Invoke, hence "a.Adopt b".
    ASSERT_TRUE(objects.AddPersistentCall(*a, "Adopt", DataValue::OfObject(b)));
    objects.Invoke(a);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Adopt a", "a.Adopt b"}));
}

// A mismatch is found when the call is added, not when it is invoked, and why names both sides of
// it.
TEST_F(CallbackListTest, AMethodWhoseParametersFitNeitherIsRefused) {
    Recorder* a = world.Create("a")->AddComponent<Recorder>();
    CallbackList<float> floats;
    std::string why;
    // There is no constant here, so the list's own float is what Say would have to accept.
    EXPECT_FALSE(floats.AddPersistentCall(*a, "Say", &why));
    EXPECT_NE(why.find("takes a string, but the list passes a number"), std::string::npos) << why;
    EXPECT_FALSE(floats.AddPersistentCall(*a, "Ping", DataValue(1), &why));
    EXPECT_NE(why.find("takes no argument"), std::string::npos) << why;
    EXPECT_FALSE(floats.AddPersistentCall(*a, "Count", DataValue("x"), &why));
    EXPECT_NE(why.find("takes an integer, but the argument is a string"), std::string::npos) << why;
    EXPECT_FALSE(floats.AddPersistentCall(*a, "Fly", &why));
    EXPECT_NE(why.find("Recorder has no method 'Fly'"), std::string::npos) << why;
    // Refused entries must not stay in the list.
    EXPECT_EQ(floats.GetPersistentEventCount(), 0);
}

TEST_F(CallbackListTest, ACallOnADestroyedTargetIsSkippedAndAssetsAreTargetsToo) {
    SceneObject* gone = world.Create("gone");
    Recorder* dead = gone->AddComponent<Recorder>();
    Recorder* alive = world.Create("alive")->AddComponent<Recorder>();
    // Lives on the stack and is declared before the list, so it outlives the entry that points to
    // it.
    Counter counter;
    CallbackList<int> list;
    ASSERT_TRUE(list.AddPersistentCall(*dead, "Count"));
    ASSERT_TRUE(list.AddPersistentCall(counter, "Add"));
    ASSERT_TRUE(list.AddPersistentCall(*alive, "Count"));
    // Destroys at once, without waiting for the end of a frame, so Invoke meets an entry whose
    // target is already gone.
    SceneObject::DestroyImmediate(gone);
    list.Invoke(5);
    // The entry between the dead and the living one has run too, as the counter's total shows, so
    // a dead target does not stop those after it.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"alive.Count 5"}));
    EXPECT_EQ(counter.total, 5);
}

// A type of its own that adds nothing, to show that data sees through the derived class to the
// list and its argument.
struct NamedEvent : CallbackList<float> {};

TEST_F(CallbackListTest, ANamedListTypeIsACallbackListForData) {
    const ValueType& t = TypeOf<NamedEvent>();
    EXPECT_EQ(t.kind, ValueKind::Callback);
    ASSERT_NE(t.eventArgument, nullptr);
    EXPECT_EQ(t.eventArgument->kind, ValueKind::Float);
    NamedEvent e;
    // The type's accessor turns an untyped pointer to the object into its list base, and must give
    // the same address as the ordinary conversion.
    EXPECT_EQ(t.callbacks(&e), static_cast<CallbackListBase*>(&e));
}

TEST_F(CallbackListTest, ListenersAddedOrRemovedDuringInvokeTakeEffectSafely) {
    CallbackList<> list;
    int first = 0, second = 0, added = 0;
    // Declared ahead of the first listener, which captures it by reference and reads the real id
    // when it runs, after the assignment below.
    CallbackList<>::ListenerId secondId = 0;
    list.AddListener([&] {
        ++first;
        list.RemoveListener(secondId);
        list.AddListener([&] { ++added; });
    });
    secondId = list.AddListener([&] { ++second; });
    list.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "removed before its turn";
    EXPECT_EQ(added, 0) << "added during the call, first heard next time";
    // The first listener runs again: its removal finds nothing, the function added last time is
    // heard once, and another one is added.
    list.Invoke();
    EXPECT_EQ(added, 1);
    // The first listener and the two it has added; the second one is gone.
    EXPECT_EQ(list.listenerCount(), 3);
}

}  // namespace
}  // namespace Engine
