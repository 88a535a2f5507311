/*
 * These tests follow the level index through a run of levels: it is stored under "LevelID", shown
 * to the player as index plus one, and reduced modulo the number of scenes to choose what to load.
 * A normal level calls OnInGameEnter, then OnWinEnter or OnLoseEnter, then NextLevel, whose load
 * takes effect when the frame ends. Results are read from the stored setting, the number asset,
 * the active scene and the progression rows of the analytics outbox. Since every load brings a new
 * LevelManager, the tests look it up again after changing scene.
 */
#include "game/flow/LevelManager.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/StoredSettings.h"
#include "game/data/IntScriptableData.h"
#include "game/whip/VURUtilities.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using Engine::SceneManager;
using Engine::StoredSettings;
using Strings = std::vector<std::string>;

// A three-scene build whose every level has a LevelManager.
struct LevelManagerTest : SdkFlowTest {
    void SetUp() override {
        SdkFlowTest::SetUp();
        // The managers of all three scenes write to this one asset, so the shown number can be
        // read without a manager and carries over from scene to scene.
        world.AddFile("data/LmLevel.asset.json", R"({"type": "IntScriptableData", "fields": {"m_editorValue": 0}})");
        std::vector<std::string> build;
        for (int i = 0; i < 3; ++i) {
            build.push_back("tests/LmLevel" + std::to_string(i) + ".scene.json");
            // The object is named after its level, which lets an error line tell which scene's
            // manager wrote it.
            world.AddFile(build.back(), R"({"objects": [{"id": "lm", "name": "Level)" + std::to_string(i) +
                                            R"(", "components": [{"type": "LevelManager", "fields": {
                                                "currentLevelID": {"asset": "data/LmLevel.asset.json"}}}]}]})");
        }
        SceneManager::SetBuildList(build);
    }

    // Opens the level of that build index.
    LevelManager* Open(int buildIndex) {
        // This load happens at once, unlike the one NextLevel asks for. A manager pointer taken
        // before it belongs to the scene that was replaced.
        EXPECT_TRUE(SceneManager::LoadSceneNow(buildIndex));
        return Manager();
    }
    LevelManager* Manager() const { return SceneManager::FindComponent<LevelManager>(); }
    int LevelNumber() const {
        return Engine::AssetDatabase::Load<DataBank::IntScriptableData>("data/LmLevel.asset.json")->Value();
    }
};

TEST_F(LevelManagerTest, OnTheFirstRunLevelZeroIsReportedShownAsOneWonAndTheNextSceneLoaded) {
    LevelManager* lm = Open(0);
    lm->OnInGameEnter();
    // The settings folder is fresh, so no index is stored and the level counts as index 0, shown
    // as 0 + 1 = 1.
    EXPECT_EQ(LevelNumber(), 1);
    lm->OnWinEnter();
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), 1);
    EXPECT_EQ(LevelNumber(), 1) << "the number catches up at the next level's start";
    lm->NextLevel();
    EXPECT_EQ(ActiveIndex(), 0) << "the load happens at the end of the frame";
    world.Step(1);
    EXPECT_EQ(ActiveIndex(), 1);
    Manager()->OnInGameEnter();
    EXPECT_EQ(LevelNumber(), 2);
    // The win row names index 0, the level just played, although OnWinEnter has stored 1 by the
    // time it returns.
    EXPECT_EQ(Progressions(), (Strings{"Start_Level_0 Start 0", "Win_Level_0 Complete 0", "Start_Level_1 Start 0"}));
}

TEST_F(LevelManagerTest, ALossReportsTheUnchangedIndexAndNextLevelReplaysTheSameScene) {
    // Index 4 belongs to scene 4 % 3 = 1, the scene opened below, so an unchanged index leads back
    // to the same scene.
    StoredSettings::SetInt("LevelID", 4);
    LevelManager* lm = Open(1);
    lm->OnInGameEnter();
    lm->OnLoseEnter();
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), 4);
    lm->NextLevel();
    world.Step(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_NE(Manager(), lm) << "a fresh copy of the scene";
    EXPECT_EQ(Progressions(), (Strings{"Start_Level_4 Start 0", "Fail_Level_4 Fail 0"}));
}

