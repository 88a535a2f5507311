/*
 * Checks the static registry that delivers events: handlers are registered under a key, and Invoke
 * calls those held for it, with a payload where the event has one. A handler is identified by
 * object and method, a text key by content and an asset key by the asset itself. The dispatch
 * works on a snapshot, so handlers may register, unregister and raise again while it runs.
 * Subscriptions can last beyond a test, hence the separate key names.
 */
#include "game/data/EventProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "tests/support/TestWorld.h"
#include "tests/support/KeptAssets.h"

namespace TarvoGames::Internal::DataBank {
namespace {

// Several probes write into one log, so a test can see which of them ran. The log is held by
// pointer and must exist for as long as they can be called.
struct Probe {
    std::string name;
    std::vector<std::string>* log;
    void Hear() { log->push_back(name); }
    void HearAgain() { log->push_back(name + " again"); }
    void HearInt(const int& v) { log->push_back(name + " " + std::to_string(v)); }
};

struct NamedAsset : Engine::Asset {};

// The order among a key's handlers is not part of the contract.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(EventProviderTest, AHandlerIsHeldOnceAndIsTheSameObjectAndMethod) {
    std::vector<std::string> log;
    Probe a{"a", &log}, b{"b", &log};
    const char* key = "Identity";
    EventProvider<>::RegisterEvent(key, Handler<>::Of(&a, &Probe::Hear));
    EventProvider<>::RegisterEvent(key, Handler<>::Of(&a, &Probe::Hear));       // same pair: kept once
    EventProvider<>::RegisterEvent(key, Handler<>::Of(&a, &Probe::HearAgain));  // same object, other method
    EventProvider<>::RegisterEvent(key, Handler<>::Of(&b, &Probe::Hear));       // other object, same method
    EXPECT_EQ(EventProvider<>::HandlerCount(key), 3);
    EventProvider<>::Invoke(key);
    EXPECT_EQ(Sorted(log), (std::vector<std::string>{"a", "a again", "b"}));

