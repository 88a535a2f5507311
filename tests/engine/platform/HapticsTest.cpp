/*
 * Checks that two light impacts leave a count of two and two log lines, captured by a listener,
 * and that a frame loop reset puts the count back to zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

using namespace Engine;

TEST(Haptics, EachLightImpactIsCountedAndLoggedAndARunStartsAtZero) {
    // The count is static, so impacts from an earlier test would otherwise add to the two expected
    // below.
    FrameLoop::Reset();
    std::vector<std::string> lines;
    Log::SetEcho(false);
    int listener = Log::AddListener([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    Haptics::LightImpact();
    Haptics::LightImpact();
    Log::RemoveListener(listener);
    Log::SetEcho(true);
    EXPECT_EQ(Haptics::lightImpactCount(), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"[haptic] light impact", "[haptic] light impact"}));
    FrameLoop::Reset();
    EXPECT_EQ(Haptics::lightImpactCount(), 0);
}
