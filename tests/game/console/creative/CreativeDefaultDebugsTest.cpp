/*
 * Checks the general debug actions, the creation of the two creative tools and the list of
 * registered members. The first three tests call the functions directly in a test world, while the
 * last runs the program with a listing option and compares its text output. Time scale and stored
 * settings are shared by the whole process, so a test puts them into a known state before it acts.
 * The settings test moves the store to a temporary directory before writing anything.
 */
#include "game/console/creative/CreativeDefaultDebugs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdlib.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/StoredSettings.h"
#include "game/console/creative/CreativeCamera.h"
#include "game/console/creative/CreativeObjectPicker.h"
#include "tests/game/console/creative/CreativeTestSupport.h"
#include "tests/support/RunWhip.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::TarvoCreative {
namespace {

TEST(CreativeDefaultDebugsTest, TimeStopStopsScaledTimeAndAlwaysGivesBackOne) {
    Engine::TestWorld world;
    // A scale other than 1 is set first, to show that the stop does not remember it: releasing it
    // gives 1, not 0.5.
    Engine::Time::SetTimeScale(0.5f);
    CreativeDefaultDebugs::SetTimeStop(true);
    EXPECT_TRUE(CreativeDefaultDebugs::TimeStop());
    // Compared exactly, not within a tolerance, since ten frames at scale zero must add nothing at
    // all.
    const double before = Engine::Time::time();
    world.Step(10);
    EXPECT_EQ(Engine::Time::time(), before) << "no scaled time passes";
    CreativeDefaultDebugs::SetTimeStop(false);
    EXPECT_FALSE(CreativeDefaultDebugs::TimeStop());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f) << "not the 0.5 from before";
}

TEST(CreativeDefaultDebugsTest, InitMakesBothToolsOnObjectsThatSurviveSceneLoads) {
    Engine::TestWorld world;
    UseCreativeTools();
    MakeMainCamera({0, 0, -10});
    CreativeDefaultDebugs::Init();
    int cameras = 0, pickers = 0;
    // Only the persistent scene is searched, because objects there outlive a scene load. Name and
    // component must both match, and a count of exactly one also catches a tool that was made
    // twice.
    Engine::SceneManager::persistentScene().Walk([&](Engine::SceneObject& o) {
        if (o.name == "Tarvo Creative Camera" && o.GetComponent<CreativeCamera>()) ++cameras;
        if (o.name == "Tarvo Creative Object Picker" && o.GetComponent<CreativeObjectPicker>()) ++pickers;
    });
    EXPECT_EQ(cameras, 1);
    EXPECT_EQ(pickers, 1);
}

TEST(CreativeDefaultDebugsTest, ResetAllSavedDataDeletesEveryStoredSetting) {
    Engine::TestWorld world;
    std::string dir = (std::filesystem::temp_directory_path() / "whip-creative-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and afterwards the
    // string holds the real directory name.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // Must come before the first write, so that the keys, and the deletion of everything, touch
    // only the temporary directory.
    Engine::StoredSettings::OpenAt(dir);
    Engine::StoredSettings::SetInt("LevelID", 4);
    Engine::StoredSettings::SetString("Name", "x");
    CreativeDefaultDebugs::ResetAllSavedData();
    EXPECT_FALSE(Engine::StoredSettings::HasKey("LevelID"));
    EXPECT_FALSE(Engine::StoredSettings::HasKey("Name"));
    // Closed before the directory is removed, so the store is not left open on files that are
    // gone.
    Engine::StoredSettings::Close();
    std::filesystem::remove_all(dir);
}

// The panel lists the creative tools' members in this order, with these kinds.
TEST(CreativeDefaultDebugsTest, TheRegistryHoldsTheCreativeMembersInOrder) {
    const Engine::WhipRun run = Engine::RunWhip("--list-debuggables");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Each row is type, member and kind, parted by tabs, with \"static\" or \"read-only\" added to
    // the kind where it applies. Rows are compared by position, so moving a registration fails the
    // test just as renaming a member does.
    const char* expected[] = {
        "CreativeCamera\toffset\tJoystickData",
        "CreativeCamera\tzoom\tZoomSliderData",
        "CreativeCamera\tyaw\tZoomSliderData",
        "CreativeCamera\troll\tZoomSliderData",
        "CreativeCamera\tpitch\tZoomSliderData",
        "CreativeCamera\tFollowMainCamera\tbool",
        "CreativeCamera\tIsActive\tbool",
        "CreativeCamera\tGreenBackgroundColor\tColor",
        "CreativeCamera\tGreenBackground\tbool",
        "CreativeCamera\tAbsolutePosition\tVector3",
        "CreativeCamera\tFieldOfView\tfloat",
        "CreativeCamera\tReset\taction",
        "General\tTimeStop\tbool static",
        "General\tResetAllSavedData\taction static",
        "General\tReloadFirstScene\taction static",
        "CreativeObjectPicker\tObjectPicker\tbool",
        "CreativeObjectPicker\tPickedObjectName\tstring read-only",
        "CreativeObjectPicker\tPickedObjectColor\tColor",
        "CreativeObjectPicker\tPickedObjectScale\tVector3",
        "CreativeObjectPicker\tPickedObjectVisible\tbool",
    };
    std::vector<std::string> creative;
    std::istringstream lines(run.output);
    // A match at position 0 means the line starts with that text. The tab after General keeps out
    // longer names that merely begin with it, whereas any type whose name starts with Creative is
    // taken in and needs a row above.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Creative", 0) == 0 || line.rfind("General\t", 0) == 0) creative.push_back(line);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(creative.size(), std::size(expected)) << run.output;
    for (size_t i = 0; i < creative.size(); ++i) EXPECT_EQ(creative[i], expected[i]);
}

}  // namespace
}  // namespace TarvoGames::TarvoCreative