    // A handler made afresh for the same pair removes the one subscribed.
    EventProvider<>::UnregisterEvent(key, Handler<>::Of(&a, &Probe::Hear));
    EventProvider<>::UnregisterEvent(key, Handler<>::Of(&b, &Probe::HearAgain));  // never subscribed: nothing
    // Neither removing from an unknown key nor raising an unheard one may fail.
    EventProvider<>::UnregisterEvent("NeverRegistered", Handler<>::Of(&b, &Probe::Hear));
    EventProvider<>::Invoke("NobodyListens");
    log.clear();
    EventProvider<>::Invoke(key);
    EXPECT_EQ(Sorted(log), (std::vector<std::string>{"a again", "b"}));
}

TEST(EventProviderTest, TextKeysCompareByContentAndAssetKeysByIdentity) {
    std::vector<std::string> log;
    Probe text{"text", &log}, first{"first asset", &log}, second{"second asset", &log};
    auto* a1 = Engine::KeepAsset<NamedAsset>();  // assets live for the process
    auto* a2 = Engine::KeepAsset<NamedAsset>();
    a1->SetName("Shared");
    a2->SetName("Shared");
    // Built at run time so that its characters lie elsewhere than those of the literal "Shared";
    // comparing pointers would miss the match.
    std::string built = std::string("Sha") + "red";
    EventProvider<int>::RegisterEvent(built, Handler<const int&>::Of(&text, &Probe::HearInt));
    EventProvider<int>::RegisterEvent(DataKey(*a1), Handler<const int&>::Of(&first, &Probe::HearInt));
    EventProvider<int>::RegisterEvent(DataKey(*a2), Handler<const int&>::Of(&second, &Probe::HearInt));
    // The text key reaches neither asset, though both are named "Shared", and the raise for a2
    // doesn't reach the handler of a1.
    EventProvider<int>::Invoke("Shared", 1);
    EventProvider<int>::Invoke(DataKey(*a2), 2);
    EXPECT_EQ(Sorted(log), (std::vector<std::string>{"second asset 2", "text 1"}));
}

// What a handler does to the set while a dispatch runs changes the stored set, not the running dispatch.
TEST(EventProviderTest, DispatchRunsOnTheSetAsItWasWhenTheRaiseBegan) {
    std::vector<std::string> log;
    const char* key = "Snapshot";
    struct Actor {
        std::vector<std::string>* log;
        std::string name;
        std::function<void()> act;
        void Hear() {
            log->push_back(name);
            if (act) act();
        }
    };
    Actor self{&log, "self"}, late{&log, "late"}, added{&log, "added"}, victim{&log, "victim"}, adder{&log, "adder"};
    // A new handler for the same actor equals the registered one, so this helper serves both to
    // add and to remove.
    auto h = [](Actor& a) { return Handler<>::Of(&a, &Actor::Hear); };
    self.act = [&] { EventProvider<>::UnregisterEvent(key, h(self)); };
    adder.act = [&] { EventProvider<>::RegisterEvent(key, h(added)); };
    late.act = [&] { EventProvider<>::UnregisterEvent(key, h(victim)); };
    // The actor named added is left out here; adder registers it during the first raise.
    for (Actor* a : {&self, &adder, &late, &victim}) EventProvider<>::RegisterEvent(key, h(*a));

    EventProvider<>::Invoke(key);
    // self unsubscribed itself but was called; added was not called yet; victim, removed by late, still was.
    EXPECT_EQ(Sorted(log), (std::vector<std::string>{"adder", "late", "self", "victim"}));
    log.clear();
    // Now self and victim are gone and added takes part. The remaining acts change nothing more:
    // added is held once and victim was already removed.
    EventProvider<>::Invoke(key);
    EXPECT_EQ(Sorted(log), (std::vector<std::string>{"added", "adder", "late"}));
}

TEST(EventProviderTest, ReentrantRaisesRunToAnyDepthEvenWhenTheSnapshotStackGrows) {
    const char* outer = "ReentrantOuter";
    const char* wide = "ReentrantWide";
    struct Counter {
        int calls = 0;
        void Hear(const int&) { ++calls; }
    };
    // 200 handlers on another key, raised from inside: the shared snapshot stack has to grow and move.
    std::vector<Counter> many(200);
    // The registry refers to each counter, so the vector must not grow from here on.
    for (auto& c : many) EventProvider<int>::RegisterEvent(wide, Handler<const int&>::Of(&c, &Counter::Hear));

    std::vector<int> depthsSeen, tailSeen;
    struct Recurser {
        std::vector<int>* seen;
        const char* key;
        const char* wideKey;
        void Hear(const int& depth) {
            seen->push_back(depth);
            // Depths 0 to 3 each raise one level deeper and then the wide key; depth 4 returns and
            // so ends the recursion.
            if (depth < 4) {
                EventProvider<int>::Invoke(key, depth + 1);
                EventProvider<int>::Invoke(wideKey, depth);
            }
        }
    };
    struct Tail {
        std::vector<int>* seen;
        void Hear(const int& depth) { seen->push_back(depth); }
    };
    Recurser r{&depthsSeen, outer, wide};
    Tail t{&tailSeen};
    EventProvider<int>::RegisterEvent(outer, Handler<const int&>::Of(&r, &Recurser::Hear));
    EventProvider<int>::RegisterEvent(outer, Handler<const int&>::Of(&t, &Tail::Hear));
    EventProvider<int>::Invoke(outer, 0);

    // Each level records its depth before it raises the next, so this order is fixed and needs no
    // sorting.
    EXPECT_EQ(depthsSeen, (std::vector<int>{0, 1, 2, 3, 4}));
    // Each level's other handler still runs, with its own level's value, whatever the nested raises did.
    std::sort(tailSeen.begin(), tailSeen.end());
    EXPECT_EQ(tailSeen, (std::vector<int>{0, 1, 2, 3, 4}));
    // The wide key was raised once at each depth from 0 to 3, which makes 4 calls per counter.
    for (auto& c : many) ASSERT_EQ(c.calls, 4);
}

TEST(EventProviderTest, AFailingHandlerStopsTheDispatchAndReachesTheRaiser) {
    std::vector<std::string> log;
    const char* key = "Failing";
    struct Thrower {
        void Hear() { throw std::runtime_error("handler failed"); }
    } thrower;
    Probe before{"before", &log}, after{"after", &log};
    EventProvider<>::RegisterEvent(key, Handler<>::Of(&before, &Probe::Hear));
    EventProvider<>::RegisterEvent(key, Handler<>::Of(&thrower, &Thrower::Hear));
    EventProvider<>::RegisterEvent(key, Handler<>::Of(&after, &Probe::Hear));
    EXPECT_THROW(EventProvider<>::Invoke(key), std::runtime_error);
    // Here the order counts: the dispatch has to follow the order of registration, with before
    // ahead of the thrower and after behind it.
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));

    // The registry is still whole: another key dispatches exactly its own handlers.
    log.clear();
    EventProvider<>::RegisterEvent("AfterFailure", Handler<>::Of(&after, &Probe::Hear));
    // The exception broke off a dispatch halfway; if part of its snapshot were still in use, more
    // than this one handler would run.
    EventProvider<>::Invoke("AfterFailure");
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    // The failed dispatch removed no handler, so once the thrower is taken out the other two both
    // run.
    EventProvider<>::UnregisterEvent(key, Handler<>::Of(&thrower, &Thrower::Hear));
    log.clear();
    EventProvider<>::Invoke(key);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
}

TEST(EventProviderTest, TracePrintsEveryRaiseByKeyNameButNotTheUntypedMirror) {
    // The world captures the printed lines, so it has to exist before the first traced raise.
    Engine::TestWorld world;
    auto* asset = Engine::KeepAsset<NamedAsset>();
    asset->SetName("TracedAsset");
    EventTrace::SetEnabled(true);
    EventProvider<>::Invoke("OnTracedEnter");  // heard by nobody: still printed
    EventProvider<float>::Invoke(DataKey(*asset), 1.5f);
    // An asset raises this untyped form alongside the typed one, so printing it would list one
    // event twice.
    EventProvider<UntypedValue>::Invoke("TracedRaw", UntypedValue(1.5f));
    EventTrace::SetEnabled(false);
    // Raised with tracing off again, so its key must be missing from the lines.
    EventProvider<>::Invoke("OnUntraced");
    EXPECT_EQ(world.lines(), (std::vector<std::string>{"[event] OnTracedEnter", "[event] TracedAsset"}));
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
