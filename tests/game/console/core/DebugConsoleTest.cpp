/*
 * Exercises the debug console's registry, where named groups hold keyed entries that read, write
 * or call a member through an untyped target pointer. The tests register PropertyMeta entries for
 * fields, getters, actions and static members, then go through Get, Set, TryGet and Invoke by
 * group and key. The registry is static and shared, so the fixture empties it before and after
 * each test. The last two tests leave it alone and check ConsoleEvent by itself: first changes
 * made during a raise, then subscriptions from several threads.
 */
#include "game/console/core/DebugConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace TarvoGames::TarvoConsole {
namespace {

// The target object of the entries. speed and name start with values that differ from their types'
// defaults, so a real read cannot be mistaken for the fallback of a failed one.
struct Probe {
    float speed = 1.5f;
    std::string name = "probe";
    bool hot = false;
    int fired = 0;
    std::string secret;
    void Fire() { ++fired; }
};

// Stands outside any object so that a static entry can reach it without a target.
float gravity = 9.8f;

class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { DebugConsole::Clear(); }
    void TearDown() override { DebugConsole::Clear(); }

    // Returns a group's keys in the order the registry keeps them. A group that does not exist
    // gives an empty list, the same as one without entries.
    static std::vector<std::string> Keys(const std::string& group) {
        std::vector<std::string> keys;
        if (const DebugGroup* g = DebugConsole::Groups().Find(group))
            for (const auto& [key, meta] : *g) keys.push_back(key);
        return keys;
    }
    static std::vector<std::string> GroupNames() {
        std::vector<std::string> names;
        for (const auto& [name, entries] : DebugConsole::Groups()) names.push_back(name);
        return names;
    }
};

TEST_F(DebugConsoleTest, ReRegistrationReplacesInPlaceAndNotifiesEachTime) {
    int notified = 0;
    const int id = DebugConsole::OnDebugItemChanged().Subscribe([&] { ++notified; });
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("speed", &Probe::speed));
    DebugConsole::RegisterDebugProperty("Tuning", PropertyMeta::ForField("name", &Probe::name));
    // Same key as the first entry but read-only and doubled, so the two can be told apart: 1.5
    // reads as 3.0 through this one.
    PropertyMeta again = PropertyMeta::ForGetter<Probe, float>("speed", [](Probe& p) { return p.speed * 2; });
    DebugConsole::RegisterDebugProperty("Tuning", again);
    // The listener refers to a local counter, so it must be removed before the test returns.
    DebugConsole::OnDebugItemChanged().Unsubscribe(id);

    EXPECT_EQ(notified, 3);
    EXPECT_EQ(Keys("Tuning"), (std::vector<std::string>{"speed", "name"}));
    // The later entry is the one kept: read-only, doubled.
    Probe p;
    EXPECT_TRUE(DebugConsole::Find("Tuning", "speed")->IsReadOnly());
    EXPECT_FLOAT_EQ(DebugConsole::Get<float>("Tuning", "speed", &p), 3.0f);
}

TEST_F(DebugConsoleTest, GroupsKeepFirstRegistrationOrderAndTheEmptyNameIsAGroup) {
    DebugConsole::RegisterDebugProperty("B", PropertyMeta::ForField("speed", &Probe::speed));
    DebugConsole::RegisterDebugProperty("", PropertyMeta::ForField("hot", &Probe::hot));
    DebugConsole::RegisterDebugProperty("A", PropertyMeta::ForField("speed", &Probe::speed));
    // B already exists, so this entry joins it behind speed and B keeps its first place; no second
    // group is made at the end.
    DebugConsole::RegisterDebugProperty("B", PropertyMeta::ForField("hot", &Probe::hot));
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"B", "", "A"}));
    EXPECT_EQ(Keys("B"), (std::vector<std::string>{"speed", "hot"}));
    Probe p;
    // hot is registered under both B and the empty name, and this write goes through the empty
    // one.
    DebugConsole::Set<bool>("", "hot", true, &p);
    EXPECT_TRUE(p.hot);
}

TEST_F(DebugConsoleTest, AccessorsThatAreMissingYieldDefaultsOrDoNothing) {
    PropertyMeta writeOnly;
    writeOnly.propertyName = "secret";
    writeOnly.propertyType = &Engine::TypeOf<std::string>();
    // The setter does not take a value. It passes the member's address to edit, which writes
    // through a plain void pointer, so propertyType has to name the member's real type.
    writeOnly.Set = [](void* t, Engine::FunctionRef<void(void*)> edit) { edit(&static_cast<Probe*>(t)->secret); };
    DebugConsole::RegisterDebugProperty("G", writeOnly);
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForGetter<Probe, std::string>("name", [](Probe& p) {
                                             return p.name;
                                         }));
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForAction("Fire", &Probe::Fire));

    Probe p;
    // Write-only: not read-only, Set works, Get yields the default.
    EXPECT_FALSE(DebugConsole::Find("G", "secret")->IsReadOnly());
    DebugConsole::Set<std::string>("G", "secret", "hidden", &p);
    EXPECT_EQ(p.secret, "hidden");
    EXPECT_EQ(DebugConsole::Get<std::string>("G", "secret", &p), "");
    // Read-only: Get works, Set does nothing.
    EXPECT_TRUE(DebugConsole::Find("G", "name")->IsReadOnly());
    DebugConsole::Set<std::string>("G", "name", "other", &p);
    EXPECT_EQ(DebugConsole::Get<std::string>("G", "name", &p), "probe");
    // Action: neither read-only nor readable, ignores Set, Invoke calls it.
    EXPECT_FALSE(DebugConsole::Find("G", "Fire")->IsReadOnly());
    EXPECT_EQ(DebugConsole::Get<int>("G", "Fire", &p), 0);
    DebugConsole::Set<int>("G", "Fire", 4, &p);
    DebugConsole::Invoke("G", "Fire", &p);
    EXPECT_EQ(p.fired, 1);
}

