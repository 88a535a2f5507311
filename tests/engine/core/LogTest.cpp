#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace Engine {
namespace {

// Handing a message round copies no listener list, and a listener that leaves during a message still hears
// that one (the list it began with) and no later ones.
TEST(Log, MessagesReachListenersWithoutAllocatingAndAListenerMayLeaveMidMessage) {
    Log::SetEcho(false);
    std::vector<std::string> heard;
    heard.reserve(8);
    int self = 0;
    // Captures more than std::function keeps inline, so that copying it would allocate.
    std::string tag = "a long tag that std::function cannot keep inline";
    int first = Log::AddListener([&heard, &self, tag](LogLevel, std::string_view m) {
        heard.emplace_back(tag.substr(0, 1));
        if (m == "leave") Log::RemoveListener(self);
    });
    self = first;
    int count = 0;
    int second = Log::AddListener([&count](LogLevel, std::string_view) { ++count; });
    Log::Info("warm");
    {
        AllocationScope scope;
        Log::Info("x");
        Log::Warning("y");
        EXPECT_EQ(scope.allocations(), 0);
    }
    Log::Info("leave");
    Log::Info("after");
    Log::RemoveListener(second);
    Log::SetEcho(true);
    EXPECT_EQ(heard.size(), 4u) << "warm, x, y, leave";
    EXPECT_EQ(count, 5);
}

}  // namespace
}  // namespace Engine
