/*
 * Checks that Guarded runs a callable, returns whether it completed, and turns whatever it throws
 * into one error line built from the two names it is given. The first test compares the logged
 * lines for each kind of exception, the second counts allocations when nothing is thrown, and the
 * third goes through FrameLoop to show that a throwing hook stops neither a later hook nor later
 * frames.
 */
#include "engine/core/Guarded.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/FrameLoop.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace Engine {
namespace {

TEST(Guarded, AnyExceptionBecomesOneErrorLineNamingTheHookAndTheObject) {
    TestWorld w;
    struct Case {
        void (*fn)();
        bool completes;
        const char* line;  // nullptr: none
    };
    const Case cases[] = {
        {[] {}, true, nullptr},
        {[] { throw std::runtime_error("boom"); }, false, "[error] Update of Crate failed: boom"},
        {[] { throw 42; }, false, "[error] Update of Crate failed: an exception that is not a std::exception"},
        {[] { throw "text"; }, false, "[error] Update of Crate failed: an exception that is not a std::exception"},
    };
    for (const Case& c : cases) {
        // The lines of the case before are dropped, because the comparison below is with the whole
        // list and not its last entry.
        w.ClearLines();
        EXPECT_EQ(Guarded({"Update", "Crate"}, c.fn), c.completes);
        if (c.line) EXPECT_EQ(w.lines(), std::vector<std::string>{c.line});
        else EXPECT_TRUE(w.lines().empty()) << w.AllLines();
    }
}

TEST(Guarded, ACallThatCompletesAllocatesNothing) {
    int calls = 0;
    auto fn = [&] { ++calls; };
    ASSERT_TRUE(AllocationCounter::IsInstalled());
    AllocationScope scope;
    for (int i = 0; i < 100; ++i) Guarded({"Update", "Crate"}, fn);
    EXPECT_EQ(scope.allocations(), 0);
    EXPECT_EQ(calls, 100);
}

// A frame hook that throws what is not a std::exception is reported each frame and the loop goes on.
TEST(Guarded, AFrameHookThrowingANonStandardExceptionDoesNotEndTheLoop) {
    TestWorld w;
    int after = 0;
    int bad = FrameLoop::AddHook(FramePhase::LateFrame, [] { throw 7; });
    int good = FrameLoop::AddHook(FramePhase::LateFrame, [&] { ++after; });
    w.Step(3);
    EXPECT_EQ(after, 3);
    EXPECT_EQ(w.CountLines("[error] frame hook of the frame loop failed: an exception that is not a std::exception"), 3);
    // The second hook holds a reference to the local after, so it must not outlive this test.
    FrameLoop::RemoveHook(bad);
    FrameLoop::RemoveHook(good);
}

}  // namespace
}  // namespace Engine
