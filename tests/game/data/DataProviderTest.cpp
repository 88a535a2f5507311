/*
 * Checks the static store that keeps values under keys and tells subscribers when they change.
 * SetValue compares with the stored value, stores a difference and then calls the handlers
 * registered for the key; GetValue and TryGetValue read it back. Values and subscriptions can
 * outlive a test, so the tests use key names of their own. Recorders act as subscribers and keep
 * what they hear in order.
 */
#include "game/data/DataProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace TarvoGames::Internal::DataBank {
namespace {

// The handler refers to this object, so a recorder has to stay in place while its key can still
// notify. Handlers made by separate calls are equal, so handler() can be called again to
// unregister.
template <typename T>
struct Recorder {
    std::vector<T> heard;
    void Hear(const T& v) { heard.push_back(v); }
    typename DataProvider<T>::Handler handler() { return DataProvider<T>::Handler::Of(this, &Recorder::Hear); }
};

TEST(DataProviderTest, AWriteNotifiesOnTheFirstWriteAndOnEveryRealChangeOnly) {
    Recorder<int> r;
    DataProvider<int>::RegisterOnValueChange("Writes", r.handler());
    DataProvider<int>::SetValue("Writes", 0);  // first write of the key, even of the default
    DataProvider<int>::SetValue("Writes", 0);
    DataProvider<int>::SetValue("Writes", 5);
    DataProvider<int>::SetValue("Writes", 5);
    DataProvider<int>::SetValue("Writes", -1);
    // The two writes that repeat the stored value are silent. The first 0 is heard because the key
    // had no value before.
    EXPECT_EQ(r.heard, (std::vector<int>{0, 5, -1}));
    EXPECT_EQ(DataProvider<int>::GetValue("Writes"), -1);
}

TEST(DataProviderTest, TextComparesByContentAndNaNEqualsNaN) {
    Recorder<std::string> s;
    DataProvider<std::string>::RegisterOnValueChange("Texts", s.handler());
    std::string a = "a long text that is not stored inline";
    DataProvider<std::string>::SetValue("Texts", a);
    DataProvider<std::string>::SetValue("Texts", std::string(a));  // another string, same content
    EXPECT_EQ(s.heard.size(), 1u);

    Recorder<float> f;
    DataProvider<float>::RegisterOnValueChange("NaNs", f.handler());
    // By the == of floats NaN differs from itself, so a plain comparison would notify on both
    // writes.
    DataProvider<float>::SetValue("NaNs", std::nanf(""));
    DataProvider<float>::SetValue("NaNs", std::nanf(""));
    EXPECT_EQ(f.heard.size(), 1u);
}

// A NaN component counts as equal to a NaN in the same place, as a NaN float does; a NaN against a number
// is still a change.
template <typename T>
void ExpectNaNWritesNotifyOnce(const char* key, T nan, T number) {
    Recorder<T> r;
    DataProvider<T>::RegisterOnValueChange(key, r.handler());
    DataProvider<T>::SetValue(key, nan);
    DataProvider<T>::SetValue(key, nan);
    DataProvider<T>::SetValue(key, number);
    DataProvider<T>::SetValue(key, nan);
    // The first NaN, the number and the return to NaN are heard; the repeated NaN is not, which
    // leaves 3 of 4.
    EXPECT_EQ(r.heard.size(), 3u) << key;
    // The recorder is local to this helper while the registry lives on, so its handler has to go
    // before the return.
    DataProvider<T>::UnregisterOnValueChange(key, r.handler());
}

TEST(DataProviderTest, ANaNVectorWrittenAgainNotifiesOnceLikeANaNFloat) {
    const float nan = std::nanf("");
    ExpectNaNWritesNotifyOnce<Engine::Vector2>("NaNVector2", {nan, 1}, {0, 1});
    ExpectNaNWritesNotifyOnce<Engine::Vector3>("NaNVector3", {1, nan, nan}, {1, 0, 0});
    ExpectNaNWritesNotifyOnce<Engine::Quaternion>("NaNQuaternion", {0, 0, 0, nan}, {0, 0, 0, 1});
    // The raw channel, where the asset mirrors every typed change.
    ExpectNaNWritesNotifyOnce<UntypedValue>("NaNRaw", UntypedValue(Engine::Vector3{nan, 0, 0}),
                                            UntypedValue(Engine::Vector3{0, 0, 0}));
    ExpectNaNWritesNotifyOnce<UntypedValue>("NaNRawFloat", UntypedValue(nan), UntypedValue(2.0f));
}

TEST(DataProviderTest, ReadingAKeyNeverWrittenIsAMissingKeyErrorAndTryGetValueIsTheSafeForm) {
    try {
        (void)DataProvider<int>::GetValue("NeverWritten");
        FAIL() << "expected a missing-key error";
    } catch (const MissingKeyError& e) {
        EXPECT_EQ(e.keyName(), "NeverWritten");
        EXPECT_NE(std::string(e.what()).find("\"NeverWritten\""), std::string::npos) << e.what();
    }
    int out = 7;
    // A failed read also overwrites its target: 7 becomes the default 0.
    EXPECT_FALSE(DataProvider<int>::TryGetValue("NeverWritten", out));
    EXPECT_EQ(out, 0);
    DataProvider<int>::SetValue("NowWritten", 3);
    EXPECT_TRUE(DataProvider<int>::TryGetValue("NowWritten", out));
    EXPECT_EQ(out, 3);
}

// A subscriber that writes the key again: the nested write notifies with its value, and the others of the
// outer dispatch still hear the value of the outer write.
TEST(DataProviderTest, AHandlerMayWriteTheKeyItHears) {
    const char* key = "Rewrite";
    struct Doubler {
        std::vector<int> heard;
        const char* key;
        void Hear(const int& v) {
            heard.push_back(v);
            // The limit ends the recursion: 1 writes 10, 10 writes 100, and 100 writes nothing.
            if (v < 100) DataProvider<int>::SetValue(key, v * 10);
        }
    } doubler{{}, key};
    Recorder<int> other;
    DataProvider<int>::RegisterOnValueChange(key, DataProvider<int>::Handler::Of(&doubler, &Doubler::Hear));
    DataProvider<int>::RegisterOnValueChange(key, other.handler());
    DataProvider<int>::SetValue(key, 1);
    EXPECT_EQ(doubler.heard, (std::vector<int>{1, 10, 100}));
    std::sort(other.heard.begin(), other.heard.end());
    EXPECT_EQ(other.heard, (std::vector<int>{1, 10, 100}));
    // The innermost write stays, so an outer one must not store its value again after its handlers
    // have run.
    EXPECT_EQ(DataProvider<int>::GetValue(key), 100);
}

// Steady play writes values every frame and raises events: none of that may allocate.
TEST(DataProviderTest, UnchangedWritesChangedWritesAndRaisesAllocateNothingOnceWarm) {
    struct Quiet {
        int calls = 0;
        void Hear(const float&) { ++calls; }
        void Ping() { ++calls; }
    };
    // Sized at once, as the handlers refer to the elements and a growing vector would move them.
    std::vector<Quiet> subscribers(4);
    // Too long for the inline buffer of std::string, so a copy of the key would show up as an
    // allocation.
    std::string longKey = "AKeyLongerThanTheSmallStringBuffer";
    for (auto& q : subscribers) {
        DataProvider<float>::RegisterOnValueChange(longKey, DataProvider<float>::Handler::Of(&q, &Quiet::Hear));
        EventProvider<>::RegisterEvent(longKey, Handler<>::Of(&q, &Quiet::Ping));
    }
    DataProvider<float>::SetValue(longKey, 0.0f);  // the first write stores the key
    EventProvider<>::Invoke(longKey);

    // Without the counter in place, a count of 0 would prove nothing.
    ASSERT_TRUE(Engine::AllocationCounter::IsInstalled());
    Engine::AllocationScope scope;
    for (int i = 0; i < 100; ++i) {
        DataProvider<float>::SetValue(longKey, 1.0f + static_cast<float>(i));
        DataProvider<float>::SetValue(longKey, 1.0f + static_cast<float>(i));
        EventProvider<>::Invoke(longKey);
    }
    EXPECT_EQ(scope.allocations(), 0);
    // One call each comes from the warming write and raise, then two from each of 100 rounds: the
    // changed write and the event. The repeated write is silent.
    EXPECT_EQ(subscribers[0].calls, 1 + 1 + 200);
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
