// The whip sandbox played headless by a script that taps the crate and grabs the barrel.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunWhip.h"

using namespace Engine;

namespace {

size_t At(const std::string& text, const std::string& what, size_t from = 0) { return text.find(what, from); }

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(WhipSandbox, ATapSlapsAHoldGrabsAndTheReleaseIsRaised) {
    WhipRun r = RunWhip(
        "--headless --scene scenes/sandbox/WhipSandbox.scene.json --input tests/data/WhipSandboxInput.json "
        "--trace-events --frames 220");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Count(r.output, "[error]"), 0) << r.output;
    // The tap: released before the whip lands, so the landing slaps (with its haptic tick).
    size_t firstRelease = At(r.output, "[event] OnInputReleased");
    size_t slap = At(r.output, "[event] OnWhipSlap");
    ASSERT_NE(firstRelease, std::string::npos) << r.output;
    ASSERT_NE(slap, std::string::npos) << r.output;
    EXPECT_LT(firstRelease, slap) << r.output;
    EXPECT_EQ(Count(r.output, "[event] OnWhipSlap"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "[haptic] light impact"), 1) << r.output;
    // The hold: still pressed when the whip lands, so the barrel is grabbed; the drag is published; then
    // the release.
    size_t hold = At(r.output, "[event] OnWhipHold", slap);
    ASSERT_NE(hold, std::string::npos) << r.output;
    EXPECT_NE(At(r.output, "[event] DragData", hold), std::string::npos) << r.output;
    EXPECT_NE(At(r.output, "[event] OnInputReleased", hold), std::string::npos) << r.output;
    EXPECT_EQ(Count(r.output, "[event] OnInputReleased"), 2) << r.output;
}

TEST(WhipSandbox, TheSandboxAndItsTemplatesValidate) {
    WhipRun r = RunWhip(
        "--validate scenes/sandbox/WhipSandbox.scene.json templates/WhipRig.json templates/Decal.json");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no errors"), std::string::npos) << r.output;
}