TEST_F(DebugConsoleTest, InstanceMembersNeedATargetStaticOnesDoNot) {
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForField("speed", &Probe::speed));
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForStaticField("gravity", &gravity));
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForAction("Fire", &Probe::Fire));
    // Without a target the read gives the float default, 0, and not the 1.5 a Probe would hold.
    EXPECT_EQ(DebugConsole::Get<float>("G", "speed", nullptr), 0.0f);
    DebugConsole::Set<float>("G", "speed", 3.0f, nullptr);
    DebugConsole::Invoke("G", "Fire", nullptr);  // no target: nothing to call it on
    EXPECT_FLOAT_EQ(DebugConsole::Get<float>("G", "gravity", nullptr), 9.8f);
    DebugConsole::Set<float>("G", "gravity", 1.6f, nullptr);
    EXPECT_FLOAT_EQ(gravity, 1.6f);
    // Clearing the registry does not touch the variable itself, so the test restores it.
    gravity = 9.8f;
}

TEST_F(DebugConsoleTest, AbsentEntriesAndOtherKindsYieldEachKindsDefault) {
    Probe p;
    DebugConsole::RegisterDebugProperty("G", PropertyMeta::ForField("speed", &Probe::speed));
    EXPECT_EQ(DebugConsole::Get<bool>("Nope", "speed", &p), false);
    EXPECT_EQ(DebugConsole::Get<int>("G", "nope", &p), 0);
    // The default colour has alpha 0 as well, which makes it transparent and not opaque black.
    EXPECT_EQ(DebugConsole::Get<Engine::Color>("G", "nope", &p), Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(DebugConsole::Get<Engine::Vector3>("G", "nope", &p), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(DebugConsole::Get<JoystickData>("G", "nope", &p), JoystickData{});
    EXPECT_EQ(DebugConsole::Get<ZoomSliderData>("G", "nope", &p).value, 0.0f);
    // A float member asked for as an int is not reinterpreted.
    EXPECT_EQ(DebugConsole::Get<int>("G", "speed", &p), 0);
    // Writing an int's bytes into the float would corrupt it. The mismatched type makes the call
    // do nothing, and speed keeps its 1.5.
    DebugConsole::Set<int>("G", "speed", 7, &p);
    EXPECT_FLOAT_EQ(p.speed, 1.5f);
    std::string kept = "kept";
    // Unlike Get, which returns a default, TryGet reports the miss and leaves the caller's value
    // as it was.
    EXPECT_FALSE(DebugConsole::TryGet("G", "nope", &p, kept));
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(DebugConsole::GetTargetType("G", "nope"), nullptr);
    EXPECT_EQ(DebugConsole::GetTargetType("Nope", "speed"), nullptr);
    // No expectation follows: the call only has to return quietly when the group does not exist.
    DebugConsole::Invoke("Nope", "Fire", &p);
}

TEST(ConsoleEventTest, RaiseCallsTheListenersOfThatMoment) {
    ConsoleEvent event;
    std::vector<std::string> heard;
    // Declared ahead of the first listener, which captures it by reference; the real id is filled
    // in below, before the first raise.
    int second = 0;
    const int first = event.Subscribe([&] {
        heard.push_back("first");
        // Changes made while raising apply from the next raise on.
        event.Unsubscribe(second);
        event.Subscribe([&] { heard.push_back("late"); });
    });
    second = event.Subscribe([&] { heard.push_back("second"); });
    // The first listener removes second and adds late during this raise, yet second is still heard
    // and late is not, because the raise works from the listeners present when it began.
    event.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    // Left in place, first would add another late listener on the next raise and spoil the final
    // count.
    event.Unsubscribe(first);
    heard.clear();
    event.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"late"}));
    // An id that was never handed out is ignored, so the late listener remains as the only one.
    event.Unsubscribe(12345);
    EXPECT_EQ(event.listenerCount(), 1);
}

TEST(ConsoleEventTest, SubscriptionsFromManyThreadsAreNeverLost) {
    ConsoleEvent event;
    constexpr int Threads = 4, Rounds = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&] {
            // Each round adds two listeners and removes one, a net gain of one. Four threads of
            // 500 rounds must therefore leave 2000; a lost addition or removal would change that
            // total.
            for (int i = 0; i < Rounds; ++i) {
                const int a = event.Subscribe([] {});
                event.Subscribe([] {});
                event.Unsubscribe(a);
            }
        });
    // All threads have to finish before the count is read and before the event they refer to goes
    // out of scope.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(event.listenerCount(), Threads * Rounds);
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
