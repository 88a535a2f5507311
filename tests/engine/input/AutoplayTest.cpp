#include "engine/input/Autoplay.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestWorld.h"

namespace Engine {
namespace {

// The registry is process-wide, so each test names its bots apart from the others'.
TEST(AutoplayTest, StartsTheFirstBotThatPlaysTheLoadedSceneAndReplacesBySameName) {
    TestWorld world;
    std::string started;
    Autoplay::Register({"test-none", [] { return false; }, [&] { started = "none"; }});
    Autoplay::Register({"test-first", [] { return false; }, [&] { started = "first, old"; }});
    Autoplay::Register({"test-second", [] { return true; }, [&] { started = "second"; }});
    // A second registration under a name takes the first one's place, not a new one at the end.
    Autoplay::Register({"test-first", [] { return true; }, [&] { started = "first"; }});

    ASSERT_TRUE(Autoplay::InstallForLoadedScene());
    EXPECT_EQ(started, "first");
    size_t named = 0;
    for (const Autoplay::Bot& b : Autoplay::Bots())
        if (b.name == "test-first") ++named;
    EXPECT_EQ(named, 1u);

    for (const char* name : {"test-none", "test-first", "test-second"})
        Autoplay::Register({name, [] { return false; }, [] {}});
}

TEST(AutoplayTest, NoBotForTheSceneIsAnError) {
    TestWorld world;
    Autoplay::Register({"test-never", [] { return false; }, [] { FAIL() << "started a bot that does not play"; }});
    for (const Autoplay::Bot& b : Autoplay::Bots()) ASSERT_FALSE(b.playsLoadedScene()) << b.name;
    EXPECT_FALSE(Autoplay::InstallForLoadedScene());
    EXPECT_NE(world.AllLines().find("[error] --autoplay: no bot plays the scene"), std::string::npos) << world.AllLines();
}

}  // namespace
}  // namespace Engine