TEST_F(LevelManagerTest, NextLevelLoadsTheStoredIndexModuloTheSceneCount) {
    struct Case {
        int stored, expected;
    };
    // With three scenes, 7 % 3 = 1, 0 % 3 = 0, 3 % 3 = 0 and 5 % 3 = 2.
    for (Case k : {Case{7, 1}, Case{0, 0}, Case{3, 0}, Case{5, 2}}) {
        StoredSettings::SetInt("LevelID", k.stored);
        // The start is a scene other than the expected one, so a NextLevel that did nothing would
        // fail. No win is reported first, which keeps the stored index as the case set it.
        Open(k.expected == 0 ? 1 : 0)->NextLevel();
        world.Step(1);
        EXPECT_EQ(ActiveIndex(), k.expected) << "stored " << k.stored;
    }
}

TEST_F(LevelManagerTest, AfterTheLastLevelTheFirstSceneComesAgainAndTheNumberCountsOn) {
    // Index 2 is the last scene. The win stores 3, which picks scene 3 % 3 = 0 but is shown as 3 +
    // 1 = 4, so the scene wraps round while the number does not.
    StoredSettings::SetInt("LevelID", 2);
    LevelManager* lm = Open(2);
    lm->OnInGameEnter();
    EXPECT_EQ(LevelNumber(), 3);
    lm->OnWinEnter();
    lm->NextLevel();
    world.Step(1);
    EXPECT_EQ(ActiveIndex(), 0);
    Manager()->OnInGameEnter();
    EXPECT_EQ(LevelNumber(), 4) << "the first scene again, shown as level 4";
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), 3);
    EXPECT_EQ(Progressions(), (Strings{"Start_Level_2 Start 0", "Win_Level_2 Complete 0", "Start_Level_3 Start 0"}));
}

// OnWinEnter keeps no memory of an earlier win: each call reports the stored index and then stores
// one more, so the first reports 0 and leaves 1, and the second reports 1 and leaves 2.
TEST_F(LevelManagerTest, TwoWinsInARowAdvanceTheStoredIndexByTwo) {
    LevelManager* lm = Open(0);
    lm->OnInGameEnter();
    lm->OnWinEnter();
    lm->OnWinEnter();
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), 2);
    EXPECT_EQ(Progressions(), (Strings{"Start_Level_0 Start 0", "Win_Level_0 Complete 0", "Win_Level_1 Complete 0"}));
}

TEST_F(LevelManagerTest, TheMenuCanShowTheLevelNumberBeforeTheLevelStartsWithoutAReport) {
    StoredSettings::SetInt("LevelID", 6);
    Open(0)->PublishLevelNumber();
    // The stored 6 is shown as 7, by the same rule as at a level's start, but without a Start row
    // in the outbox.
    EXPECT_EQ(LevelNumber(), 7);
    EXPECT_EQ(Progressions(), Strings{});
}

TEST_F(LevelManagerTest, EnteringTheMenuCancelsOnlyTheMostRecentDelay) {
    LevelManager* lm = Open(0);
    Strings ran;
    VURUtilities::Delay(0.1f, [&] { ran.push_back("first"); });
    // Both delays are due at the same time, so which one survives depends on the order of the
    // calls and not on the clock.
    VURUtilities::Delay(0.1f, [&] { ran.push_back("second"); });
    lm->OnMenuEnter();
    world.StepSeconds(0.3);
    EXPECT_EQ(ran, Strings{"first"});
}

TEST_F(LevelManagerTest, WithoutScenesInTheBuildNextLevelSaysSoAndStays) {
    LevelManager* lm = Open(2);
    // The list is emptied after Open, which needs it to find the scene. NextLevel then has a scene
    // count of zero, by which no modulo can be taken, so it must stop before choosing an index.
    SceneManager::SetBuildList({});
    lm->NextLevel();
    world.Step(1);
    // An unchanged manager shows that the scene was not loaded anew either.
    EXPECT_EQ(Manager(), lm);
    EXPECT_EQ(Lines("[error] "), Strings{"[error] LevelManager on 'Level2': the build lists no scenes to load"});
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
