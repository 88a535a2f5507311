// Listeners heard in order, and changed safely while a raise is under way.
#include "game/sdk/Notification.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"

using TarvoGames::Notification;

// The first raise changes the list from inside its own listeners: one removed before its turn, one
// removed while running and one added. The second raise shows who is left.
TEST(Notification, AListenerRemovedDuringARaiseIsNotHeardAfterwardsAndOneAddedIsHeardFromTheNextRaise) {
    Notification<int> n;
    std::vector<std::string> heard;
    // Declared before the lambdas, which capture them by reference: Add returns each handle only
    // after its listener has been made.
    int second = 0, third = 0;
    n.Add([&](int v) {
        heard.push_back("first " + std::to_string(v));
        if (v == 1) {
            // Runs before the third listener's turn in the same raise, so "third 1" is never
            // heard.
            n.Remove(third);
            n.Add([&](int w) { heard.push_back("added " + std::to_string(w)); });
        }
    });
    second = n.Add([&](int v) {
        heard.push_back("second " + std::to_string(v));
        n.Remove(second);  // itself, while it runs
    });
    third = n.Add([&](int v) { heard.push_back("third " + std::to_string(v)); });
    EXPECT_EQ(n.listenerCount(), 3);

    n.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1"}));
    // Three listeners, less the second and third, plus the added one.
    EXPECT_EQ(n.listenerCount(), 2);

    heard.clear();
    n.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "added 2"}));
}

TEST(Notification, ARaiseFromInsideAListenerAndAThrowingListenerLeaveTheListIntact) {
    Notification<int> n;
    std::vector<int> heard;
    int removedLater = 0;
    n.Add([&](int v) {
        heard.push_back(v);
        if (v == 1) {
            // The test for 1 stops the nesting at one level. The inner raise records 2 and 12; the
            // outer one then skips the removed listener, so 11 is missing.
            n.Raise(2);              // nested: the same listeners hear it
            n.Remove(removedLater);  // marked; dropped when the outer raise ends, not the inner one
        }
    });
    removedLater = n.Add([&](int v) { heard.push_back(10 + v); });
    n.Raise(1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 12}));
    EXPECT_EQ(n.listenerCount(), 1);

    int thrower = n.Add([&](int v) {
        heard.push_back(20 + v);
        n.Add([&](int w) { heard.push_back(30 + w); });
        throw std::runtime_error("listener failed");
    });
    heard.clear();
    EXPECT_THROW(n.Raise(3), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<int>{3, 23}));
    // The first listener, the thrower and the one it added. Raise(4) later reaches the first and
    // the added one, giving 4 and 34.
    EXPECT_EQ(n.listenerCount(), 3) << "the listener added before the throw is kept";
    n.Remove(thrower);
    heard.clear();
    n.Raise(4);
    EXPECT_EQ(heard, (std::vector<int>{4, 34}));
}

TEST(Notification, ARaiseCopiesNothing) {
    Engine::AllocationCounter::RequireInstalled("game_sdk_tests");
    Notification<const std::string&> n;
    auto big = std::make_shared<std::vector<int>>(64, 1);  // listeners whose copies would allocate
    int sum = 0;
    for (int i = 0; i < 3; ++i) n.Add([&sum, big](const std::string& s) { sum += (*big)[0] + static_cast<int>(s.size()); });
    const std::string text = "NetworkReachability:Reachable";
    // Opened once the listeners and the text exist, so only the raise itself is counted.
    Engine::AllocationScope scope;
    n.Raise(text);
    EXPECT_EQ(scope.allocations(), 0);
    EXPECT_EQ(sum, 3 * (1 + static_cast<int>(text.size())));
}
