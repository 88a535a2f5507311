/*
 * Checks that the mute toggle stores the player's choice, applies it to the device at once and
 * shows it when a new menu is built. Each pass of the loop makes another menu on the same stored
 * settings, so state flows from one pass to the next.
 */
#include "game/sound/MuteToggle.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/DeviceMute.h"
#include "engine/platform/StoredSettings.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace Engine;

struct MuteToggleTest : ::testing::Test {
    void SetUp() override {
        StoredSettings::OpenAt(dir);
        DeviceMute::Set(false);
    }
    void TearDown() override {
        DeviceMute::Set(false);
        StoredSettings::Close();
    }
    Testing::TempDir temp{"whip-mute"};
    // Initialised from temp, so it has to be declared after it.
    std::string dir = temp.Text();
    TestWorld world;
};

TEST_F(MuteToggleTest, TheChoiceIsStoredAndHeardAtOnceAndTheToggleShowsItOnTheNextMenu) {
    for (bool muted : {true, false, true}) {
        SceneObject* menu = world.Create("Menu");
        auto* toggle = menu->AddComponent<Toggle>();
        auto* mute = menu->AddComponent<MuteToggle>();
        mute->toggle = toggle;
        mute->Awake();
        // The values alternate, so the state left behind is the opposite of this pass's value. The
        // first pass starts unmuted and finds the toggle off.
        EXPECT_EQ(toggle->isOn(), !muted) << "shows the state it was left in";
        mute->SetMuted(muted);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(StoredSettings::GetInt("Audio.Muted", -1), muted ? 1 : 0);
        EXPECT_EQ(DeviceMute::IsMuted(), muted);
    }
}

}  // namespace
