// Frame hooks run in their stated order within a phase, whichever was added first.
#include "engine/core/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

using namespace Engine;

TEST(FrameLoop, HooksOfAPhaseRunInTheirOrderThenTheUnorderedOnesInTheOrderAdded) {
    struct Added {
        const char* name;
        int order;  // HookOrder::Unordered: added without one
    };
    // Added out of order, with two hooks sharing 200, so the result shows both the sorting and
    // that equal orders keep the order in which they were added.
    const Added added[] = {{"unordered first", HookOrder::Unordered}, {"late", 300}, {"early", 100},
                           {"middle a", 200}, {"unordered second", HookOrder::Unordered}, {"middle b", 200}};
    TestWorld w;
    std::vector<std::string> ran;
    std::vector<int> ids;
    for (const Added& a : added) {
        // The name is copied into the hook, while ran is held by reference.
        auto hook = [&ran, name = a.name] { ran.push_back(name); };
        ids.push_back(a.order == HookOrder::Unordered ? FrameLoop::AddHook(FramePhase::LateFrame, hook)
                                                      : FrameLoop::AddHook(FramePhase::LateFrame, a.order, hook));
    }
    w.Step();
    // The hooks are held by FrameLoop and not by this test, and they write to a local vector, so
    // they must be removed before it goes away.
    for (int id : ids) FrameLoop::RemoveHook(id);
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "middle a", "middle b", "late", "unordered first",
                                             "unordered second"}));
    w.Step();
    // The six entries are from the first step; a hook still in place would have added a seventh.
    EXPECT_EQ(ran.size(), 6u) << "removed hooks run no more";
}
